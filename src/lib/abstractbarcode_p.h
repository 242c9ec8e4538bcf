#pragma once

#include "barcode.h"
#include "gs1elementstring_p.h"
#include "modulegrid_p.h"
#include "symboloptions_p.h"
#include "symboltext_p.h"

#include <QColor>
#include <QImage>
#include <QVariant>

#include <optional>

namespace Tarvik {

// The quiet zone of Code 39, Code 93 and Code 128 on either side, in modules: their
// standards ask for ten.
constexpr int linearQuietZone = 10;

class AbstractBarcodePrivate
{
public:
    explicit AbstractBarcodePrivate(Barcode::Dimensions dimension);
    virtual ~AbstractBarcodePrivate();

    AbstractBarcodePrivate(const AbstractBarcodePrivate &) = delete;
    AbstractBarcodePrivate &operator=(const AbstractBarcodePrivate &) = delete;

    // The symbol's modules with its quiet zone, or an empty grid after refuse() has
    // given the reason. Called only with a non-empty payload; colours play no part.
    virtual ModuleGrid encodeGrid() = 0;
    virtual QSizeF preferredSize(qreal devicePixelRatio) const;
    // The human-readable text under a linear symbol of the encoded payload: by
    // default the payload as it is, centred.
    virtual SymbolText humanReadableText() const;

    // The symbol at one pixel per module in the barcode's colours, encoded afresh;
    // a null image when the payload cannot be encoded.
    QImage paintImage();
    // The grid of encodeGrid(), or the refusal of an option the symbology does not
    // honour.
    ModuleGrid encodeSymbol();

    bool isEmpty() const;
    // Encodes the payload unless its grid is known; a refused payload is tried again.
    void recompute();
    // The cached image at one pixel per module, rendered from the grid on first use.
    const QImage &image();
    // The grid's size with its quiet zone, the symbol's size at one pixel per module.
    QSize symbolSize() const { return m_grid.outerSize(); }
    bool sizeTooSmall(const QSizeF &size) const;
    void dropSymbol();
    void dropImage() { m_cache = QImage(); }
    // Replaces the symbology's quiet zone by `modules` on each side it has one (all
    // four for two-dimensional symbols, left and right for linear ones); -1 restores
    // the symbology's own.
    void setQuietZone(int modules);
    // The text to draw under the symbol: empty unless it is shown and the symbol is linear.
    SymbolText shownText() const;

    QVariant m_data;
    ModuleGrid m_grid;
    QImage m_cache;
    QColor m_foreground = Qt::black;
    QColor m_background = Qt::white;
    SymbolOptions m_options;
    QString m_errorString;
    int m_quietZone = -1;
    QMargins m_symbologyQuietZone; // as the encoder gave it, while m_quietZone overrides it
    bool m_textVisible = false;
    Barcode::Dimensions m_dimension;
    BarcodeType m_format = QRCode;

protected:
    // Records why the payload gives no symbol and returns the empty grid to say so.
    ModuleGrid refuse(const QString &reason);
    // Refuses the payload for its character at `index`: "Code 39 cannot encode '@'
    // (position 6)".
    ModuleGrid refuseCharacter(BarcodeType symbology, qsizetype index);
    // The payload as latin1Payload() gives it, or the refusal of its first character
    // beyond Latin-1 in `grid`.
    std::optional<QByteArray> latin1Bytes(BarcodeType symbology, ModuleGrid &grid);
    // The payload's bytes when each lies below 128 and there are at most `maximum` of
    // them, or the refusal in `grid`.
    std::optional<QByteArray> asciiBytes(BarcodeType symbology, qsizetype maximum, ModuleGrid &grid);
    // One row of `width` light modules between quiet zones of `quietZone` modules, or
    // the refusal when the row is too wide for an image or cannot be allocated.
    ModuleGrid linearGrid(BarcodeType symbology, qint64 width, int quietZone = linearQuietZone);
    // The payload, a GS1 element string in the parenthesised form, as the data that
    // follows FNC1 in first position; or the refusal, naming the application
    // identifier, in `grid`.
    std::optional<QByteArray> gs1Bytes(ModuleGrid &grid);
};

// The payload as bytes for the library's own encoders: bytes unchanged, text as
// Latin-1. Text with any character outside Latin-1 gives no bytes at all, since
// those encoders would otherwise silently write '?' in its place.
std::optional<QByteArray> latin1Payload(const QVariant &data);

// The payload character at `index` (a UTF-16 index into text, a byte index into
// bytes) as a refusal names it: "'@' (position 6)", "U+0009 (position 2)" for a
// control character, "byte 0xE9 (position 3)" in bytes. Positions count characters
// from 1.
QString describeCharacter(const QVariant &data, qsizetype index);

// A count with thousands separators, as the reasons give them: "2,953".
QString formatCount(qint64 count);

} // namespace Tarvik
