// The encoders built on outside libraries (QR Code, Data Matrix, PDF417, EAN-13) on
// arbitrary UTF-16 text and bytes: they must return a null image or a symbol drawn
// only in the two colours, never crash or throw; an EAN-13 symbol is 113 x 1.

#include "fuzzinput.h"

#include <Tarvik/Barcode>

#include <QColor>
#include <QImage>

#include <array>

namespace {

constexpr std::array types {Tarvik::QRCode, Tarvik::DataMatrix, Tarvik::PDF417, Tarvik::EAN13};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput input(data, size);
    const uint8_t mode = input.byte();
    const Tarvik::BarcodeType type = types[mode % types.size()];
    std::optional<Tarvik::Barcode> barcode = Tarvik::Barcode::create(type);
    FUZZ_CHECK(barcode);
    const QColor foreground(0x20, 0x30, 0x40);
    const QColor background(0xf0, 0xe0, 0xd0);
    barcode->setForegroundColor(foreground);
    barcode->setBackgroundColor(background);
    if (mode & 0x80)
        barcode->setData(input.restAsUtf16());
    else
        barcode->setData(input.rest());

    const QSizeF minimum = barcode->minimumSize();
    const QSizeF preferred = barcode->preferredSize(1.0);
    const QImage image = barcode->toImage(minimum);
    if (image.isNull()) {
        FUZZ_CHECK(minimum.isEmpty());
        return 0;
    }
    FUZZ_CHECK(QSizeF(image.size()) == minimum);
    FUZZ_CHECK(preferred.width() >= minimum.width() && preferred.height() >= minimum.height());
    // 95 modules between quiet zones of 11 and 7.
    if (type == Tarvik::EAN13)
        FUZZ_CHECK(image.size() == QSize(113, 1));
    if (type == Tarvik::QRCode)
        FUZZ_CHECK(image.width() == image.height());
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            FUZZ_CHECK(pixel == foreground.rgba() || pixel == background.rgba());
        }
    }
    return 0;
}
