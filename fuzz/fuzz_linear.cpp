// One of the library's own linear encoders (chosen at build time through
// FUZZ_BARCODE_TYPE) on arbitrary bytes or UTF-16 text, in arbitrary colours. Any
// symbol must be one pixel high, start and end with a quiet zone of ten background
// pixels around a bar at each end, and hold nothing but bar and background pixels.

#include "fuzzpayload.h"

#include <QColor>
#include <QImage>

namespace {

constexpr int quietZone = 10;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput input(data, size);
    const uint8_t mode = input.byte();
    const QColor foreground = QColor::fromRgba(input.uint16() | uint(input.uint16()) << 16);
    const QColor background = QColor::fromRgba(input.uint16() | uint(input.uint16()) << 16);

    std::optional<Tarvik::Barcode> barcode = Tarvik::Barcode::create(Tarvik::FUZZ_BARCODE_TYPE);
    FUZZ_CHECK(barcode);
    barcode->setForegroundColor(foreground);
    barcode->setBackgroundColor(background);
    const bool latin1 = setRestAsPayload(*barcode, input, mode & 1);

    const QSizeF minimum = barcode->minimumSize();
    const QImage image = barcode->toImage(minimum);
    if (image.isNull()) {
        FUZZ_CHECK(minimum.isEmpty());
        return 0;
    }
    // Text beyond Latin-1 cannot be written as these encoders' bytes.
    FUZZ_CHECK(latin1);
    FUZZ_CHECK(image.height() == 1);
    FUZZ_CHECK(image.width() > 2 * quietZone + 2);
    FUZZ_CHECK(minimum == QSizeF(image.size()));

    const QRgb bar = foreground.rgba();
    const QRgb space = background.rgba();
    const auto isBar = [bar](QRgb pixel) {
        return qRgb(qRed(pixel), qGreen(pixel), qBlue(pixel)) == qRgb(qRed(bar), qGreen(bar), qBlue(bar));
    };
    const auto *pixels = reinterpret_cast<const QRgb *>(image.constScanLine(0));
    const int width = image.width();
    for (int x = 0; x < quietZone; ++x) {
        FUZZ_CHECK(pixels[x] == space);
        FUZZ_CHECK(pixels[width - 1 - x] == space);
    }
    FUZZ_CHECK(isBar(pixels[quietZone]));
    FUZZ_CHECK(isBar(pixels[width - 1 - quietZone]));
    for (int x = 0; x < width; ++x)
        FUZZ_CHECK(pixels[x] == space || isBar(pixels[x]));

    // An enlargement keeps the quiet zones in proportion.
    const uint8_t factor = 1 + mode % 4;
    const QImage large = barcode->toImage(QSizeF(width * factor, factor));
    FUZZ_CHECK(large.width() == width * factor && large.height() == factor);
    FUZZ_CHECK(large.pixel(quietZone * factor - 1, factor - 1) == space);
    return 0;
}
