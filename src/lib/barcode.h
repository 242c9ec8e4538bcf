#pragma once

#include "symboloptions.h"
#include "tarvik_export.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QMargins>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <memory>
#include <optional>

class QPainter;

namespace Tarvik {

// The numbering is part of the interface: QML passes the number through unchanged.
enum BarcodeType : std::int32_t {
    QRCode = 0,
    DataMatrix = 1,
    Aztec = 2,
    Code39 = 3,
    Code93 = 4,
    Code128 = 5,
    PDF417 = 6,
    EAN13 = 7,
    EAN8 = 8,
    UPCA = 9,
    UPCE = 10,
    ITF14 = 11,
    Codabar = 12,
    MicroQRCode = 13,
};

// Incomplete here, so the destructor and moves are defined in the source file, where unique_ptr
// can delete it.
class AbstractBarcodePrivate;

class TARVIK_EXPORT Barcode
{
public:
    enum Dimensions : std::uint8_t {
        NoDimensions = 0,
        OneDimension = 1,
        TwoDimensions = 2,
    };

    // Why a payload gives no symbol, beside errorString()'s words.
    enum Error : std::uint8_t {
        NoError = 0,
        NoDataError = 1, // no payload is set
        InvalidCharacterError = 2, // a character the symbology cannot hold
        InvalidDataError = 3, // the payload breaks the symbology's rules: length, check digit, GS1
        CapacityError = 4, // more data than the largest symbol, or the size asked for, holds
        UnsupportedOptionError = 5, // an option the symbology does not honour, or a value out of range
        ResourceError = 6, // a symbol too large to allocate or draw
    };

    static std::optional<Barcode> create(BarcodeType type);

    static QList<BarcodeType> types();
    static QString typeName(BarcodeType type);
    static std::optional<BarcodeType> typeFromName(QStringView name);
    static QString displayName(BarcodeType type);
    static QString exampleData(BarcodeType type);
    static QString contentRule(BarcodeType type);
    static SymbolOptions::Options supportedOptions(BarcodeType type);
    static Dimensions typeDimensions(BarcodeType type);
    static QMargins typeQuietZone(BarcodeType type);

    explicit Barcode(std::unique_ptr<AbstractBarcodePrivate> &&state);
    Barcode(Barcode &&other) noexcept;
    Barcode &operator=(Barcode &&other) noexcept;
    ~Barcode();

    Barcode(const Barcode &) = delete;
    Barcode &operator=(const Barcode &) = delete;

    // Gives QRCode for a moved-from barcode too; dimensions() tells the two apart.
    BarcodeType format() const;
    Dimensions dimensions() const;

    QString data() const;
    QByteArray byteArrayData() const;
    void setData(const QString &data);
    void setData(const QByteArray &data);

    SymbolOptions options() const;
    void setOptions(const SymbolOptions &options);

    QColor foregroundColor() const;
    void setForegroundColor(const QColor &color);
    QColor backgroundColor() const;
    void setBackgroundColor(const QColor &color);

    QSizeF minimumSize() const;
    QSizeF preferredSize(qreal devicePixelRatio) const;
    // A 33 × 33 matrix symbol asked for at 100 × 70 has factors 3 and 2, takes the smaller and
    // becomes 66 × 66.
    QImage toImage(const QSizeF &size);
    void paint(QPainter *painter, const QRectF &target);

    int quietZone() const;
    void setQuietZone(int modules);
    bool isTextVisible() const;
    // Drops no cache: toImage() bypasses the cached image whenever there is text to draw.
    void setTextVisible(bool visible);

    Error error() const;
    QString errorString() const;

    QSize moduleCount() const;

    qreal barHeight() const;
    void setBarHeight(qreal modules);
    qreal standardBarHeight(qreal moduleWidth) const;
    qreal heightWithText(qreal barHeight) const;

private:
    friend class VectorWriter;

    std::unique_ptr<AbstractBarcodePrivate> d;
};

} // namespace Tarvik
