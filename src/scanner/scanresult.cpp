#include "scanresult.h"
#include "scanresult_p.h"

namespace {

// Registered when the library is loaded, so that the types can be found by name
// (QMetaType::fromName, QML, queued connections) before any scan has run.
void registerMetaTypes()
{
    qRegisterMetaType<Tarvik::Format::BarcodeFormat>();
    qRegisterMetaType<Tarvik::Format::BarcodeFormats>();
    qRegisterMetaType<Tarvik::Format::BarcodeFormats>("Tarvik::Format::BarcodeFormats");
    qRegisterMetaType<Tarvik::ScanResult>();
}

} // namespace

Q_CONSTRUCTOR_FUNCTION(registerMetaTypes)

namespace Tarvik {

/*! \cond internal */
ScanResult ScanResultData::create(const QVariant &content, const QRect &boundingRect,
                                  Format::BarcodeFormat format)
{
    ScanResult result;
    result.d->content = content;
    result.d->boundingRect = boundingRect;
    result.d->format = format;
    return result;
}
/*! \endcond */

/*!
    \class Tarvik::ScanResult
    \inmodule tarvikscanner
    \brief The outcome of one scan: the decoded content, its symbology and where
    the symbol lies.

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
    \brief The decoded text, or an empty string.
    \sa text()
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
    Constructs an empty result: no content, the format Format::NoFormat and a
    null bounding rectangle.
*/
ScanResult::ScanResult()
    : d(new ScanResultData)
{
}

/*!
    Constructs a copy of \a other, sharing its record.
*/
ScanResult::ScanResult(const ScanResult &other) = default;
/*!
    Makes this result a copy of \a other, sharing its record.
*/
ScanResult &ScanResult::operator=(const ScanResult &other) = default;
/*!
    Destroys the result; the last copy frees the shared record.
*/
ScanResult::~ScanResult() = default;

/*!
    Returns \c true when this result and \a other have equal content, the same
    bounding rectangle and the same format. Two empty results are equal.
*/
bool ScanResult::operator==(const ScanResult &other) const
{
    return d->content == other.d->content && d->boundingRect == other.d->boundingRect
        && d->format == other.d->format;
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
    Format::BarcodeFormat, such as Micro QR Code.
*/
Format::BarcodeFormat ScanResult::format() const
{
    return d->format;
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

} // namespace Tarvik
