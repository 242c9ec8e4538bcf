/*
 * Lets QML describe a barcode through bindings and read back its dimensions, minimum size and
 * error text. The content, the type and the symbol options are kept apart from the optional
 * Barcode they describe, so the item can exist while it has no barcode. The QML engine assigns the
 * initial properties one after another and then calls componentComplete(), so a setter can run
 * while other properties still hold their defaults. Qt calls paint() separately, when the scene
 * needs the item's picture. The nested enums repeat the library's numbers under names that QML can
 * use.
 */
#pragma once

#include <Tarvik/Barcode>

#include <QColor>
#include <QJSValue>
#include <QQuickPaintedItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace Tarvik {

// Paints a barcode from its properties, centred at the largest whole-number scale
// that fits the item; its implicit size is the symbol's preferred size.
class BarcodeQuickItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Barcode)

    Q_PROPERTY(QVariant content READ content WRITE setContent NOTIFY contentChanged)
    Q_PROPERTY(QJSValue barcodeType READ barcodeType WRITE setBarcodeType NOTIFY barcodeTypeChanged)
    Q_PROPERTY(
        QColor foregroundColor READ foregroundColor WRITE setForegroundColor NOTIFY foregroundColorChanged)
    Q_PROPERTY(
        QColor backgroundColor READ backgroundColor WRITE setBackgroundColor NOTIFY backgroundColorChanged)
    Q_PROPERTY(int quietZone READ quietZone WRITE setQuietZone NOTIFY quietZoneChanged)
    Q_PROPERTY(bool textVisible READ isTextVisible WRITE setTextVisible NOTIFY textVisibleChanged)
    Q_PROPERTY(qreal barHeight READ barHeight WRITE setBarHeight NOTIFY barHeightChanged)
    Q_PROPERTY(Dimensions dimensions READ dimensions NOTIFY dimensionsChanged)
    Q_PROPERTY(qreal minimumHeight READ minimumHeight NOTIFY implicitHeightChanged)
    Q_PROPERTY(qreal minimumWidth READ minimumWidth NOTIFY implicitWidthChanged)
    Q_PROPERTY(int errorCorrectionLevel READ errorCorrectionLevel WRITE setErrorCorrectionLevel NOTIFY
                   symbolOptionsChanged)
    Q_PROPERTY(int version READ version WRITE setVersion NOTIFY symbolOptionsChanged)
    Q_PROPERTY(int layers READ layers WRITE setLayers NOTIFY symbolOptionsChanged)
    Q_PROPERTY(SymbolForm symbolForm READ symbolForm WRITE setSymbolForm NOTIFY symbolOptionsChanged)
    Q_PROPERTY(QSize matrixSize READ matrixSize WRITE setMatrixSize NOTIFY symbolOptionsChanged)
    Q_PROPERTY(int columns READ columns WRITE setColumns NOTIFY symbolOptionsChanged)
    Q_PROPERTY(bool gs1 READ isGs1 WRITE setGs1 NOTIFY symbolOptionsChanged)
    Q_PROPERTY(bool fullAscii READ isFullAscii WRITE setFullAscii NOTIFY symbolOptionsChanged)
    Q_PROPERTY(QString errorString READ errorString NOTIFY errorStringChanged)

