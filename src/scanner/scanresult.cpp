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

ScanResult ScanResultData::create(const QVariant &content, const QRect &boundingRect,
                                  Format::BarcodeFormat format)
{
    ScanResult result;
    result.d->content = content;
    result.d->boundingRect = boundingRect;
    result.d->format = format;
    return result;
}

ScanResult::ScanResult()
    : d(new ScanResultData)
{
}

ScanResult::ScanResult(const ScanResult &other) = default;
ScanResult &ScanResult::operator=(const ScanResult &other) = default;
ScanResult::~ScanResult() = default;

bool ScanResult::operator==(const ScanResult &other) const
{
    return d->content == other.d->content && d->boundingRect == other.d->boundingRect
        && d->format == other.d->format;
}

bool ScanResult::hasContent() const
{
    return !d->content.isNull();
}

QVariant ScanResult::content() const
{
    return d->content;
}

bool ScanResult::hasText() const
{
    return d->content.metaType() == QMetaType::fromType<QString>();
}

QString ScanResult::text() const
{
    return hasText() ? d->content.toString() : QString();
}

bool ScanResult::hasBinaryData() const
{
    return d->content.metaType() == QMetaType::fromType<QByteArray>();
}

QByteArray ScanResult::binaryData() const
{
    return hasBinaryData() ? d->content.toByteArray() : QByteArray();
}

Format::BarcodeFormat ScanResult::format() const
{
    return d->format;
}

QRect ScanResult::boundingRect() const
{
    return d->boundingRect;
}

} // namespace Tarvik
