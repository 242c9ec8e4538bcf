// Print output beside the image path: each symbology drawn at its preferred size
// with toImage, with paint into a QImage of that size, and with paint into an SVG
// file; zint's SVG file of the same payload beside ours, timed and measured in
// bytes (counter "bytes"). Payloads are about 100 bytes, 13 digits for EAN-13.
//
// Names: print/<symbology>/<contender>.

#include "payloads.h"

#include <Tarvik/Barcode>

#include <zint.h>

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <string>

namespace {

using BenchmarkSupport::Alphabet;

// One row pairs our barcode type with zint's number for the same symbology, and gives the alphabet
// and length from which both contenders draw their payload.
struct Symbology
{
    const char *name;
    Tarvik::BarcodeType type;
    int zintSymbology;
    Alphabet alphabet;
    int size;
};

// zint's EANX serves several EAN lengths and goes by the number of digits, so the row needs all
// 13, check digit included, to get an EAN-13.
const Symbology symbologies[] = {
    {"QRCode", Tarvik::QRCode, BARCODE_QRCODE, Alphabet::Text, 100},
    {"DataMatrix", Tarvik::DataMatrix, BARCODE_DATAMATRIX, Alphabet::Text, 100},
    {"Aztec", Tarvik::Aztec, BARCODE_AZTEC, Alphabet::Text, 100},
    {"PDF417", Tarvik::PDF417, BARCODE_PDF417, Alphabet::Text, 100},
    {"Code39", Tarvik::Code39, BARCODE_CODE39, Alphabet::Code39, 20},
    {"Code93", Tarvik::Code93, BARCODE_CODE93, Alphabet::Code39, 20},
    {"Code128", Tarvik::Code128, BARCODE_CODE128, Alphabet::Text, 20},
    {"EAN13", Tarvik::EAN13, BARCODE_EANX, Alphabet::Digits, 13},
};

// Created on the first call and shared by both SVG contenders; the directory and its files are
// removed when the static is destroyed at exit.
QTemporaryDir &outputDir()
{
    static QTemporaryDir dir;
    return dir;
}

Tarvik::Barcode makeBarcode(const Symbology &symbology)
{
    // The optional is dereferenced at once, so a row may only name a type that create() supports.
    Tarvik::Barcode barcode = *Tarvik::Barcode::create(symbology.type);
    barcode.setData(QString::fromLatin1(BenchmarkSupport::payload(symbology.alphabet, symbology.size)));
    return barcode;
}

// Data and size are set once before the loop, so the iterations repeat the drawing of an unchanged
// barcode and leave setData() out of the time.
void toImage(benchmark::State &state, const Symbology &symbology)
{
    Tarvik::Barcode barcode = makeBarcode(symbology);
    const QSizeF size = barcode.preferredSize(1.0);
    for (auto _ : state)
        benchmark::DoNotOptimize(barcode.toImage(size));
}

void paintImage(benchmark::State &state, const Symbology &symbology)
{
    Tarvik::Barcode barcode = makeBarcode(symbology);
    const QSizeF size = barcode.preferredSize(1.0);
    for (auto _ : state) {
        // Made anew in each iteration, so its allocation counts; toSize() rounds to whole pixels,
        // while paint() gets the fractional size.
        QImage image(size.toSize(), QImage::Format_ARGB32);
        QPainter painter(&image);
        barcode.paint(&painter, QRectF(QPointF(0, 0), size));
        painter.end();
        benchmark::DoNotOptimize(image);
    }
}

void paintSvg(benchmark::State &state, const Symbology &symbology)
{
    Tarvik::Barcode barcode = makeBarcode(symbology);
    const QSizeF size = barcode.preferredSize(1.0);
    // Each iteration overwrites this file; zintSvg() adds "-zint" to the name, so QRCode.svg and
    // QRCode-zint.svg stay apart.
    const QString path = outputDir().filePath(QStringLiteral("%1.svg").arg(QLatin1String(symbology.name)));
    for (auto _ : state) {
        QSvgGenerator generator;
        generator.setFileName(path);
        generator.setSize(size.toSize());
        generator.setViewBox(QRectF(QPointF(0, 0), size));
        // Declared after the generator and so destroyed before it: that ends the painting and
        // completes the file within the timed iteration.
        QPainter painter(&generator);
        barcode.paint(&painter, QRectF(QPointF(0, 0), size));
    }
    // Measures the file that the last iteration left.
    state.counters["bytes"] = double(QFile(path).size());
}

// zint at its own defaults for SVG, quiet zones included and without text, as ours.
void zintSvg(benchmark::State &state, const Symbology &symbology)
{
    const QByteArray data = BenchmarkSupport::payload(symbology.alphabet, symbology.size);
    const QByteArray path = outputDir()
                                .filePath(QStringLiteral("%1-zint.svg").arg(QLatin1String(symbology.name)))
                                .toLocal8Bit();
    for (auto _ : state) {
        zint_symbol *symbol = ZBarcode_Create();
        symbol->symbology = symbology.zintSymbology;
        symbol->input_mode = DATA_MODE;
        symbol->show_hrt = 0;
        symbol->output_options |= BARCODE_QUIET_ZONES;
        // outfile is a fixed array inside the symbol: qstrncpy cuts a longer path and still
        // terminates it. zint picks the output format from the suffix, here .svg.
        qstrncpy(symbol->outfile, path.constData(), sizeof(symbol->outfile));
        const int status = ZBarcode_Encode_and_Print(
            symbol, reinterpret_cast<const unsigned char *>(data.constData()), int(data.size()), 0);
        // Deleted before the status is looked at, so the early return below leaks no symbol.
        ZBarcode_Delete(symbol);
        // zint's warnings lie below ZINT_ERROR and still produce a file, so only real errors end
        // the row.
        if (status >= ZINT_ERROR) {
            state.SkipWithError("zint refuses the payload");
            return;
        }
    }
    state.counters["bytes"] = double(QFile(QString::fromLocal8Bit(path)).size());
}

} // namespace

int main(int argc, char **argv)
{
    // Text and SVG painting need the font database of a GUI application.
    QGuiApplication application(argc, argv);
    for (const Symbology &symbology : symbologies) {
        const std::string prefix = std::string("print/") + symbology.name + '/';
        // Wall-clock time also covers waiting for the file system, which CPU time would miss in
        // the SVG rows.
        benchmark::RegisterBenchmark((prefix + "toImage").c_str(), toImage, symbology)->UseRealTime();
        benchmark::RegisterBenchmark((prefix + "paintImage").c_str(), paintImage, symbology)->UseRealTime();
        benchmark::RegisterBenchmark((prefix + "paintSvg").c_str(), paintSvg, symbology)->UseRealTime();
        benchmark::RegisterBenchmark((prefix + "zintSvg").c_str(), zintSvg, symbology)->UseRealTime();
    }
    benchmark::Initialize(&argc, argv);
    // QGuiApplication and Initialize() have already taken their own options out of argv, so
    // anything left is unknown and ends the run.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
