// The encoders built on outside libraries (QR Code, Data Matrix, PDF417, EAN-13) on
// arbitrary UTF-16 text and bytes, with or without symbol options: they must return a
// null image (with a reason when options were set) or a symbol drawn only in the two
// colours, of the size asked for, never crash or throw; an EAN-13 symbol is 113 x 1.

#include "fuzzinput.h"

#include <Tarvik/Barcode>
#include <Tarvik/SymbolOptions>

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
    // Mostly options the symbology honours, so that the input reaches the libraries;
    // values just past each range as well, and now and then one it does not honour.
    Tarvik::SymbolOptions options;
    if (mode & 0x40) {
        const uint8_t which = input.byte();
        if (type == Tarvik::QRCode || type == Tarvik::PDF417 || (which & 0x80))
            options.setErrorCorrectionLevel(input.below(11) - 1);
        if (type == Tarvik::QRCode || (which & 0x80))
            options.setVersion(input.below(42));
        if (type == Tarvik::DataMatrix) {
            options.setForm(Tarvik::SymbolOptions::SymbolForm(input.below(5)));
            if (which & 1)
                options.setMatrixSize(QSize(input.below(150), input.below(150)));
        }
        if (type == Tarvik::PDF417)
            options.setColumns(input.below(32));
        options.setGs1(which & 2);
        barcode->setOptions(options);
    }
    if (mode & 0x80)
        barcode->setData(input.restAsUtf16());
    else
        barcode->setData(input.rest());

    const QSizeF minimum = barcode->minimumSize();
    const QSizeF preferred = barcode->preferredSize(1.0);
    const QImage image = barcode->toImage(minimum);
    if (image.isNull()) {
        FUZZ_CHECK(minimum.isEmpty());
        const bool empty = barcode->data().isEmpty() && barcode->byteArrayData().isEmpty();
        FUZZ_CHECK(options.isDefault() || empty || !barcode->errorString().isEmpty());
        return 0;
    }
    // A size asked for is the size made: 17 + 4v modules and the quiet zone of 4.
    if (type == Tarvik::QRCode && options.version() != 0)
        FUZZ_CHECK(image.width() == 17 + 4 * options.version() + 8);
    if (type == Tarvik::DataMatrix && !options.matrixSize().isEmpty())
        FUZZ_CHECK(image.size() == options.matrixSize() + QSize(4, 4));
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
