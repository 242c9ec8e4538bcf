// tarvik scan's picture loading on arbitrary bytes with a suffix chosen from the
// input, then the scan of what it loads. The limits are the command's, scaled down to
// 4 megapixels so that each input takes milliseconds rather than seconds: a picture
// is either refused with a reason or within them, in 8-bit grey from PNG and JPEG.

#include "fuzzinput.h"

#include "jpegreader.h"
#include "pictureloader.h"
#include "pngreader.h"

#include <Tarvik/ImageScanner>

#include <array>

namespace {

constexpr std::array<const char *, 9> suffixes {"", "png", "jpg", "gif", "bmp", "tga", "ico", "pbm", "xpm"};

PictureLimits fuzzLimits()
{
    PictureLimits limits;
    limits.maximumPixels = 1 << 22;
    limits.maximumFileBytes = 1 << 20;
    limits.jpegBufferMegabytes = 16;
    limits.wholeDecodeMegabytes = 16;
    return limits;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput input(data, size);
    const QByteArray suffix(suffixes[input.byte() % suffixes.size()]);
    const QByteArray bytes = input.rest();
    const PictureLimits limits = fuzzLimits();
    const Picture picture = loadPicture(bytes, suffix, limits);
    FUZZ_CHECK(picture.image.isNull() != picture.error.isEmpty());
    if (picture.image.isNull())
        return 0;
    const QImage &image = picture.image;
    FUZZ_CHECK(qint64(image.width()) * image.height() <= limits.maximumPixels);
    // Qt's decoders may take 32 bits a pixel of the claimed size, however deep they say they decode.
    FUZZ_CHECK(image.sizeInBytes()
               <= std::max<qint64>(qint64(limits.wholeDecodeMegabytes) << 20, 4 * limits.maximumPixels));
    if (PngReader::canRead(bytes) || JpegReader::canRead(bytes)) {
        // Qt decodes only the JPEG pictures libjpeg cannot make grey.
        FUZZ_CHECK(image.format() == QImage::Format_Grayscale8 || !PngReader::canRead(bytes));
    }
    Tarvik::ImageScanner::scan(image);
    return 0;
}
