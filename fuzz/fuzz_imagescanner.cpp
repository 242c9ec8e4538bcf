// ImageScanner::scan on images of arbitrary size, pixel format, line padding and
// colour table, and, as the first byte asks, the thorough mode and scanAll on the
// same image. The pixels are either the fuzzer's bytes themselves or a picture (PNG,
// for instance) that the input embeds, converted to the chosen format; either way
// they are copied into a buffer of exactly the lines the image claims, so that a read
// beyond its last line leaves the allocation.

#include "fuzzinput.h"

#include <Tarvik/ImageScanner>

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include <memory>

namespace {

constexpr int maximumSide = 400;

// A symbol found is one of the symbologies asked for, with its four corners.
void checkResult(const Tarvik::ScanResult &result, Tarvik::Format::BarcodeFormats formats)
{
    FUZZ_CHECK(result.hasContent());
    FUZZ_CHECK(result.format() != Tarvik::Format::NoFormat);
    FUZZ_CHECK(formats == Tarvik::Format::NoFormat || result.format() == formats);
    FUZZ_CHECK(result.corners().size() == 4);
}

QImage embeddedPicture(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(4);
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > maximumSide || size.height() > maximumSide)
        return {};
    return reader.read();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput input(data, size);
    const uint8_t mode = input.byte();
    const auto format = QImage::Format(input.below(QImage::NImageFormats + 1));
    const uint8_t formatsByte = input.byte();
    const Tarvik::Format::BarcodeFormats formats = formatsByte == 0
        ? Tarvik::Format::NoFormat
        : Tarvik::Format::BarcodeFormats(1 << (formatsByte % 18));
    const int padding = input.byte() % 64;
    QList<QRgb> colorTable(input.byte() % 8 == 0 ? input.byte() : 0);
    for (QRgb &color : colorTable)
        color = input.uint16() | uint(input.uint16()) << 16;

    QImage picture;
    int width = 0;
    int height = 0;
    if (mode & 1) {
        picture = embeddedPicture(input.rest());
        if (picture.isNull() || format == QImage::Format_Invalid || format == QImage::NImageFormats)
            return 0;
        picture = picture.convertToFormat(format);
        if (picture.isNull())
            return 0;
        width = picture.width();
        height = picture.height();
    } else {
        width = 1 + input.below(maximumSide);
        height = 1 + input.below(maximumSide);
    }

    const int depth = QImage::toPixelFormat(format == QImage::NImageFormats ? QImage::Format_Invalid : format)
                          .bitsPerPixel();
    const qsizetype bytesPerLine = (qsizetype(width) * depth + 7) / 8 + padding;
    const qsizetype length = bytesPerLine * height;
    auto pixels = std::make_unique<uchar[]>(size_t(std::max<qsizetype>(length, 1)));
    if (!picture.isNull()) {
        const qsizetype lineBytes = std::min(bytesPerLine, picture.bytesPerLine());
        for (int y = 0; y < height; ++y)
            std::memcpy(pixels.get() + y * bytesPerLine, picture.constScanLine(y), size_t(lineBytes));
    } else {
        const QByteArray rest = input.rest();
        for (qsizetype i = 0; i < length; ++i)
            pixels[i] = rest.isEmpty() ? uchar(i * 7) : uchar(rest.at(i % rest.size()));
    }

    // QImage refuses a format it has no layout for and a line too short for its pixels,
    // giving a null image, which the scanner must take as well.
    QImage image(pixels.get(), width, height, bytesPerLine, format);
    if (!colorTable.isEmpty())
        image.setColorTable(colorTable);
    const Tarvik::ScanResult result = Tarvik::ImageScanner::scan(image, formats);
    if (result.hasContent())
        checkResult(result, formats);
    Tarvik::ScanOptions options;
    options.setThorough(true);
    if (mode & 2) {
        const Tarvik::ScanResult retried = Tarvik::ImageScanner::scan(image, formats, options);
        // The retries begin only where the first read found nothing.
        FUZZ_CHECK(!result.hasContent() || retried == result);
        if (retried.hasContent())
            checkResult(retried, formats);
    }
    if (mode & 4) {
        const QList<Tarvik::ScanResult> all
            = Tarvik::ImageScanner::scanAll(image, formats, mode & 8 ? options : Tarvik::ScanOptions());
        for (const Tarvik::ScanResult &found : all)
            checkResult(found, formats);
    }
    return 0;
}
