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

// moc needs the QML enum spelled out, so it is a copy of Tarvik::BarcodeType that must
// not drift: this switch, built with -Werror=switch, fails the build where a value of
// Tarvik::BarcodeType has no case, and the assertion below where a case gives another
// number. tst_quickenum compares the enum with the library's list of symbologies.
constexpr int quickType(Tarvik::BarcodeType type)
{
    switch (type) {
    case Tarvik::QRCode:
        return BarcodeQuickItem::QRCode;
    case Tarvik::DataMatrix:
        return BarcodeQuickItem::DataMatrix;
    case Tarvik::Aztec:
        return BarcodeQuickItem::Aztec;
    case Tarvik::Code39:
        return BarcodeQuickItem::Code39;
    case Tarvik::Code93:
        return BarcodeQuickItem::Code93;
    case Tarvik::Code128:
        return BarcodeQuickItem::Code128;
    case Tarvik::PDF417:
        return BarcodeQuickItem::PDF417;
    case Tarvik::EAN13:
        return BarcodeQuickItem::EAN13;
    case Tarvik::EAN8:
        return BarcodeQuickItem::EAN8;
    case Tarvik::UPCA:
        return BarcodeQuickItem::UPCA;
    case Tarvik::UPCE:
        return BarcodeQuickItem::UPCE;
    case Tarvik::ITF14:
        return BarcodeQuickItem::ITF14;
    case Tarvik::Codabar:
        return BarcodeQuickItem::Codabar;
    case Tarvik::MicroQRCode:
        return BarcodeQuickItem::MicroQRCode;
    }
    return -1;
}

constexpr bool quickTypesFollowTheLibrary()
{
    int type = 0;
    for (; quickType(Tarvik::BarcodeType(type)) != -1; ++type) {
        if (quickType(Tarvik::BarcodeType(type)) != type)
            return false;
    }
    return type > 0;
}
static_assert(quickTypesFollowTheLibrary(), "Barcode.BarcodeType must give every symbology its own number");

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
    what each holds), as no character is ever left out, and #errorString then
    says why. The
    properties set when the item is created are applied together once it is
    complete; later changes apply at once.

    In C++ the item is Tarvik::BarcodeQuickItem, which draws through
    Tarvik::Barcode.
*/

/*!
    \enum BarcodeQuickItem::BarcodeType
    \brief The symbologies, in QML `Barcode.QRCode` and so on: the names and
    numbers of Tarvik::BarcodeType, whose documentation has the table of
    symbologies with their names in text and how each encodes a payload.

    \value QRCode Tarvik::QRCode
    \value DataMatrix Tarvik::DataMatrix
    \value Aztec Tarvik::Aztec
    \value Code39 Tarvik::Code39
    \value Code93 Tarvik::Code93
    \value Code128 Tarvik::Code128
    \value PDF417 Tarvik::PDF417
    \value EAN13 Tarvik::EAN13
    \value EAN8 Tarvik::EAN8
    \value UPCA Tarvik::UPCA
    \value UPCE Tarvik::UPCE
    \value ITF14 Tarvik::ITF14
    \value Codabar Tarvik::Codabar
    \value MicroQRCode Tarvik::MicroQRCode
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
    \property Tarvik::BarcodeQuickItem::quietZone
    \brief The light margin around the symbol in modules, on each side the
    symbology has one (all four for two-dimensional symbols, left and right
    for linear ones); -1, the default, for the symbology's own
    (Barcode::setQuietZone()). Any negative number stands for -1.
*/

/*!
    \property Tarvik::BarcodeQuickItem::textVisible
    \brief Whether linear symbols carry human-readable text under their bars
    where the item is tall enough for it to be legible: EAN-13 its digits in
    the GS1 layout, Code 39, 93 and 128 their content (Barcode::setTextVisible()).
    False by default.
*/

/*!
    \property Tarvik::BarcodeQuickItem::barHeight
    \brief The height of a linear symbol's bars in modules for the item's
    implicit size, the text under them added below (Barcode::setBarHeight());
    0, the default, keeps the preferred height of 50 pixels. The symbol fills
    the item's height whatever its implicit size. Any number not above 0
    stands for 0.
*/

/*!
    \fn void BarcodeQuickItem::barHeightChanged()
    Emitted when #barHeight changes.
*/

/*!
    \fn void BarcodeQuickItem::quietZoneChanged()
    Emitted when #quietZone changes.
*/

/*!
    \fn void BarcodeQuickItem::textVisibleChanged()
    Emitted when #textVisible changes.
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
    \property Tarvik::BarcodeQuickItem::errorString
    \brief Why #content gives no symbol in the symbology #barcodeType, such as
    "Code 39 cannot encode '@' (position 6)"; empty while there is a symbol, no
    content or no symbology (Barcode::errorString()). Read-only.
*/