public:
    // Each value is taken from the library, so a number converts either way without a table; the
    // "type" number in a row of SymbologyList is the same one. The names are listed by hand, so a
    // type added to the library has no QML name until it is added here.
    enum BarcodeType {
        QRCode = Tarvik::QRCode,
        DataMatrix = Tarvik::DataMatrix,
        Aztec = Tarvik::Aztec,
        Code39 = Tarvik::Code39,
        Code93 = Tarvik::Code93,
        Code128 = Tarvik::Code128,
        PDF417 = Tarvik::PDF417,
        EAN13 = Tarvik::EAN13,
        EAN8 = Tarvik::EAN8,
        UPCA = Tarvik::UPCA,
        UPCE = Tarvik::UPCE,
        ITF14 = Tarvik::ITF14,
        Codabar = Tarvik::Codabar,
        MicroQRCode = Tarvik::MicroQRCode,
    };
    Q_ENUM(BarcodeType)

    enum Dimensions {
        NoDimensions = Barcode::NoDimensions,
        OneDimension = Barcode::OneDimension,
        TwoDimensions = Barcode::TwoDimensions,
    };
    Q_ENUM(Dimensions)

    enum QRCodeLevel {
        // The errorCorrectionLevel property is a plain int, so these are names for its numbers and
        // the property's type does not confine it to them.
        LevelL = SymbolOptions::LevelL,
        LevelM = SymbolOptions::LevelM,
        LevelQ = SymbolOptions::LevelQ,
        LevelH = SymbolOptions::LevelH,
    };
    Q_ENUM(QRCodeLevel)

    enum SymbolForm {
        AnyForm = SymbolOptions::AnyForm,
        SquareForm = SymbolOptions::SquareForm,
        RectangularForm = SymbolOptions::RectangularForm,
        CompactForm = SymbolOptions::CompactForm,
        FullRangeForm = SymbolOptions::FullRangeForm,
    };
    Q_ENUM(SymbolForm)

    explicit BarcodeQuickItem(QQuickItem *parent = nullptr);
    ~BarcodeQuickItem() override;

    QVariant content() const;
    void setContent(const QVariant &content);

    QJSValue barcodeType() const;
    void setBarcodeType(const QJSValue &type);

    QColor foregroundColor() const;
    void setForegroundColor(const QColor &color);
    QColor backgroundColor() const;
    void setBackgroundColor(const QColor &color);

    int quietZone() const;
    void setQuietZone(int modules);
    bool isTextVisible() const;
    void setTextVisible(bool visible);
    qreal barHeight() const;
    void setBarHeight(qreal modules);

    Dimensions dimensions() const;
    // Notified by the inherited implicitHeightChanged(), as minimumWidth() is by
    // implicitWidthChanged(). A minimum that changed while the implicit size stayed the same would
    // leave QML bindings with the old value.
    qreal minimumHeight() const;
    qreal minimumWidth() const;
    QString errorString() const;

    int errorCorrectionLevel() const;
    void setErrorCorrectionLevel(int level);
    int version() const;
    void setVersion(int version);
    int layers() const;
    void setLayers(int layers);
    SymbolForm symbolForm() const;
    void setSymbolForm(SymbolForm form);
    QSize matrixSize() const;
    void setMatrixSize(const QSize &size);
    int columns() const;
    void setColumns(int columns);
    bool isGs1() const;
    void setGs1(bool gs1);
    bool isFullAscii() const;
    void setFullAscii(bool fullAscii);

    // An override has to call the base class's version, or Qt Quick never regards the item as
    // complete.
    void componentComplete() override;
    // Qt may call this on the render thread while the GUI thread is blocked, and keeps the painted
    // result, so a change of appearance shows only after update().
    void paint(QPainter *painter) override;

Q_SIGNALS:
    void contentChanged();
    void barcodeTypeChanged();
    void foregroundColorChanged();
    void backgroundColorChanged();
    void dimensionsChanged();
    // Shared by all eight option properties: a change to one, such as columns, also makes bindings
    // on the others, such as version, evaluate again.
    void symbolOptionsChanged();
    void errorStringChanged();
    void quietZoneChanged();
    void textVisibleChanged();
    void barHeightChanged();

private:
    void rebuildBarcode();
    // A QVariant holding an empty string is still valid, so isValid() alone cannot answer this.
    bool contentIsEmpty() const;
    // T is deduced from both the member and the value, so their types must match exactly: an int
    // passed for the qreal m_barHeight does not compile.
    template<typename T> void updateProperty(T &member, const T &value, void (BarcodeQuickItem::*changed)());
    // Argument comes from the setter alone and Value from the value, so the two may differ, as
    // this class's SymbolForm differs from the library's enum.
    template<typename Argument, typename Value>
    void setOption(void (SymbolOptions::*setter)(Argument), const Value &value);

    QVariant m_content;
    std::optional<Barcode> m_barcode;
    QColor m_foregroundColor = Qt::black;
    QColor m_backgroundColor = Qt::white;
    SymbolOptions m_options;
    // Qualified because the nested BarcodeType hides the library's enum inside this class. Empty
    // until a type is set, which no enum value could express.
    std::optional<Tarvik::BarcodeType> m_type;
    QString m_errorString;
    // In modules. The initial -1 differs from 0, so a zone of no modules remains distinct from the
    // default.
    int m_quietZone = -1;
    bool m_textVisible = false;
    qreal m_barHeight = 0;
};

} // namespace Tarvik
