// ImageScanner::scan side by side with ZXing::ReadBarcode given the same pixels and
// the same options. For formats the scanner passes through, the two should cost the
// same; for the others the scanner adds one conversion to 8-bit grey, measured on its
// own in the Conversion rows. DirectConverting converts and reads in each iteration as
// the scanner does: freeing and allocating a fresh picture-sized grey buffer each time
// costs more than the conversion alone, since glibc hands such blocks back to the
// system and the next read faults its pages in again. The machine's load shows in
// single runs; compare medians of interleaved repetitions:
//   bench_imagescanner --benchmark_repetitions=10 --benchmark_enable_random_interleaving=true
//
// Thorough and ScanAll time the thorough mode and the search for every symbol on the
// same pictures, which the first read finds: the thorough mode must cost what the
// single read does. The Empty rows scan a full-HD colour picture without a symbol,
// where the DataBar pass follows the first one: Scanner converts to grey once for
// both, TwoColourPasses replays the reads as the scanner made them before, each pass
// on the colour pixels (so the reader converts them twice); Thorough and ScanAll show
// what the retries and the search cost there.

#include <Tarvik/Barcode>
#include <Tarvik/ImageScanner>

#include "zxingpeer.h"

#include <QPainter>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

QImage symbol()
{
    std::optional<Tarvik::Barcode> barcode = Tarvik::Barcode::create(Tarvik::QRCode);
    barcode->setData(QStringLiteral("https://example.org/tarvik?ref=benchmark"));
    return barcode->toImage(barcode->preferredSize(1.0)).convertToFormat(QImage::Format_ARGB32);
}

// A full-HD frame: a lit, slightly noisy scene with the symbol printed on a card.
QImage picture()
{
    QImage frame(1920, 1080, QImage::Format_ARGB32);
    QRandomGenerator random(42);
    for (int y = 0; y < frame.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(frame.scanLine(y));
        for (int x = 0; x < frame.width(); ++x) {
            const int shade = 90 + (x + y) * 100 / 3000 + int(random.bounded(24));
            line[x] = qRgb(shade, shade + 10, shade - 20);
        }
    }
    const QImage card = symbol();
    QPainter painter(&frame);
    painter.fillRect(QRect(760, 340, 400, 400), QColor(235, 235, 230));
    painter.drawImage(QRect(800, 380, 320, 320), card);
    return frame;
}

// How the reader takes each format's pixels when called directly.
ZXing::ImageFormat readerFormat(QImage::Format format)
{
    return format == QImage::Format_ARGB32 ? BenchmarkSupport::readerBGRX : ZXing::ImageFormat::Lum;
}

// A scan delivers the content, so the peer takes it from the reader's result too.
void takeContent(const BenchmarkSupport::ReaderResult &result)
{
    benchmark::DoNotOptimize(result.contentType());
    benchmark::DoNotOptimize(result.text());
}

Tarvik::ScanOptions thoroughOptions()
{
    Tarvik::ScanOptions options;
    options.setThorough(true);
    return options;
}

void scanner(benchmark::State &state, const QImage &image)
{
    for (auto _ : state) {
        const Tarvik::ScanResult result = Tarvik::ImageScanner::scan(image);
        if (!result.hasContent())
            state.SkipWithError("no symbol found");
        benchmark::DoNotOptimize(result);
    }
}

void thorough(benchmark::State &state, const QImage &image)
{
    const Tarvik::ScanOptions options = thoroughOptions();
    for (auto _ : state) {
        const Tarvik::ScanResult result
            = Tarvik::ImageScanner::scan(image, Tarvik::Format::NoFormat, options);
        if (!result.hasContent())
            state.SkipWithError("no symbol found");
        benchmark::DoNotOptimize(result);
    }
}

void scanAll(benchmark::State &state, const QImage &image)
{
    for (auto _ : state) {
        const QList<Tarvik::ScanResult> results = Tarvik::ImageScanner::scanAll(image);
        if (results.size() != 1)
            state.SkipWithError("not exactly the one symbol found");
        benchmark::DoNotOptimize(results);
    }
}

// Nothing to find: each call runs every pass it has.
void emptyScan(benchmark::State &state, const QImage &image, const Tarvik::ScanOptions &options, bool all)
{
    for (auto _ : state) {
        if (all) {
            if (!Tarvik::ImageScanner::scanAll(image, Tarvik::Format::NoFormat, options).isEmpty())
                state.SkipWithError("found a symbol");
        } else if (Tarvik::ImageScanner::scan(image, Tarvik::Format::NoFormat, options).hasContent()) {
            state.SkipWithError("found a symbol");
        }
    }
}