/*!
    \fn void BarcodeQuickItem::errorStringChanged()
    Emitted when #errorString changes.
    \enum BarcodeQuickItem::QRCodeLevel
    \brief QR Code's error-correction levels for #errorCorrectionLevel, in QML
    `Barcode.LevelH` and so on; the numbers of Tarvik::SymbolOptions::QRCodeLevel.

    \value LevelL 0: about 7 % of the symbol can be restored.
    \value LevelM 1: about 15 %.
    \value LevelQ 2: about 25 %.
    \value LevelH 3: about 30 %.
*/

/*!
    \enum BarcodeQuickItem::SymbolForm
    \brief The form of a Data Matrix or Aztec symbol for #symbolForm, in QML
    `Barcode.RectangularForm` and so on; the same names and numbers as
    Tarvik::SymbolOptions::SymbolForm.

    \value AnyForm The symbology's own choice.
    \value SquareForm A square Data Matrix symbol.
    \value RectangularForm A rectangular Data Matrix symbol.
    \value CompactForm A compact Aztec symbol.
    \value FullRangeForm A full-range Aztec symbol.
*/

/*!
    \property Tarvik::BarcodeQuickItem::errorCorrectionLevel
    \brief The minimum error-correction level; -1 (the default) for the
    symbology's own choice.

    QR Code takes `Barcode.LevelL` to `Barcode.LevelH`, Aztec the percentage of
    check words (5 to 95), PDF417 a level of 0 to 8; the other symbologies have
    none, and show nothing when it is set (Tarvik::SymbolOptions::errorCorrectionLevel()).

    \code{.qml}
    Barcode {
        barcodeType: Barcode.QRCode
        errorCorrectionLevel: Barcode.LevelH    // room for a logo over the centre
        version: 5                              // the same size on every label
        content: "https://example.org/tickets/4711"
    }
    \endcode
*/

/*!
    \property Tarvik::BarcodeQuickItem::version
    \brief The QR Code version, 1 to 40; 0 (the default) for the smallest that
    holds the content (Tarvik::SymbolOptions::version()).
*/

/*!
    \property Tarvik::BarcodeQuickItem::layers
    \brief The number of Aztec layers; 0 (the default) for the fewest that hold
    the content (Tarvik::SymbolOptions::layers()).
*/

/*!
    \property Tarvik::BarcodeQuickItem::symbolForm
    \brief The form of a Data Matrix or Aztec symbol; `Barcode.AnyForm` by
    default (Tarvik::SymbolOptions::form()).
*/

/*!
    \property Tarvik::BarcodeQuickItem::matrixSize
    \brief The size of a Data Matrix symbol in modules, columns as width and
    rows as height, such as <tt>Qt.size(48, 16)</tt>; an empty size (the default) for
    the smallest that holds the content (Tarvik::SymbolOptions::matrixSize()).
*/

/*!
    \property Tarvik::BarcodeQuickItem::columns
    \brief The number of PDF417 data columns, 1 to 30; 0 (the default) for the
    writer's choice (Tarvik::SymbolOptions::columns()).
*/

/*!
    \property Tarvik::BarcodeQuickItem::gs1
    \brief Whether #content is a GS1 element string such as
    "(01)09506000134352(10)ABC123", written as GS1-128, GS1 Data Matrix or GS1
    QR Code; false by default (Tarvik::SymbolOptions::isGs1()).
*/

/*!
    \property Tarvik::BarcodeQuickItem::fullAscii
    \brief Whether a Code 39 symbol writes all 128 ASCII characters, those beyond
    its own 43 as the full-ASCII pairs; false by default
    (Tarvik::SymbolOptions::isFullAscii()).
*/

/*!
    \fn void BarcodeQuickItem::symbolOptionsChanged()
    Emitted when one of #errorCorrectionLevel, #version, #layers, #symbolForm,
    #matrixSize, #columns and #gs1 changes.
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
    updateProperty(m_content, content, &BarcodeQuickItem::contentChanged);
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
    updateProperty(m_foregroundColor, color, &BarcodeQuickItem::foregroundColorChanged);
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
    updateProperty(m_backgroundColor, color, &BarcodeQuickItem::backgroundColorChanged);
}

/*!
    Returns the #quietZone property.
*/
int BarcodeQuickItem::quietZone() const
{
    return m_quietZone;
}

/*!
    Sets the #quietZone property to \a modules.
*/
void BarcodeQuickItem::setQuietZone(int modules)
{
    updateProperty(m_quietZone, std::max(modules, -1), &BarcodeQuickItem::quietZoneChanged);
}

