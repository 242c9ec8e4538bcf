#include "barcode.h"

#include "abstractbarcode_p.h"
#include "aztec/aztecbarcode_p.h"
#include "code128barcode_p.h"
#include "code39barcode_p.h"
#include "code93barcode_p.h"
#include "datamatrixbarcode_p.h"
#include "imageenlarger_p.h"
#include "pdf417barcode_p.h"
#include "qrcodebarcode_p.h"
#include "zxingonedbarcode_p.h"

#include <algorithm>

/*!
    \namespace Tarvik
    \brief The namespace of all of Tarvik's classes.
*/
namespace Tarvik {

/*!
    \enum BarcodeType
    \brief The symbologies that Barcode::create() can build.

    The numbers are part of the interface; the QML \c %Barcode item uses the same
    ones. How a payload is encoded depends on the symbology:

    \value QRCode 0: QR Code (ISO/IEC 18004) through libqrencode, at error
        correction level Q, else M, else L, with a four-module quiet zone. Text is
        trimmed of surrounding white space and written as UTF-8; bytes are written
        unchanged. Text beyond ASCII, and bytes beyond ASCII that are valid UTF-8,
        are written as one 8-bit segment after an ECI 26 designator, which names
        UTF-8 for readers that would otherwise take the bytes as ISO/IEC 8859-1;
        the designator's 12 bits count against the symbol's capacity. ASCII is
        written without it. Text containing U+0000 and bytes containing control
        characters are written as one 8-bit segment without an ECI.
    \value DataMatrix 1: Data Matrix (ISO/IEC 16022) through libdmtx, with a
        two-module quiet zone. Text is trimmed and written as UTF-8; bytes are
        written unchanged. Payloads of more than 1200 characters or bytes, and
        payloads that would need the 144 × 144 symbol, give no symbol.
    \value Aztec 2: Aztec Code (ISO/IEC 24778), encoded by Tarvik itself.
    \value Code39 3: Code 39 (ISO/IEC 16388), encoded by Tarvik itself. It holds
        43 characters: the digits, the capital letters, space and
        <tt>- . $ / + %</tt>; small letters are written as capitals. A payload with
        any other character gives no symbol.
    \value Code93 4: Code 93 with full ASCII and both check characters, encoded
        by Tarvik itself. A payload with any byte from 128 up, or text with any
        character beyond U+007F, gives no symbol.
    \value Code128 5: Code 128 (ISO/IEC 15417), encoded by Tarvik itself with
        automatic choice of code sets. It holds the bytes 0 to 127: a payload with
        any byte from 128 up, or text with any character beyond U+007F, gives no
        symbol, since readers handle the extension to Latin-1 (FNC4)
        inconsistently.
    \value PDF417 6: PDF417 (ISO/IEC 15438) through the ZXing writer. Bytes are
        written as binary data (ECI 899); text with any character beyond Latin-1
        gives no symbol.
    \value EAN13 7: EAN-13 through the ZXing writer: 12 digits, to which the
        check digit is added, or 13 digits with a correct check digit. The 95
        modules have quiet zones of 11 modules on the left and 7 on the right,
        as GS1 asks, so the symbol is 113 × 1 modules.

    Tarvik's own encoders (Aztec, Code 39, Code 93, Code 128) take text as
    Latin-1: text with any character beyond U+00FF gives no symbol rather than
    one with substituted characters. Bytes are taken as they are. No encoder
    leaves out a character it cannot write: a payload with one gives no symbol
    (a null image), never a symbol that reads as something else.
*/

/*!
    \class Tarvik::Barcode
    \inmodule tarvik
    \brief Renders the barcode of a text or byte payload into a QImage.

    A Barcode comes from create() for one of the symbologies of
    Tarvik::BarcodeType. It holds a payload, given to setData() as text or as
    bytes, and two colours, and renders the symbol with toImage() at the largest
    whole-number enlargement that fits the size asked for. The symbol is first
    painted at one pixel per module, quiet zone included, and cached until the
    payload or a colour changes, so that images of several sizes cost one
    encoding.

    \code
    std::optional<Tarvik::Barcode> barcode = Tarvik::Barcode::create(Tarvik::QRCode);
    barcode->setData(QStringLiteral("https://example.org/tickets/4711"));
    barcode->setForegroundColor(Qt::darkBlue);
    const QImage image = barcode->toImage(barcode->preferredSize(qGuiApp->devicePixelRatio()));
    if (image.isNull())
        qWarning() << "cannot be written as a QR Code";
    \endcode

    Failures are values: a payload that the symbology cannot represent gives a
    null image from toImage() and an empty minimumSize(); nothing is thrown or
    logged.

    Barcode is movable, not copyable. A moved-from barcode may only be assigned
    to or destroyed; its setters do nothing.

    A Barcode is not safe for concurrent use, not even through its const
    members, since minimumSize() and preferredSize() may fill the cache.
    Different barcodes share nothing and may be used on different threads.

    \sa Tarvik::BarcodeType
*/

/*!
    \enum Barcode::Dimensions
    \brief How a symbology scales.

    \value NoDimensions No dimension class; no symbology has it.
    \value OneDimension A linear symbology: the symbol is one pixel high at one
        pixel per module and is enlarged independently in width and height.
    \value TwoDimensions A matrix or stacked symbology, enlarged by one uniform
        factor.
*/

/*!
    Returns a barcode for \a type, with no payload and black modules on white,
    or an empty optional when \a type names no symbology.
*/
std::optional<Barcode> Barcode::create(BarcodeType type)
{
    std::unique_ptr<AbstractBarcodePrivate> encoder;
    switch (type) {
    case QRCode:
        encoder = std::make_unique<QRCodeBarcode>();
        break;
    case DataMatrix:
        encoder = std::make_unique<DataMatrixBarcode>();
        break;
    case Aztec:
        encoder = std::make_unique<AztecBarcode>();
        break;
    case Code39:
        encoder = std::make_unique<Code39Barcode>();
        break;
    case Code93:
        encoder = std::make_unique<Code93Barcode>();
        break;
    case Code128:
        encoder = std::make_unique<Code128Barcode>();
        break;
    case PDF417:
        encoder = std::make_unique<Pdf417Barcode>();
        break;
    case EAN13:
        encoder = std::make_unique<Ean13Barcode>();
        break;
    default:
        return std::nullopt;
    }
    encoder->m_format = type;
    return Barcode(std::move(encoder));
}

/*!
    Makes a barcode of \a encoder and leaves \a encoder null. The encoder types
    are internal to the library; applications get barcodes from create().
*/
Barcode::Barcode(std::unique_ptr<AbstractBarcodePrivate> &&encoder)
    : d(std::move(encoder))
{
}

/*!
    Moves the symbology, payload, colours and cached symbol of \a other into a
    new barcode; \a other is left without them.
*/
Barcode::Barcode(Barcode &&other) noexcept = default;

/*!
    Moves \a other into this barcode, whose previous contents are destroyed.
    Assigning a barcode to itself changes nothing.
*/
Barcode &Barcode::operator=(Barcode &&other) noexcept
{
    // unique_ptr's own move assignment would delete the encoder on self-assignment.
    if (this != &other)
        d = std::move(other.d);
    return *this;
}

/*!
    Destroys the barcode.
*/
Barcode::~Barcode() = default;

/*!
    Returns the symbology this barcode was created for.
*/
BarcodeType Barcode::format() const
{
    return d ? d->m_format : QRCode;
}

/*!
    Returns how the symbology scales, or NoDimensions for a moved-from barcode.
*/
Barcode::Dimensions Barcode::dimensions() const
{
    return d ? d->m_dimension : NoDimensions;
}

/*!
    Returns the payload if it was set as text; otherwise a null string.

    \sa byteArrayData(), setData()
*/
QString Barcode::data() const
{
    if (!d || d->m_data.typeId() != QMetaType::QString)
        return {};
    return d->m_data.toString();
}

/*!
    Returns the payload if it was set as bytes; otherwise a null byte array.

    \sa data(), setData()
*/
QByteArray Barcode::byteArrayData() const
{
    if (!d || d->m_data.typeId() != QMetaType::QByteArray)
        return {};
    return d->m_data.toByteArray();
}

/*!
    Sets the payload to the text \a data and drops the cached symbol, also when
    the text is the same as before. An empty text gives no symbol.

    \sa Tarvik::BarcodeType
*/
void Barcode::setData(const QString &data)
{
    if (!d)
        return;
    d->m_data.setValue(data); // in place when the variant already holds this type
    d->m_cache = QImage();
}

/*!
    \overload

    Sets the payload to the bytes \a data. Bytes keep their exact values,
    whereas some symbologies trim text or encode it as UTF-8.
*/
void Barcode::setData(const QByteArray &data)
{
    if (!d)
        return;
    d->m_data.setValue(data); // in place when the variant already holds this type
    d->m_cache = QImage();
}

/*!
    Returns the colour of dark modules and bars; black by default.
*/
QColor Barcode::foregroundColor() const
{
    return d ? d->m_foreground : QColor(Qt::black);
}

/*!
    Sets the colour of dark modules and bars to \a color. Only a different
    colour drops the cached symbol. QR Code, Data Matrix, Code 39 and Code 93
    keep the colour's alpha, Aztec blends a translucent colour over the
    background, and the other symbologies paint it opaque.
*/
void Barcode::setForegroundColor(const QColor &color)
{
    if (!d || d->m_foreground == color)
        return;
    d->m_foreground = color;
    d->m_cache = QImage();
}

/*!
    Returns the colour of light modules, spaces and quiet zones; white by
    default.
*/
QColor Barcode::backgroundColor() const
{
    return d ? d->m_background : QColor(Qt::white);
}

/*!
    Sets the colour of light modules, spaces and quiet zones to \a color. Only a
    different colour drops the cached symbol. QR Code, Data Matrix, Code 39,
    Code 93 and Code 128 keep the colour's alpha; the other symbologies paint it
    opaque.
*/
void Barcode::setBackgroundColor(const QColor &color)
{
    if (!d || d->m_background == color)
        return;
    d->m_background = color;
    d->m_cache = QImage();
}

/*!
    Returns the size in pixels of the symbol at one pixel per module, quiet
    zone included, painting it first if it is not cached; 0 × 0 when there is
    no symbol. toImage() gives no image for a smaller size.
*/
QSizeF Barcode::minimumSize() const
{
    if (!d)
        return QSizeF(0, 0);
    d->recompute();
    return QSizeF(d->m_cache.width(), d->m_cache.height());
}

/*!
    Returns a size at which the symbol reads well on a screen with
    \a devicePixelRatio, painting the symbol first if it is not cached.

    Two-dimensional symbols get four times the minimum size below a ratio of 2
    and twice it from 2 on (PDF417, whose rows are already four pixels high,
    twice and once). Linear symbols get twice the minimum width below a ratio of
    2 and the minimum width from 2 on, and a height of 50. Without a symbol the
    same rules apply to a size of 0 × 0.
*/
QSizeF Barcode::preferredSize(qreal devicePixelRatio) const
{
    if (!d)
        return QSizeF(0, 0);
    d->recompute();
    return d->preferredSize(devicePixelRatio);
}

/*!
    Returns the symbol enlarged by whole-number factors to the largest size
    that fits into \a size, painting it first if it is not cached.

    A two-dimensional symbol is enlarged by one factor in both directions; a
    linear symbol by independent factors, so that its bars fill the height
    asked for. Each module becomes a solid block of pixels, without smoothing.
    The image is not padded to \a size; centre it where it is drawn.

    When the factors are 1 in both directions, the image is the cached symbol
    itself, shared without a copy; changing it detaches it from the cache, as
    for any QImage.

    Returns a null image when there is no symbol (no payload, or one the
    symbology cannot represent) and when \a size is smaller than minimumSize()
    in either direction.
*/
QImage Barcode::toImage(const QSizeF &size)
{
    if (!d)
        return {};
    d->recompute();
    const QImage &symbol = d->m_cache;
    if (symbol.isNull() || d->sizeTooSmall(size))
        return {};

    int sx = std::max(1, int(size.width() / symbol.width()));
    int sy = std::max(1, int(size.height() / symbol.height()));
    if (d->m_dimension == TwoDimensions)
        sx = sy = std::min(sx, sy);
    // Implicit sharing keeps the cache safe from changes to the caller's image.
    if (sx == 1 && sy == 1)
        return symbol;
    return enlargeImage(symbol, sx, sy);
}

} // namespace Tarvik
