#include "scanresult_p.h"
#include "zxingbridge_p.h"

#include "gs1elementstring_p.h"

#include <ZXing/ReadBarcode.h>

#include <QByteArray>
#include <QPoint>
#include <QString>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <exception>
#include <numbers>
#include <utility>

namespace Tarvik {

namespace {

using FormatPair = std::pair<ZXing::BarcodeFormat, Format::BarcodeFormat>;

constexpr std::array<FormatPair, 18> formatTable {{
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
    {ZXing::BarcodeFormat::MicroQRCode, Format::MicroQRCode},
}};

constexpr ZXing::BarcodeFormats dataBarFormats
    = ZXing::BarcodeFormat::DataBar | ZXing::BarcodeFormat::DataBarExpanded;

ZXing::BarcodeFormats withoutFormats(ZXing::BarcodeFormats formats, ZXing::BarcodeFormats removed)
{
    ZXing::BarcodeFormats kept;
    for (int bit = 0; bit < 31; ++bit) {
        const auto format = ZXing::BarcodeFormat(1 << bit);
        if ((int(ZXing::BarcodeFormat::Any) & (1 << bit)) && formats.testFlag(format)
            && !removed.testFlag(format))
            kept |= format;
    }
    return kept;
}

// ZXing 1.4 lets exceptions escape its reader on some pictures: its Aztec detector
// indexes a vector with at() far out of range on a 170 x 4 strip of noise, and the
// std::out_of_range would end the host application. A picture the reader cannot
// handle holds no symbol that can be read.
ZXing::Result readOrNothing(const ZXing::ImageView &view, const ZXing::DecodeHints &hints)
{
    try {
        return ZXing::ReadBarcode(view, hints);
    } catch (const std::exception &) {
        return {};
    }
}

ZXing::Results readAllOrNothing(const ZXing::ImageView &view, const ZXing::DecodeHints &hints)
{
    try {
        return ZXing::ReadBarcodes(view, hints);
    } catch (const std::exception &) {
        return {};
    }
}

Format::BarcodeFormats formatsFromReader(ZXing::BarcodeFormats readerFormats)
{
    Format::BarcodeFormats formats;
    for (const auto &[readerFormat, format] : formatTable) {
        if (readerFormat != ZXing::BarcodeFormat::None && readerFormats.testFlag(readerFormat))
            formats |= format;
    }
    return formats;
}

Format::BarcodeFormats allFormats()
{
    return formatsFromReader(ZXing::BarcodeFormat::Any);
}

Format::BarcodeFormats restricted(Format::BarcodeFormats formats, ZXing::BarcodeFormats group)
{
    return (formats == Format::NoFormat ? allFormats() : formats) & formatsFromReader(group);
}

// Degrees from the middle of the left edge to the middle of the right one, as the
// reader measures its own orientation, in (-180, 180].
int orientationOf(const QPolygonF &corners)
{
    const QPointF direction = corners[1] + corners[2] - corners[0] - corners[3];
    if (direction.isNull())
        return 0;
    const int degrees = int(std::lround(std::atan2(direction.y(), direction.x()) * 180 / std::numbers::pi));
    return degrees == -180 ? 180 : degrees;
}

ZXing::ImageView greyView(const QImage &grey)
{
    return ZXing::ImageView(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                            int(grey.bytesPerLine()), 1);
}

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

ZXing::Result readBarcode(const ZXing::ImageView &view, Format::BarcodeFormats formats,
                          Binarization binarization)
{
    std::optional<ZXing::DecodeHints> hints = decodeHintsFor(formats);
    if (!hints)
        return {};
    if (binarization == Binarization::FixedThreshold)
        hints->setBinarizer(ZXing::Binarizer::FixedThreshold);
    // The reader of ZXing 1.4 asserts that of two linear results it compares, one was
    // read from a single line; its DataBar readers break that while they look for the
    // further lines the default minimum of two asks for, and with the assertions
    // compiled in (as Debian builds the library) a photograph of a DataBar symbol
    // aborts the whole process. DataBar is therefore read in a pass of its own that
    // takes the first line found and so never compares results; every other format
    // is read first, with the default options.
    const ZXing::BarcodeFormats dataBar = hints->formats() & dataBarFormats;
    if (dataBar.empty())
        return readOrNothing(view, *hints);
    const ZXing::BarcodeFormats others = withoutFormats(hints->formats(), dataBarFormats);
    if (!others.empty()) {
        ZXing::Result result = readOrNothing(view, ZXing::DecodeHints(*hints).setFormats(others));
        if (result.isValid())
            return result;
    }
    return readOrNothing(view, hints->setFormats(dataBar).setMinLineCount(1));
}

namespace {

// The parenthesised form of a GS1 result's content. ZXing 1.4 gives DataBar's GTIN
// without its identifier (01) and DataBar Expanded already in the parenthesised
// form; other symbologies give the element strings as the symbol holds them.
QString gs1ElementStringOf(const ZXing::Result &readerResult)
{
    const ZXing::ByteArray &bytes = readerResult.bytes();
    const QByteArrayView content(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
    Gs1ElementString elements;
    if (content.startsWith('(')) {
        elements = Gs1ElementString::fromParenthesised(QString::fromLatin1(content));
        return elements.isValid() ? elements.toParenthesised() : QString();
    }
    const bool bareGtin = readerResult.format() == ZXing::BarcodeFormat::DataBar && content.size() == 14;
    elements
        = Gs1ElementString::fromEncodedData(bareGtin ? "01" + content.toByteArray() : content.toByteArray());
    return elements.isComplete() ? elements.toParenthesised() : QString();
}

} // namespace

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
    QPolygonF corners;
    // A pixel position maps as its pixel's centre, so that a flip or a scale keeps each
    // corner inside the mapped rectangle and on the pixel it marks.
    const QPointF centre(0.5, 0.5);
    for (const ZXing::PointI &corner : position) {
        topLeft = QPoint(std::min(topLeft.x(), corner.x), std::min(topLeft.y(), corner.y));
        bottomRight = QPoint(std::max(bottomRight.x(), corner.x), std::max(bottomRight.y(), corner.y));
        corners << transform.map(QPointF(corner.x, corner.y) + centre) - centre;
    }
    const QRect boundingRect = transform.mapRect(QRect(topLeft, bottomRight));

