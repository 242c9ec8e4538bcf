// Aztec encode and paint at one pixel per module, side by side with the ZXing writer
// and zint, for payloads of about 10, 100 and 1000 bytes.

#include <Tarvik/Barcode>

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>
#include <ZXing/ReadBarcode.h>

#include <zint.h>

#include <QByteArray>
#include <QImage>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

// Mixed text as a label or a record would carry it: letters of both cases, digits,
// punctuation, spaces and line breaks.
QByteArray payload(int size)
{
    static const char *const lines[] = {
        "Invoice 2024-0117: 3 x Widget @ $9.99, shipped to 221B Baker Street.\r\n",
        "Batch K7/42 (LOT 0815) best before 31.12.2026; keep below 25 C!\n",
        "https://example.org/track?id=48151623&ref=tarvik#status\n",
    };
    QByteArray bytes;
    // Whole lines are added in rotation until the size is reached, and the overshoot is cut off
    // afterwards. For 100 bytes that is the 70-byte first line and 30 bytes of the second.
    for (int i = 0; bytes.size() < size; ++i)
        bytes += lines[i % 3];
    bytes.truncate(size);
    return bytes;
}

QImage imageFromZXing(const ZXing::BitMatrix &matrix)
{
    QImage image(matrix.width(), matrix.height(), QImage::Format_RGB32);
    for (int y = 0; y < matrix.height(); ++y) {
        auto *pixel = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < matrix.width(); ++x)
            pixel[x] = matrix.get(x, y) ? 0xFF000000 : 0xFFFFFFFF;
    }
    return image;
}

// zint keeps its modules as bit rows, least significant bit first.
QImage imageFromZint(const zint_symbol &symbol)
{
    QImage image(symbol.width, symbol.rows, QImage::Format_RGB32);
    for (int y = 0; y < symbol.rows; ++y) {
        auto *pixel = reinterpret_cast<QRgb *>(image.scanLine(y));
        // Eight modules share a byte: x = 10 reads byte 1 (10 >> 3), bit 2 (10 & 7).
        for (int x = 0; x < symbol.width; ++x)
            pixel[x] = (symbol.encoded_data[y][x >> 3] >> (x & 7)) & 1 ? 0xFF000000 : 0xFFFFFFFF;
    }
    return image;
}

QImage tarvikImage(Tarvik::Barcode &barcode, const QByteArray &data)
{
    // The data has to be set first, since the minimum size depends on the symbol it yields. Only
    // the untimed paths come through here; the timed loop stops at minimumSize().
    barcode.setData(data);
    return barcode.toImage(barcode.minimumSize());
}

QImage zxingImage(const ZXing::MultiFormatWriter &writer, const std::wstring &text)
{
    // Asking for 0 x 0 leaves the matrix at its natural size, one cell per module, because the
    // writer enlarges only to reach a larger requested size.
    return imageFromZXing(writer.encode(text, 0, 0));
}

QImage zintImage(zint_symbol *symbol, const QByteArray &data)
{
    // The caller reuses one symbol for many encodings, so the previous result is cleared first.
    // The symbology and input mode set in makeZint() survive this.
    ZBarcode_Clear(symbol);
    // Return codes below 5 still count as a usable symbol. From 5 upwards the result is a null
    // image, which readsBack() turns into a blank 60 x 60 canvas and so reports as unreadable.
    if (ZBarcode_Encode(symbol, reinterpret_cast<const unsigned char *>(data.constData()), int(data.size()))
        >= 5)
        return {};
    return imageFromZint(*symbol);
}

std::wstring latin1Text(const QByteArray &data)
{
    // One wide character per payload byte, which holds because the payload lines are plain ASCII.
    return std::wstring(data.cbegin(), data.cend());
}

ZXing::MultiFormatWriter makeWriter()
{
    ZXing::MultiFormatWriter writer(ZXing::BarcodeFormat::Aztec);
    // Without a margin the matrix width is the symbol's own module count, which is what
    // reportSymbol() publishes.
    writer.setEncoding(ZXing::CharacterSet::ISO8859_1).setMargin(0);
    return writer;
}

// The caller owns the symbol and must release it with ZBarcode_Delete().
zint_symbol *makeZint()
{
    zint_symbol *symbol = ZBarcode_Create();
    symbol->symbology = BARCODE_AZTEC;
    // Bytes are taken as they are, not interpreted as UTF-8.
    symbol->input_mode = DATA_MODE;
    return symbol;
}

