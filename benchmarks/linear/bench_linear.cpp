// Encoding and painting linear symbols at one pixel per module, against the ZXing
// writer and zint producing the same symbology for the same payload. Each run ends
// with a one-pixel-high QImage with ten-module quiet zones.

#include "code128barcode_p.h"
#include "code93barcode_p.h"

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>
#include <zint.h>

#include <benchmark/benchmark.h>

#include <QImage>
#include <QString>

#include <array>
#include <memory>

namespace {

// Added on both sides by imageFromRow(), since the ZXing writer is told to use no margin and
// zint's module rows are read without one.
constexpr int quietZone = 10;

struct Symbology
{
    const char *name;
    Tarvik::BarcodeType type;
    ZXing::BarcodeFormat zxingFormat;
    int zintSymbology;
};

constexpr std::array symbologies{
    Symbology{"code128", Tarvik::Code128, ZXing::BarcodeFormat::Code128, BARCODE_CODE128},
    Symbology{"code93", Tarvik::Code93, ZXing::BarcodeFormat::Code93, BARCODE_CODE93},
};

struct Payload
{
    const char *name;
    const char *text;
};

constexpr std::array payloads{
    Payload{"short", "Tarvik-42"},
    Payload{"40 chars", "Tarvik linear payload, order #1234567890"},
};

// Code 128 is the fallback for any type other than Code 93, so a new entry in the symbologies
// table also needs a branch here.
std::unique_ptr<Tarvik::AbstractBarcodePrivate> makeEncoder(Tarvik::BarcodeType type)
{
    if (type == Tarvik::Code93)
        return std::make_unique<Tarvik::Code93Barcode>();
    return std::make_unique<Tarvik::Code128Barcode>();
}

void tarvik(benchmark::State &state, Symbology symbology, Payload payload)
{
    const std::unique_ptr<Tarvik::AbstractBarcodePrivate> encoder = makeEncoder(symbology.type);
    // The text is stored directly in the encoder, once and outside the timing; each round then
    // costs one paintImage().
    encoder->m_data = QString::fromLatin1(payload.text);
    for (auto _ : state) {
        QImage image = encoder->paintImage();
        benchmark::DoNotOptimize(image.constBits());
    }
}

// The isBar parameter makes this a template, so each caller's lambda can be inlined into the pixel
// loop. A row of 90 modules gives an image 110 pixels wide.
QImage imageFromRow(int width, const QRgb bar, const QRgb space, auto isBar)
{
    QImage image(width + 2 * quietZone, 1, QImage::Format_ARGB32);
    // Filling first paints both quiet zones and all spaces, which leaves only the bars for the
    // loop.
    image.fill(space);
    // Points past the left quiet zone, so module 0 lands in column 10.
    auto *pixel = reinterpret_cast<QRgb *>(image.scanLine(0)) + quietZone;
    for (int x = 0; x < width; ++x) {
        if (isBar(x))
            pixel[x] = bar;
    }
    return image;
}

void zxing(benchmark::State &state, Symbology symbology, Payload payload)
{
    const QString text = QString::fromLatin1(payload.text);
    for (auto _ : state) {
        // Building the writer and widening the text are part of the timed work. A width of 0 keeps
        // one cell per module, and the height of 1 gives the single row read below.
        const ZXing::BitMatrix matrix =
            ZXing::MultiFormatWriter(symbology.zxingFormat).setMargin(0).encode(text.toStdWString(), 0, 1);
        QImage image = imageFromRow(matrix.width(), qRgb(0, 0, 0), qRgb(255, 255, 255),
                                    [&matrix](int x) { return matrix.get(x, 0); });
        benchmark::DoNotOptimize(image.constBits());
    }
}

void zint(benchmark::State &state, Symbology symbology, Payload payload)
{
    const QByteArray text(payload.text);
    for (auto _ : state) {
        // The symbol is created and deleted in every round, so its allocation is timed too.
        zint_symbol *symbol = ZBarcode_Create();
        symbol->symbology = symbology.zintSymbology;
        if (ZBarcode_Encode(symbol, reinterpret_cast<const unsigned char *>(text.constData()), int(text.size()))
            >= ZINT_ERROR) {
            // The message lives inside the symbol and has to be handed over before the deletion.
            // SkipWithError() does not leave the loop by itself, hence the break.
            state.SkipWithError(symbol->errtxt);
            ZBarcode_Delete(symbol);
            break;
        }
        // zint packs the modules of a row eight to a byte, least significant bit first.
        const unsigned char *row = symbol->encoded_data[0];
        // The row points into the symbol, so the image must be finished before ZBarcode_Delete().
        // Module 13 is bit 5 of byte 1.
        QImage image = imageFromRow(symbol->width, qRgb(0, 0, 0), qRgb(255, 255, 255),
                                    [row](int x) { return (row[x / 8] >> (x % 8)) & 1; });
        benchmark::DoNotOptimize(image.constBits());
        ZBarcode_Delete(symbol);
    }
}

} // namespace

int main(int argc, char **argv)
{
    for (const Symbology &symbology : symbologies) {
        for (const Payload &payload : payloads) {
            // Gives names such as "code93/short/zint", so the three contenders for one symbology
            // and payload are listed together.
            const std::string prefix = std::string(symbology.name) + "/" + payload.name + "/";
            benchmark::RegisterBenchmark((prefix + "tarvik").c_str(), tarvik, symbology, payload)->UseRealTime();
            benchmark::RegisterBenchmark((prefix + "zxing").c_str(), zxing, symbology, payload)->UseRealTime();
            benchmark::RegisterBenchmark((prefix + "zint").c_str(), zint, symbology, payload)->UseRealTime();
        }
    }
    // Takes the benchmark library's own flags out of argv; whatever remains is rejected by the
    // next check.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