    const QString identifier = QString::fromStdString(readerResult.symbologyIdentifier());
    const QString elementString
        = ScanResultData::isGs1Identifier(identifier) ? gs1ElementStringOf(readerResult) : QString();
    return ScanResultData::create(content, boundingRect, formatFromReader(readerResult.format()), corners,
                                  orientationOf(corners), identifier, elementString);
}

QImage readerGrey(const ZXing::ImageView &view)
{
    QImage grey(view.width(), view.height(), QImage::Format_Grayscale8);
    if (grey.isNull())
        return grey;
    const ZXing::ImageFormat format = view.format();
    const int red = ZXing::RedIndex(format);
    const int green = ZXing::GreenIndex(format);
    const int blue = ZXing::BlueIndex(format);
    const int pixelStride = view.pixStride();
    for (int y = 0; y < view.height(); ++y) {
        const uint8_t *in = view.data(0, y);
        uchar *out = grey.scanLine(y);
        if (format != ZXing::ImageFormat::Lum) {
            for (int x = 0; x < view.width(); ++x, in += pixelStride)
                out[x] = ZXing::RGBToLum(in[red], in[green], in[blue]);
        } else if (pixelStride == 1) {
            std::memcpy(out, in, size_t(view.width()));
        } else {
            for (int x = 0; x < view.width(); ++x, in += pixelStride)
                out[x] = *in;
        }
    }
    return grey;
}

Format::BarcodeFormats linearFormats(Format::BarcodeFormats formats)
{
    return restricted(formats, ZXing::BarcodeFormat::LinearCodes);
}

Format::BarcodeFormats matrixFormats(Format::BarcodeFormats formats)
{
    return restricted(formats, ZXing::BarcodeFormat::MatrixCodes);
}

Format::BarcodeFormats dataBarFormatsOf(Format::BarcodeFormats formats)
{
    return restricted(formats, dataBarFormats);
}

bool readsInTwoPasses(Format::BarcodeFormats formats)
{
    const Format::BarcodeFormats dataBar = dataBarFormatsOf(formats);
    return dataBar != Format::NoFormat && ((linearFormats(formats) | matrixFormats(formats)) & ~dataBar);
}

ScanResult readGreyPicture(const QImage &grey, Format::BarcodeFormats formats, const QTransform &toPicture,
                           Binarization binarization)
{
    Q_ASSERT(grey.format() == QImage::Format_Grayscale8);
    if (grey.isNull())
        return {};
    return scanResultFromReader(readBarcode(greyView(grey), formats, binarization), toPicture);
}

QList<ScanResult> readMatrixSymbols(const QImage &grey, Format::BarcodeFormats formats,
                                    const QTransform &toPicture, Binarization binarization)
{
    Q_ASSERT(grey.format() == QImage::Format_Grayscale8);
    const Format::BarcodeFormats matrix = matrixFormats(formats);
    if (grey.isNull() || matrix == Format::NoFormat)
        return {};
    ZXing::DecodeHints hints;
    hints.setFormats(readerFormatsFor(matrix));
    if (binarization == Binarization::FixedThreshold)
        hints.setBinarizer(ZXing::Binarizer::FixedThreshold);
    QList<ScanResult> results;
    for (const ZXing::Result &result : readAllOrNothing(greyView(grey), hints)) {
        if (result.isValid())
            results << scanResultFromReader(result, toPicture);
    }
    return results;
}

} // namespace Tarvik