void reportSymbol(benchmark::State &state, const QImage &image)
{
    // The width counts modules only because the images passed in have one pixel per module.
    state.counters["modules"] = image.width();
    // Must run after the timing loop, when the iteration count is final: 1000 iterations of 100
    // bytes report 100000 bytes.
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}

// setData drops the cached symbol and minimumSize paints it again at one pixel per
// module; toImage would only add the copy that enlarges it.
void tarvik(benchmark::State &state)
{
    const QByteArray data = payload(int(state.range(0)));
    std::optional<Tarvik::Barcode> barcode = Tarvik::Barcode::create(Tarvik::Aztec);
    for (auto _ : state) {
        barcode->setData(data);
        benchmark::DoNotOptimize(barcode->minimumSize());
    }
    reportSymbol(state, tarvikImage(*barcode, data));
}

void zxingWriter(benchmark::State &state)
{
    // Text and writer are prepared once, so the loop times encoding and the conversion to a
    // QImage, not the widening of the payload.
    const std::wstring text = latin1Text(payload(int(state.range(0))));
    const ZXing::MultiFormatWriter writer = makeWriter();
    QImage image;
    for (auto _ : state) {
        image = zxingImage(writer, text);
        benchmark::DoNotOptimize(image.constBits());
    }
    reportSymbol(state, image);
}

void zint(benchmark::State &state)
{
    const QByteArray data = payload(int(state.range(0)));
    zint_symbol *symbol = makeZint();
    // Declared outside the loop so that the last symbol is still there for reportSymbol().
    QImage image;
    for (auto _ : state) {
        image = zintImage(symbol, data);
        benchmark::DoNotOptimize(image.constBits());
    }
    // The image holds its own pixels, so it outlives the zint symbol.
    ZBarcode_Delete(symbol);
    reportSymbol(state, image);
}

BENCHMARK(tarvik)->Arg(10)->Arg(100)->Arg(1000)->UseRealTime();
BENCHMARK(zint)->Arg(10)->Arg(100)->Arg(1000)->UseRealTime();
BENCHMARK(zxingWriter)->Arg(10)->Arg(100)->Arg(1000)->UseRealTime();

// Every contender must produce a symbol that reads back, or its timing means nothing.
bool readsBack(const char *name, const QImage &symbol, const QByteArray &data)
{
    // Each module becomes 3 x 3 pixels inside a white border of 30 pixels, so a symbol 19 modules
    // wide gives a canvas of 19 * 3 + 60 = 117. Canvas column 37 then shows module (37 - 30) / 3 =
    // 2.
    QImage canvas(symbol.width() * 3 + 60, symbol.height() * 3 + 60, QImage::Format_Grayscale8);
    canvas.fill(255);
    const QImage grey = symbol.convertToFormat(QImage::Format_Grayscale8);
    for (int y = 0; y < canvas.height() - 60; ++y) {
        for (int x = 0; x < canvas.width() - 60; ++x)
            canvas.scanLine(y + 30)[x + 30] = grey.constScanLine(y / 3)[x / 3];
    }
    // The view only refers to the canvas, which must stay alive while it is read. The stride is
    // passed because QImage pads rows to four bytes: 117 grey pixels occupy 120.
    const ZXing::ImageView view(canvas.constBits(), canvas.width(), canvas.height(), ZXing::ImageFormat::Lum,
                                int(canvas.bytesPerLine()));
    const ZXing::Result result
        = ZXing::ReadBarcode(view, ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::Aztec));
    const ZXing::ByteArray &bytes = result.bytes();
    // Bytes after the payload are tolerated; a missing or changed payload byte is not.
    const bool ok = result.isValid()
        && QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size())).startsWith(data);
    if (!ok)
        std::fprintf(stderr, "%s: the %d-byte symbol does not read back\n", name, int(data.size()));
    return ok;
}

bool contendersRead()
{
    bool ok = true;
    std::optional<Tarvik::Barcode> barcode = Tarvik::Barcode::create(Tarvik::Aztec);
    const ZXing::MultiFormatWriter writer = makeWriter();
    zint_symbol *symbol = makeZint();
    for (int size : {10, 100, 1000}) {
        const QByteArray data = payload(size);
        // Using &= instead of && runs every check even after a failure, so each unreadable symbol
        // gets its own message.
        ok &= readsBack("tarvik", tarvikImage(*barcode, data), data);
        ok &= readsBack("zint", zintImage(symbol, data), data);
        ok &= readsBack("zxing writer", zxingImage(writer, latin1Text(data)), data);
    }
    ZBarcode_Delete(symbol);
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    // This comes before any benchmark runs, so one unreadable symbol ends the program with status
    // 1 and no timings.
    if (!contendersRead())
        return 1;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
