#include "barcodequickitem.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <algorithm>

namespace Tarvik {

namespace {

// Without a screen (a headless application) the symbol is sized for an ordinary
// display rather than left without an implicit size.
qreal primaryScreenRatio()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1.0;
}

} // namespace

/*!
    \class Tarvik::BarcodeQuickItem
    \inmodule tarvikqml
    \brief The QML type \c %Barcode of the module \c org.velora.tarvik: an item
    that paints a barcode.

    \code{.qml}
    import QtQuick
    import org.velora.tarvik

    Barcode {
        anchors.fill: parent
        barcodeType: Barcode.QRCode
        content: "https://example.org/tickets/4711"
        foregroundColor: "darkblue"
    }
    \endcode

    The item paints the symbol of #content in the symbology #barcodeType,
    centred, at the largest whole-number scale that fits the item, without
    smoothing. Where the item is smaller than the symbol, the symbol is drawn at
    one pixel per module from the item's left or top edge, reaching past the
    item. The item's implicit size
    is the symbol's preferred size on the primary screen (Barcode::preferredSize()),
    so an item without a size of its own shows a symbol that reads well.

    Nothing is painted while #content is empty, #barcodeType is unset or not a
    symbology, or the content cannot be written in that symbology; one
    character the symbology cannot hold is enough (Tarvik::BarcodeType lists
    what each holds), as no character is ever left out. The
    properties set when the item is created are applied together once it is
    complete; later changes apply at once.

    In C++ the item is Tarvik::BarcodeQuickItem, which draws through
    Tarvik::Barcode.
*/

/*!
    \enum BarcodeQuickItem::BarcodeType
    \brief The symbologies, in QML `Barcode.QRCode` and so on; the same names
    and numbers as Tarvik::BarcodeType.

    \value QRCode 0: QR Code.
    \value DataMatrix 1: Data Matrix.
    \value Aztec 2: Aztec Code.
    \value Code39 3: Code 39.
    \value Code93 4: Code 93.
    \value Code128 5: Code 128.
    \value PDF417 6: PDF417.
    \value EAN13 7: EAN-13.
*/

/*!
    \enum BarcodeQuickItem::Dimensions
    \brief How the symbol scales, in QML `Barcode.TwoDimensions` and so on; the
    same names and numbers as Tarvik::Barcode::Dimensions.

    \value NoDimensions There is no symbol.
    \value OneDimension A linear symbol: its width and height are scaled
        independently, so that the bars fill the item's height.
    \value TwoDimensions A matrix or stacked symbol, scaled uniformly.
*/

/*!
    \property Tarvik::BarcodeQuickItem::content
    \brief The payload: a string is encoded as text, an \c ArrayBuffer as
    bytes.

    Text and bytes may be encoded differently; a QR Code, for example, trims
    surrounding white space from text but writes bytes as they are
    (Tarvik::BarcodeType). A value of any other type, such as a number, counts
    as empty and shows nothing; so does an empty string. The implicit size
    stays as it was while the content is empty.
*/

/*!
    \property Tarvik::BarcodeQuickItem::barcodeType
    \brief The symbology, one of the BarcodeType values such as
    `Barcode.QRCode`.

    Reads \c undefined until a symbology is set. A number is truncated to an
    integer; \c undefined, \c null or any other value that is not a number
    unsets the symbology. A number that names no symbology shows nothing.
*/

/*!
    \property Tarvik::BarcodeQuickItem::foregroundColor
    \brief The colour of dark modules and bars; black by default.
*/

/*!
    \property Tarvik::BarcodeQuickItem::backgroundColor
    \brief The colour of light modules, spaces and quiet zones; white by
    default.
*/

/*!
    \property Tarvik::BarcodeQuickItem::dimensions
    \brief How the current symbol scales: `Barcode.OneDimension` or
    `Barcode.TwoDimensions`, or `Barcode.NoDimensions` while nothing can be
    shown. Read-only.
*/

/*!
    \property Tarvik::BarcodeQuickItem::minimumHeight
    \brief The height of the symbol at one pixel per module, quiet zone
    included; 0 without a symbol. Read-only; announced through
    \c implicitHeightChanged.
*/

/*!
    \property Tarvik::BarcodeQuickItem::minimumWidth
    \brief The width of the symbol at one pixel per module, quiet zone
    included; 0 without a symbol. Read-only; announced through
    \c implicitWidthChanged.
*/

/*!
    \fn void BarcodeQuickItem::contentChanged()
    Emitted when #content changes.
*/

/*!
    \fn void BarcodeQuickItem::barcodeTypeChanged()
    Emitted when #barcodeType changes.
*/

/*!
    \fn void BarcodeQuickItem::foregroundColorChanged()
    Emitted when #foregroundColor changes.
*/

/*!
    \fn void BarcodeQuickItem::backgroundColorChanged()
    Emitted when #backgroundColor changes.
*/

/*!
    \fn void BarcodeQuickItem::dimensionsChanged()
    Emitted whenever the item has rebuilt its symbol; #dimensions may have
    changed.
*/

/*!
    Constructs an item with the parent item \a parent. The QML engine creates
    items of the type \c %Barcode this way.
*/
BarcodeQuickItem::BarcodeQuickItem(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
}

/*!
    Destroys the item.
*/
BarcodeQuickItem::~BarcodeQuickItem() = default;

/*!
    Returns the #content property.
*/
QVariant BarcodeQuickItem::content() const
{
    return m_content;
}