/*!
    Returns the #barHeight property.
*/
qreal BarcodeQuickItem::barHeight() const
{
    return m_barHeight;
}

/*!
    Sets the #barHeight property to \a modules.
*/
void BarcodeQuickItem::setBarHeight(qreal modules)
{
    updateProperty(m_barHeight, modules > 0 ? modules : qreal(0), &BarcodeQuickItem::barHeightChanged);
}

/*!
    Returns the #textVisible property.
*/
bool BarcodeQuickItem::isTextVisible() const
{
    return m_textVisible;
}

/*!
    Sets the #textVisible property to \a visible.
*/
void BarcodeQuickItem::setTextVisible(bool visible)
{
    updateProperty(m_textVisible, visible, &BarcodeQuickItem::textVisibleChanged);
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
    Returns the #errorCorrectionLevel property.
*/
int BarcodeQuickItem::errorCorrectionLevel() const
{
    return m_options.errorCorrectionLevel();
}

/*!
    Sets the #errorCorrectionLevel property to \a level.
*/
void BarcodeQuickItem::setErrorCorrectionLevel(int level)
{
    setOption(&SymbolOptions::setErrorCorrectionLevel, level);
}

/*!
    Returns the #version property.
*/
int BarcodeQuickItem::version() const
{
    return m_options.version();
}

/*!
    Sets the #version property to \a version.
*/
void BarcodeQuickItem::setVersion(int version)
{
    setOption(&SymbolOptions::setVersion, version);
}

/*!
    Returns the #layers property.
*/
int BarcodeQuickItem::layers() const
{
    return m_options.layers();
}

/*!
    Sets the #layers property to \a layers.
*/
void BarcodeQuickItem::setLayers(int layers)
{
    setOption(&SymbolOptions::setLayers, layers);
}

/*!
    Returns the #symbolForm property.
*/
BarcodeQuickItem::SymbolForm BarcodeQuickItem::symbolForm() const
{
    return SymbolForm(m_options.form());
}

/*!
    Sets the #symbolForm property to \a form.
*/
void BarcodeQuickItem::setSymbolForm(SymbolForm form)
{
    setOption(&SymbolOptions::setForm, SymbolOptions::SymbolForm(form));
}

/*!
    Returns the #matrixSize property.
*/
QSize BarcodeQuickItem::matrixSize() const
{
    return m_options.matrixSize();
}

/*!
    Sets the #matrixSize property to \a size.
*/
void BarcodeQuickItem::setMatrixSize(const QSize &size)
{
    setOption(&SymbolOptions::setMatrixSize, size);
}

/*!
    Returns the #columns property.
*/
int BarcodeQuickItem::columns() const
{
    return m_options.columns();
}

/*!
    Sets the #columns property to \a columns.
*/
void BarcodeQuickItem::setColumns(int columns)
{
    setOption(&SymbolOptions::setColumns, columns);
}

/*!
    Returns the #gs1 property.
*/
bool BarcodeQuickItem::isGs1() const
{
    return m_options.isGs1();
}

/*!
    Sets the #gs1 property to \a gs1.
*/
void BarcodeQuickItem::setGs1(bool gs1)
{
    setOption(&SymbolOptions::setGs1, gs1);
}

/*!
    Returns the #fullAscii property.
*/
bool BarcodeQuickItem::isFullAscii() const
{
    return m_options.isFullAscii();
}

/*!
    Sets the #fullAscii property to \a fullAscii.
*/
void BarcodeQuickItem::setFullAscii(bool fullAscii)
{
    setOption(&SymbolOptions::setFullAscii, fullAscii);
}

// Every property that changes the symbol: a change is announced, then the symbol
// rebuilt.
template<typename T>
void BarcodeQuickItem::updateProperty(T &member, const T &value, void (BarcodeQuickItem::*changed)())
{
    if (member == value)
        return;
    member = value;
    Q_EMIT(this->*changed)();
    rebuildBarcode();
}

template<typename Argument, typename Value>
void BarcodeQuickItem::setOption(void (SymbolOptions::*setter)(Argument), const Value &value)
{
    SymbolOptions options = m_options;
    (options.*setter)(value);
    updateProperty(m_options, options, &BarcodeQuickItem::symbolOptionsChanged);
}

/*!
    Returns the #errorString property.
*/
QString BarcodeQuickItem::errorString() const
{
    return m_errorString;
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
        m_barcode->setQuietZone(m_quietZone);
        m_barcode->setTextVisible(m_textVisible);
        m_barcode->setBarHeight(m_barHeight);
        m_barcode->setOptions(m_options);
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
    const QString errorString = m_barcode ? m_barcode->errorString() : QString();
    if (errorString != m_errorString) {
        m_errorString = errorString;
        Q_EMIT errorStringChanged();
    }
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
