#include "scanresult.h"
#include "scanoptions.h"
#include "scanresult_p.h"

#include <QMetaEnum>

#include <cmath>
#include <numbers>

namespace {

// Registered when the library is loaded, so that the types can be found by name
// (QMetaType::fromName, QML, queued connections) before any scan has run.
void registerMetaTypes()
{
    qRegisterMetaType<Tarvik::Format::BarcodeFormat>();
    qRegisterMetaType<Tarvik::Format::BarcodeFormats>();
    qRegisterMetaType<Tarvik::Format::BarcodeFormats>("Tarvik::Format::BarcodeFormats");
    qRegisterMetaType<Tarvik::ScanResult>();
    qRegisterMetaType<Tarvik::ScanOptions>();
    // The corners property holds a QList<QPointF>; it converts to the polygon it is.
    QMetaType::registerConverter<QList<QPointF>, QPolygonF>(
        [](const QList<QPointF> &points) { return QPolygonF(points); });
}

} // namespace

Q_CONSTRUCTOR_FUNCTION(registerMetaTypes)

namespace Tarvik {

/*! \cond internal */
ScanResult ScanResultPrivate::create(const QVariant &content, const QRect &boundingRect,
                                     Format::BarcodeFormat format, const QPolygonF &corners, int orientation,
                                     const QString &symbologyIdentifier, const QString &gs1ElementString,
                                     const QString &decodedText)
{
    ScanResult result;
    result.d->content = content;
    result.d->boundingRect = boundingRect;
    result.d->format = format;
    result.d->corners = corners;
    result.d->orientation = orientation;
    result.d->symbologyIdentifier = symbologyIdentifier;
    result.d->gs1ElementString = gs1ElementString;
    result.d->decodedText = decodedText;
    return result;
}

ScanResult ScanResultPrivate::reframed(const ScanResult &result, const QPolygonF &corners)
{
    if (!result.hasContent() || corners.size() != 4)
        return result;
    const ScanResultPrivate &d = *result.d;
    return create(d.content, boundsOf(corners), d.format, corners, orientationOf(corners),
                  d.symbologyIdentifier, d.gs1ElementString, d.decodedText);
}

QRect ScanResultPrivate::boundsOf(const QPolygonF &corners)
{
    const QRectF bounds = corners.boundingRect();
    return QRect(QPoint(int(std::floor(bounds.left())), int(std::floor(bounds.top()))),
                 QPoint(int(std::ceil(bounds.right())), int(std::ceil(bounds.bottom()))));
}

int ScanResultPrivate::orientationOf(const QPolygonF &corners)
{
    const QPointF direction = corners[1] + corners[2] - corners[0] - corners[3];
    if (direction.isNull())
        return 0;
    const int degrees = int(std::lround(std::atan2(direction.y(), direction.x()) * 180 / std::numbers::pi));
    return degrees == -180 ? 180 : degrees;
}

bool ScanResultPrivate::isGs1Identifier(QStringView symbologyIdentifier)
{
    for (const char *gs1 : {"]C1", "]d2", "]Q3", "]e0"}) {
        if (symbologyIdentifier == QLatin1StringView(gs1))
            return true;
    }
    return false;
}
/*! \endcond */

/*!
    \class Tarvik::ScanResult
    \inmodule tarvikscanner
    \brief The outcome of one scan: the decoded content, its symbology and where
    the symbol lies, as a bounding rectangle and as four corner points.

    A result either holds content, as text (hasText()) or as bytes
    (hasBinaryData()), or is empty when nothing was found. The reader classes
    what it decodes: plain text arrives as a QString, everything else (binary,
    mixed or structured content) as the exact bytes of the symbol.

    \code
    const Tarvik::ScanResult result = Tarvik::ImageScanner::scan(image);
    if (result.hasText())
        qDebug() << result.format() << result.text() << "at" << result.boundingRect();
    else if (result.hasBinaryData())
        save(result.binaryData());
    \endcode

    ScanResult is an immutable, implicitly shared value: copies share one
    record, whose reference count is atomic, so results may be copied and
    destroyed on any thread. It is a Q_GADGET registered as the meta type
    \c Tarvik::ScanResult, with its properties readable from QML (for example
    \c scanResult.text in a handler of VideoScanner::resultContentChanged()).
*/

/*!
    \property Tarvik::ScanResult::hasContent
    \brief Whether anything was decoded.
    \sa hasContent()
*/

/*!
    \property Tarvik::ScanResult::content
    \brief The decoded content: a QString, a QByteArray, or a null QVariant.
    \sa content()
*/

/*!
    \property Tarvik::ScanResult::hasText
    \brief Whether the content is text.
    \sa hasText()
*/

/*!
    \property Tarvik::ScanResult::text
    \brief The decoded text; for GS1 data, which comes as bytes, the element
    strings as text with their group separators (U+001D); otherwise an empty
    string.
    \sa text(), decodedText()
*/

/*!
    \property Tarvik::ScanResult::hasBinaryData
    \brief Whether the content is bytes.
    \sa hasBinaryData()
*/

/*!
    \property Tarvik::ScanResult::binaryData
    \brief The decoded bytes, or an empty byte array.
    \sa binaryData()
*/

/*!
    \property Tarvik::ScanResult::format
    \brief The decoded symbology.
    \sa format()
*/

/*!
    \property Tarvik::ScanResult::boundingRect
    \brief Where the symbol lies in the scanned picture.
    \sa boundingRect()
*/

/*!
    \property Tarvik::ScanResult::corners
    \brief The symbol's four corner points in the scanned picture.

    The property's type is QList<QPointF>, the list a QPolygonF is, so that QML
    reads it as an array of points (<tt>scanResult.corners[0].x</tt>); in C++ a
    QVariant of it converts to QPolygonF.
    \sa corners()
*/

/*!
    \property Tarvik::ScanResult::orientation
    \brief The symbol's orientation in degrees.
    \sa orientation()
*/

/*!
    \property Tarvik::ScanResult::symbologyIdentifier
    \brief The reader's symbology identifier, such as "]C1".
    \sa symbologyIdentifier()
*/

/*!
    \property Tarvik::ScanResult::gs1
    \brief Whether the content is GS1 data.
    \sa isGs1()
*/

/*!
    \property Tarvik::ScanResult::gs1ElementString
    \brief GS1 content in the parenthesised form, or an empty string.
    \sa gs1ElementString()
*/

/*!
    \property Tarvik::ScanResult::formatName
    \brief The name of the decoded symbology, such as "QRCode".
    \sa formatName()
*/

/*!
    \property Tarvik::ScanResult::decodedText
    \brief The content as the reader renders it in text.
    \sa decodedText()
*/

/*!
    Constructs an empty result: no content, the format Format::NoFormat, a
    null bounding rectangle, no corners and the orientation 0.
*/
ScanResult::ScanResult()
    : d(new ScanResultPrivate)
{
}

/*!
    Constructs a copy of \a other, sharing its record.
*/
ScanResult::ScanResult(const ScanResult &other) = default;
/*!
    Constructs a result that takes the record of \a other, which is left empty
    but for its record: only assigning to it or destroying it is valid.
*/
ScanResult::ScanResult(ScanResult &&other) noexcept = default;
/*!
    Makes this result a copy of \a other, sharing its record.
*/
ScanResult &ScanResult::operator=(const ScanResult &other) = default;
/*!
    Makes this result take the record of \a other; only assigning to \a other or
    destroying it is then valid.
*/
ScanResult &ScanResult::operator=(ScanResult &&other) noexcept = default;
/*!
    \fn void Tarvik::ScanResult::swap(ScanResult &other)
    Swaps this result with \a other. This is fast and never fails.
*/
/*!
    Destroys the result; the last copy frees the shared record.
*/
ScanResult::~ScanResult() = default;

/*!
    Returns \c true when this result and \a other have equal content, the same
    bounding rectangle, the same format, the same corners, the same orientation
    and the same symbology identifier. Two empty results are equal.

    Two results of one symbol thus differ as soon as the symbol moves or turns
    in the picture, even when its bounding rectangle stays the same; compare
    content() to tell a new symbol from a moved one, as
    VideoScanner::resultContentChanged() does.
*/
bool ScanResult::operator==(const ScanResult &other) const
{
    return d->content == other.d->content && d->boundingRect == other.d->boundingRect
        && d->format == other.d->format && d->corners == other.d->corners
        && d->orientation == other.d->orientation && d->symbologyIdentifier == other.d->symbologyIdentifier;
}

/*!
    Returns \c true when something was decoded: exactly one of hasText() and
    hasBinaryData() is then true.
*/
bool ScanResult::hasContent() const
{
    return !d->content.isNull();
}

/*!
    Returns the content: a QString for text, a QByteArray for binary data, or a
    null QVariant for an empty result.
*/
QVariant ScanResult::content() const
{
    return d->content;
}

/*!
    Returns \c true when the content is text.

    \sa text()
*/
bool ScanResult::hasText() const
{
    return d->content.metaType() == QMetaType::fromType<QString>();
}

/*!
    Returns the decoded text, or a null string when the content is not text.

    \sa hasText()
*/
QString ScanResult::text() const
{
    return hasText() ? d->content.toString() : QString();
}

/*!
    Returns \c true when the content is bytes.

    \sa binaryData()
*/
bool ScanResult::hasBinaryData() const
{
    return d->content.metaType() == QMetaType::fromType<QByteArray>();
}

/*!
    Returns the decoded bytes, zero bytes included, or a null byte array when
    the content is not bytes.

    \sa hasBinaryData()
*/
QByteArray ScanResult::binaryData() const
{
    return hasBinaryData() ? d->content.toByteArray() : QByteArray();
}

/*!
    Returns the decoded symbology. It is Format::NoFormat for an empty result
    and for a symbol that the reader found in a symbology without a key in
    Format::BarcodeFormat.
*/
Format::BarcodeFormat ScanResult::format() const
{
    return d->format;
}

/*!
    Returns the name of format(), the key of Format::BarcodeFormat such as
    "QRCode" or "EAN13"; empty for an empty result and for a symbology without
    a key. QML shows format() as a number; this is the name to print.
*/
QString ScanResult::formatName() const
{
    if (d->format == Format::NoFormat)
        return {};
    return QString::fromLatin1(QMetaEnum::fromType<Format::BarcodeFormat>().valueToKey(d->format));
}

/*!
    Returns the smallest rectangle that holds the corners of the symbol, in the
    pixel coordinates of the scanned picture with y growing downwards, both edges
    included; a null rectangle for an empty result.
*/
QRect ScanResult::boundingRect() const
{
    return d->boundingRect;
}

/*!
    Returns the symbol's four corner points in the pixel coordinates of the
    scanned picture, in the order top left, top right, bottom right, bottom
    left of the symbol as it reads (so for a symbol upside down in the picture,
    the first point is the lowest right one). Each point is a pixel position,
    mapped into the picture as the bounding rectangle is, which is the smallest
    rectangle holding the four points.

    For a linear symbol found in a still picture the points frame its bars,
    followed up and down from the lines that read it, and turned as the bars
    are; a symbol read from a video frame is framed by the lines that read it.
    An empty result has no points.

    \sa boundingRect(), orientation()
*/
QPolygonF ScanResult::corners() const
{
    return d->corners;
}

/*!
    Returns the angle in whole degrees, from -179 to 180, between the picture's
    x axis and the symbol's reading direction (from the middle of its left edge
    to the middle of its right edge, as given by corners()). Since y grows
    downwards in the picture, a positive angle turns clockwise: a symbol turned
    a quarter turn clockwise has the orientation 90, one upside down 180. It
    is 0 for an empty result.

    \sa corners()
*/
int ScanResult::orientation() const
{
    return d->orientation;
}

/*!
    Returns the symbology identifier the reader gives the symbol (ISO/IEC
    15424): "]" followed by a letter for the symbology and a modifier, such as
    "]Q1" for a plain QR Code or "]C1" for GS1-128. Empty for an empty result.

    \sa isGs1()
*/
QString ScanResult::symbologyIdentifier() const
{
    return d->symbologyIdentifier;
}

/*!
    Returns \c true when the symbol holds GS1 element strings: its symbology
    identifier is "]C1" (GS1-128), "]d2" (GS1 Data Matrix), "]Q3" (GS1 QR Code)
    or "]e0" (GS1 DataBar). The content then holds the element strings as the
    symbol carries them, with a group separator (0x1D) after each one whose
    length is not predefined, as binary data (hasBinaryData()) whose bytes are
    exactly the reader's; gs1ElementString() gives the form people read, and
    decodedText() the element strings as text with their separators.
*/
bool ScanResult::isGs1() const
{
    return ScanResultPrivate::isGs1Identifier(d->symbologyIdentifier);
}

/*!
    Returns the content of a GS1 result in the parenthesised form printed under
    symbols, such as "(01)09506000134352(17)201225(10)ABC123": each application
    identifier in parentheses, followed by its data. Empty when the result is no
    GS1 data, or when its content cannot be split into element strings (an
    application identifier this library does not know, or data cut short); the
    content itself is then still there.

    \code
    const Tarvik::ScanResult result = Tarvik::ImageScanner::scan(label);
    if (result.isGs1())
        qDebug() << result.gs1ElementString();
    \endcode
*/
QString ScanResult::gs1ElementString() const
{
    return d->gs1ElementString;
}

/*!
    Returns the content as the reader itself renders it in text: for text
    content the same as text(); for binary content the bytes decoded in the
    character set that the symbol declares (an ECI) or that the reader takes
    the bytes to be in (such as GB 2312 or Shift JIS in a QR Code), with
    control bytes kept; for GS1 data of printable ASCII, its element strings
    with their group separators (U+001D). Empty for an empty result and where
    the reader gives no text. binaryData() stays the exact bytes.
*/
QString ScanResult::decodedText() const
{
    return hasText() ? text() : d->decodedText;
}

// QML's text: GS1 data, bytes by isGs1()'s rule, shows as the text its element strings are.
QString ScanResult::qmlText() const
{
    return hasText() || isGs1() ? decodedText() : QString();
}

} // namespace Tarvik
