// The Aztec encoder on arbitrary bytes or UTF-16 text. Any result is a square
// symbol of one of the sizes of ISO/IEC 24778 drawn in the two colours, or a null
// image with the warning that the data is too large (or text beyond Latin-1). The
// mode byte's upper four bits repeat the payload up to 64 KiB, far beyond any symbol,
// so that a cost growing faster than the payload shows as a timeout.

#include "fuzzpayload.h"

#include <QColor>
#include <QImage>
#include <QtGlobal>

#include <set>

namespace {

bool warnedTooLarge = false;

void recordMessage(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtWarningMsg && message.startsWith(QStringLiteral("data too large for Aztec code")))
        warnedTooLarge = true;
}

std::set<int> symbolSizes()
{
    std::set<int> sizes;
    for (int layers = 1; layers <= 4; ++layers)
        sizes.insert(11 + 4 * layers);
    for (int layers = 1; layers <= 32; ++layers) {
        // The reference grid adds a line every 16 modules from the centre outwards.
        const int base = 14 + 4 * layers;
        sizes.insert(base + 1 + 2 * ((base / 2 - 1) / 15));
    }
    return sizes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const std::set<int> sizes = symbolSizes();
    static const bool installed = (qInstallMessageHandler(recordMessage), true);
    Q_UNUSED(installed);
    warnedTooLarge = false;

    FuzzInput input(data, size);
    const uint8_t mode = input.byte();
    const QColor foreground = QColor::fromRgb(input.uint16() | uint(input.byte()) << 16);
    const QColor background = QColor::fromRgb(input.uint16() | uint(input.byte()) << 16);
    std::optional<Tarvik::Barcode> barcode = Tarvik::Barcode::create(Tarvik::Aztec);
    FUZZ_CHECK(barcode);
    barcode->setForegroundColor(foreground);
    barcode->setBackgroundColor(background);
    const bool latin1 = setRestAsPayload(*barcode, input, mode & 1, mode >> 4);

    const QImage image = barcode->toImage(barcode->minimumSize());
    if (image.isNull()) {
        const bool empty = barcode->data().isEmpty() && barcode->byteArrayData().isEmpty();
        FUZZ_CHECK(empty || !latin1 || warnedTooLarge);
        FUZZ_CHECK(barcode->minimumSize().isEmpty());
        return 0;
    }
    FUZZ_CHECK(latin1 && !warnedTooLarge);
    FUZZ_CHECK(image.format() == QImage::Format_ARGB32);
    FUZZ_CHECK(image.width() == image.height());
    FUZZ_CHECK(sizes.count(image.width()) == 1);
    // The bullseye's centre module is dark.
    FUZZ_CHECK(image.pixel(image.width() / 2, image.height() / 2) == foreground.rgb());
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            FUZZ_CHECK(pixel == foreground.rgb() || pixel == background.rgb());
        }
    }
    return 0;
}
