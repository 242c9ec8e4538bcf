#include "scanresult_p.h"
#include "zxingbridge_p.h"

#include <ZXing/ReadBarcode.h>

#include <QByteArray>
#include <QPoint>
#include <QString>

#include <algorithm>
#include <array>
#include <utility>

namespace Tarvik {

namespace {

using FormatPair = std::pair<ZXing::BarcodeFormat, Format::BarcodeFormat>;

constexpr std::array<FormatPair, 17> formatTable {{
    {ZXing::BarcodeFormat::None, Format::NoFormat},
    {ZXing::BarcodeFormat::Aztec, Format::Aztec},
    {ZXing::BarcodeFormat::Codabar, Format::Codabar},
    {ZXing::BarcodeFormat::Code39, Format::Code39},
    {ZXing::BarcodeFormat::Code93, Format::Code93},
    {ZXing::BarcodeFormat::Code128, Format::Code128},
    {ZXing::BarcodeFormat::DataBar, Format::DataBar},
    {ZXing::BarcodeFormat::DataBarExpanded, Format::DataBarExpanded},
    {ZXing::BarcodeFormat::DataMatrix, Format::DataMatrix},
    {ZXing::BarcodeFormat::EAN8, Format::EAN8},
    {ZXing::BarcodeFormat::EAN13, Format::EAN13},
    {ZXing::BarcodeFormat::ITF, Format::ITF},
    {ZXing::BarcodeFormat::MaxiCode, Format::MaxiCode},
    {ZXing::BarcodeFormat::PDF417, Format::PDF417},
    {ZXing::BarcodeFormat::QRCode, Format::QRCode},
    {ZXing::BarcodeFormat::UPCA, Format::UPCA},
    {ZXing::BarcodeFormat::UPCE, Format::UPCE},
}};

static_assert(std::all_of(formatTable.begin(), formatTable.end(),
                          [](const FormatPair &pair) { return int(pair.first) == int(pair.second); }),
              "Format values must equal the reader's bit values");

} // namespace

ZXing::BarcodeFormats readerFormatsFor(Format::BarcodeFormats formats)
{
    ZXing::BarcodeFormats readerFormats;
    for (const auto &[readerFormat, format] : formatTable) {
        if (formats & format)
            readerFormats |= readerFormat;
    }
    return readerFormats;
}

Format::BarcodeFormat formatFromReader(ZXing::BarcodeFormat readerFormat)
{
    for (const auto &[tableReaderFormat, format] : formatTable) {
        if (tableReaderFormat == readerFormat)
            return format;
    }
    return Format::NoFormat;
}

std::optional<ZXing::DecodeHints> decodeHintsFor(Format::BarcodeFormats formats)
{
    const ZXing::BarcodeFormats readerFormats
        = formats == Format::NoFormat ? ZXing::BarcodeFormat::Any : readerFormatsFor(formats);
    if (readerFormats.empty())
        return std::nullopt;
    ZXing::DecodeHints hints;
    hints.setFormats(readerFormats);
    return hints;
}

ZXing::Result readBarcode(const ZXing::ImageView &view, Format::BarcodeFormats formats)
{
    const std::optional<ZXing::DecodeHints> hints = decodeHintsFor(formats);
    if (!hints)
        return {};
    return ZXing::ReadBarcode(view, *hints);
}

ScanResult scanResultFromReader(const ZXing::Result &readerResult, const QTransform &transform)
{
    if (!readerResult.isValid())
        return {};

    QVariant content;
    if (readerResult.contentType() == ZXing::ContentType::Text) {
        content = QString::fromStdString(readerResult.text());
    } else {
        // Binary, mixed and structured content keep the reader's exact bytes.
        const ZXing::ByteArray &bytes = readerResult.bytes();
        content = QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
    }

    const ZXing::Position &position = readerResult.position();
    QPoint topLeft(position[0].x, position[0].y);
    QPoint bottomRight = topLeft;
    for (const ZXing::PointI &corner : position) {
        topLeft = QPoint(std::min(topLeft.x(), corner.x), std::min(topLeft.y(), corner.y));
        bottomRight = QPoint(std::max(bottomRight.x(), corner.x), std::max(bottomRight.y(), corner.y));
    }
    const QRect boundingRect = transform.mapRect(QRect(topLeft, bottomRight));

    return ScanResultData::create(content, boundingRect, formatFromReader(readerResult.format()));
}

} // namespace Tarvik
