// One of the library's own linear encoders (chosen at build time through
// FUZZ_BARCODE_TYPE) on arbitrary bytes or UTF-16 text, in arbitrary colours. There
// must be a symbol exactly when the symbology can hold every character of the
// payload, and any symbol must be one pixel high, start and end with a quiet zone of
// ten background pixels around a bar at each end, and hold nothing but bar and
// background pixels. The mode byte's upper four bits repeat the payload up to 64 KiB,
// so that a cost growing faster than the payload shows as a timeout.

#include "fuzzpayload.h"

#include <QColor>
#include <QImage>

#include <algorithm>

namespace {

constexpr int quietZone = 10;

// Code 39 holds 43 characters, lower case folded to upper case; Code 93 and
// Code 128 hold the bytes below 128.
bool canHold(uchar byte)
{
    if constexpr (Tarvik::FUZZ_BARCODE_TYPE == Tarvik::Code39)
        return QStringView(u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%").contains(QChar(byte).toUpper());
    else
        return byte < 128;
}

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
    const bool latin1 = setRestAsPayload(*barcode, input, mode & 1, mode >> 4);
    const QByteArray bytes = mode & 1 ? barcode->data().toLatin1() : barcode->byteArrayData();
    // Text beyond Latin-1 cannot be written as these encoders' bytes.
    const bool holdable = latin1 && !bytes.isEmpty()
        && std::all_of(bytes.cbegin(), bytes.cend(), [](char byte) { return canHold(uchar(byte)); });

    const QSizeF minimum = barcode->minimumSize();
    const QImage image = barcode->toImage(minimum);
    FUZZ_CHECK(image.isNull() != holdable);
    if (image.isNull()) {
        FUZZ_CHECK(minimum.isEmpty());
        return 0;
    }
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
