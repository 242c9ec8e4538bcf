// The scanner library's PictureLoader on arbitrary bytes with a format hint chosen from
// the input, then the scan of what it loads. The bounds are the defaults scaled down to
// 4 megapixels so that each input takes milliseconds rather than seconds: a picture is
// either refused with a reason or within them, in 8-bit grey from PNG, JPEG, 1-bit and
// palette pictures, and loading it again gives the same pixels, so that none comes from
// memory a decoder never set.

#include "fuzzinput.h"

#include "pngreader_p.h"

#include <Tarvik/ImageScanner>
#include <Tarvik/PictureLoader>

#include <array>

namespace {

constexpr std::array<const char *, 16> hints {"",    "png", "jpg",  "gif", "bmp",  "tga", "ico",  "pbm",
                                              "xpm", "svg", "svgz", "mng", "icns", "tif", "wbmp", "xbm"};

void setFuzzBounds(Tarvik::PictureLoader &loader)
{
    loader.setMaximumPixels(1 << 22);
    loader.setMaximumFileSize(1 << 20);
    loader.setProgressiveJpegMegabytes(16);
    loader.setDecodeBufferMegabytes(16);
}

bool isPalette(QImage::Format format)
{
    return format == QImage::Format_Mono || format == QImage::Format_MonoLSB
        || format == QImage::Format_Indexed8;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput input(data, size);
    const QByteArray hint(hints[input.byte() % hints.size()]);
    const QByteArray bytes = input.rest();
    Tarvik::PictureLoader loader;
    setFuzzBounds(loader);
    const QImage image = loader.load(bytes, hint);
    FUZZ_CHECK(image.isNull() == (loader.error() != Tarvik::PictureLoader::NoError));
    FUZZ_CHECK(image.isNull() != loader.errorString().isEmpty());
    if (image.isNull())
        return 0;
    FUZZ_CHECK(qint64(image.width()) * image.height() <= loader.maximumPixels());
    // Qt's decoders may take 32 bits a pixel of the claimed size, however deep they say they decode.
    FUZZ_CHECK(image.sizeInBytes()
               <= std::max<qint64>(qint64(loader.decodeBufferMegabytes()) << 20, 4 * loader.maximumPixels()));
    FUZZ_CHECK(!isPalette(image.format()));
    // Qt decodes only the JPEG pictures libjpeg cannot make grey.
    if (Tarvik::PngReader::canRead(bytes))
        FUZZ_CHECK(image.format() == QImage::Format_Grayscale8);
    FUZZ_CHECK(loader.load(bytes, hint) == image);
    Tarvik::ImageScanner::scan(image);
    return 0;
}