/*!
    Sets the #content property to \a content.
*/
void BarcodeQuickItem::setContent(const QVariant &content)
{
    if (m_content == content)
        return;
    m_content = content;
    Q_EMIT contentChanged();
    rebuildBarcode();
}

/*!
    Returns the #barcodeType property: the symbology's number, or \c undefined.
*/
QJSValue BarcodeQuickItem::barcodeType() const
{
    if (!m_type)
        return QJSValue(QJSValue::UndefinedValue);
    return QJSValue(int(*m_type));
}

/*!
    Sets the #barcodeType property to \a type.
*/
void BarcodeQuickItem::setBarcodeType(const QJSValue &type)
{
    if (type.isNumber()) {
        const auto number = Tarvik::BarcodeType(type.toInt());
        if (m_type == number)
            return;
        m_type = number;
    } else {
        if (!m_type)
            return;
        m_type.reset();
    }
    Q_EMIT barcodeTypeChanged();
    m_barcode.reset();
    rebuildBarcode();
}

/*!
    Returns the #foregroundColor property.
*/
QColor BarcodeQuickItem::foregroundColor() const
{
    return m_foregroundColor;
}

/*!
    Sets the #foregroundColor property to \a color.
*/
void BarcodeQuickItem::setForegroundColor(const QColor &color)
{
    if (m_foregroundColor == color)
        return;
    m_foregroundColor = color;
    Q_EMIT foregroundColorChanged();
    rebuildBarcode();
}

/*!
    Returns the #backgroundColor property.
*/
QColor BarcodeQuickItem::backgroundColor() const
{
    return m_backgroundColor;
}

/*!
    Sets the #backgroundColor property to \a color.
*/
void BarcodeQuickItem::setBackgroundColor(const QColor &color)
{
    if (m_backgroundColor == color)
        return;
    m_backgroundColor = color;
    Q_EMIT backgroundColorChanged();
    rebuildBarcode();
}

/*!
    Returns the #dimensions property.
*/
BarcodeQuickItem::Dimensions BarcodeQuickItem::dimensions() const
{
    return m_barcode ? Dimensions(m_barcode->dimensions()) : NoDimensions;
}

/*!
    Returns the #minimumHeight property, painting the symbol first if needed.
*/
qreal BarcodeQuickItem::minimumHeight() const
{
    return m_barcode ? m_barcode->minimumSize().height() : 0;
}

/*!
    Returns the #minimumWidth property, painting the symbol first if needed.
*/
qreal BarcodeQuickItem::minimumWidth() const
{
    return m_barcode ? m_barcode->minimumSize().width() : 0;
}

/*!
    Builds the symbol from the properties set while the item was created.
*/
void BarcodeQuickItem::componentComplete()
{
    QQuickItem::componentComplete();
    rebuildBarcode();
}

/*!
    Paints the symbol with \a painter, centred at the largest whole-number scale
    that fits the item.
*/
void BarcodeQuickItem::paint(QPainter *painter)
{
    if (!m_barcode)
        return;
    const QSizeF symbol = m_barcode->minimumSize();
    const qreal w = std::max(symbol.width(), width());
    const qreal h = std::max(symbol.height(), height());
    QImage image = m_barcode->toImage(QSizeF(w, h));
    // Symbols are painted in their two colours only, so with both opaque the image is
    // opaque as well; marked as such it is copied rather than blended, which gives
    // the same pixels several times faster.
    if (image.format() == QImage::Format_ARGB32 && qAlpha(m_foregroundColor.rgba()) == 255
        && qAlpha(m_backgroundColor.rgba()) == 255)
        image.reinterpretAsFormat(QImage::Format_RGB32);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter->drawImage(
        QRectF((w - image.width()) / 2, (h - image.height()) / 2, image.width(), image.height()), image);
}

// Properties set while QML creates the item are only stored; the barcode is built
// once, from componentComplete.
void BarcodeQuickItem::rebuildBarcode()
{
    if (!isComponentComplete())
        return;
    if (!contentIsEmpty() && m_type) {
        if (!m_barcode)
            m_barcode = Barcode::create(*m_type);
    } else {
        m_barcode.reset();
    }

    if (m_barcode) {
        if (m_content.typeId() == QMetaType::QString)
            m_barcode->setData(m_content.toString());
        else
            m_barcode->setData(m_content.toByteArray());
        m_barcode->setForegroundColor(m_foregroundColor);
        m_barcode->setBackgroundColor(m_backgroundColor);
        const QSizeF preferred = m_barcode->preferredSize(primaryScreenRatio());
        setImplicitSize(preferred.width(), preferred.height());
    } else {
        // The implicit size stays, so that a layout does not collapse while the
        // content is being retyped; the minimum size, which is announced through
        // the implicit size signals, has dropped to zero all the same.
        Q_EMIT implicitWidthChanged();
        Q_EMIT implicitHeightChanged();
    }
    // Also without a barcode (no content, or a type the factory does not know):
    // the old symbol must not stay on screen.
    update();
    Q_EMIT dimensionsChanged();
}

bool BarcodeQuickItem::contentIsEmpty() const
{
    switch (m_content.typeId()) {
    case QMetaType::QString:
        return m_content.toString().isEmpty();
    case QMetaType::QByteArray:
        return m_content.toByteArray().isEmpty();
    default:
        return true;
    }
}

} // namespace Tarvik