// The single read as the scanner made it with one reader call per pass on the colour
// pixels: every format but DataBar, then DataBar alone from one line.
void twoColourPasses(benchmark::State &state, const QImage &image)
{
    const ZXing::ImageView view(image.constBits(), image.width(), image.height(),
                                BenchmarkSupport::readerBGRX, int(image.bytesPerLine()));
    const auto [others, dataBar] = BenchmarkSupport::dataBarApart();
    const BenchmarkSupport::ReaderOptions first = BenchmarkSupport::ReaderOptions().setFormats(others);
    const BenchmarkSupport::ReaderOptions second
        = BenchmarkSupport::ReaderOptions().setFormats(dataBar).setMinLineCount(1);
    for (auto _ : state) {
        BenchmarkSupport::ReaderResult result = ZXing::ReadBarcode(view, first);
        if (!result.isValid())
            result = ZXing::ReadBarcode(view, second);
        if (result.isValid())
            state.SkipWithError("found a symbol");
        benchmark::DoNotOptimize(result);
    }
}

// The reader on pixels it can take: the image itself, or for Indexed8 its grey copy
// made beforehand, outside the timing.
void direct(benchmark::State &state, const QImage &image)
{
    const QImage pixels = image.format() == QImage::Format_Indexed8
        ? image.convertToFormat(QImage::Format_Grayscale8)
        : image;
    const ZXing::ImageView view(pixels.constBits(), pixels.width(), pixels.height(),
                                readerFormat(pixels.format()), int(pixels.bytesPerLine()));
    const BenchmarkSupport::ReaderOptions hints = BenchmarkSupport::everyFormat();
    for (auto _ : state) {
        const BenchmarkSupport::ReaderResult result = ZXing::ReadBarcode(view, hints);
        if (!result.isValid())
            state.SkipWithError("no symbol found");
        takeContent(result);
    }
}

// What a caller of the reader would write for such a format: convert, then read.
void convertThenRead(benchmark::State &state, const QImage &image)
{
    const BenchmarkSupport::ReaderOptions hints = BenchmarkSupport::everyFormat();
    for (auto _ : state) {
        const QImage pixels = image.convertToFormat(QImage::Format_Grayscale8);
        const ZXing::ImageView view(pixels.constBits(), pixels.width(), pixels.height(),
                                    ZXing::ImageFormat::Lum, int(pixels.bytesPerLine()));
        takeContent(ZXing::ReadBarcode(view, hints));
    }
}

void conversion(benchmark::State &state, const QImage &image)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(image.convertToFormat(QImage::Format_Grayscale8));
}

} // namespace

int main(int argc, char **argv)
{
    const struct
    {
        const char *name;
        QImage image;
    } pictures[] {{"symbol", symbol()}, {"1920x1080", picture()}};
    const struct
    {
        const char *name;
        QImage::Format format;
    } formats[] {{"ARGB32", QImage::Format_ARGB32},
                 {"Grayscale8", QImage::Format_Grayscale8},
                 {"Indexed8", QImage::Format_Indexed8}};

    for (const auto &picture : pictures) {
        for (const auto &format : formats) {
            const QImage image = picture.image.convertToFormat(format.format);
            const std::string suffix = std::string("/") + format.name + "/" + picture.name;
            benchmark::RegisterBenchmark(("Direct" + suffix).c_str(), direct, image)->UseRealTime();
            benchmark::RegisterBenchmark(("Scanner" + suffix).c_str(), scanner, image)->UseRealTime();
            benchmark::RegisterBenchmark(("Thorough" + suffix).c_str(), thorough, image)->UseRealTime();
            benchmark::RegisterBenchmark(("ScanAll" + suffix).c_str(), scanAll, image)->UseRealTime();
            if (format.format == QImage::Format_Indexed8) {
                benchmark::RegisterBenchmark(("Conversion" + suffix).c_str(), conversion, image)
                    ->UseRealTime();
                benchmark::RegisterBenchmark(("DirectConverting" + suffix).c_str(), convertThenRead, image)
                    ->UseRealTime();
            }
        }
    }

    QImage empty(1920, 1080, QImage::Format_ARGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < empty.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(empty.scanLine(y));
        for (int x = 0; x < empty.width(); ++x) {
            const int shade = 120 + (x + y) * 80 / 3000 + int(random.bounded(16));
            line[x] = qRgb(shade, shade + 5, shade - 10);
        }
    }
    benchmark::RegisterBenchmark("Empty/ARGB32/1920x1080/Scanner", emptyScan, empty, Tarvik::ScanOptions(),
                                 false)
        ->UseRealTime();
    benchmark::RegisterBenchmark("Empty/ARGB32/1920x1080/TwoColourPasses", twoColourPasses, empty)
        ->UseRealTime();
    benchmark::RegisterBenchmark("Empty/ARGB32/1920x1080/Thorough", emptyScan, empty, thoroughOptions(),
                                 false)
        ->UseRealTime();
    benchmark::RegisterBenchmark("Empty/ARGB32/1920x1080/ScanAll", emptyScan, empty, Tarvik::ScanOptions(),
                                 true)
        ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return EXIT_SUCCESS;
}
