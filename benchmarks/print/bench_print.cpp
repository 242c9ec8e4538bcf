// Print output beside the image path: each symbology drawn at its preferred size
// with toImage, with paint into a QImage of that size, and with paint through
// QSvgGenerator into a buffer in memory; then SVG documents written into memory by
// VectorWriter and by zint, of the same payload, encoding included, timed and
// measured in bytes (counter "bytes"). The file system is timed apart: saveSvg
// rewrites a file in the build directory with VectorWriter's document, made
// beforehand. Payloads are about 100 bytes, 20 for the linear symbologies, 13 digits
// for EAN-13.
//
// Names: print/<symbology>/<contender>.

#include "payloads.h"

#include <Tarvik/Barcode>
#include <Tarvik/VectorWriter>

#include <zint.h>

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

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

QTemporaryDir &outputDir()
{
    static QTemporaryDir dir(QStringLiteral(BENCH_WORK_DIR "/bench-print-XXXXXX"));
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
    QByteArray document;
    for (auto _ : state) {
        document.clear();
        QBuffer buffer(&document);
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        generator.setSize(size.toSize());
        generator.setViewBox(QRectF(QPointF(0, 0), size));
        QPainter painter(&generator);
        barcode.paint(&painter, QRectF(QPointF(0, 0), size));
        painter.end();
    }
    state.counters["bytes"] = double(document.size());
}

// The file system alone: a document as VectorWriter writes it, saved over the file
// of the previous iteration, as a user saves a label again.
void saveSvg(benchmark::State &state, const Symbology &symbology)
{
    Tarvik::Barcode barcode = makeBarcode(symbology);
    const QByteArray document = Tarvik::VectorWriter(Tarvik::VectorWriter::Svg).document(barcode);
    const QString path = outputDir().filePath(QStringLiteral("%1.svg").arg(QLatin1String(symbology.name)));
    for (auto _ : state) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(document) != document.size()) {
            state.SkipWithError("the file cannot be written");
            break;
        }
    }
    state.counters["bytes"] = double(document.size());
}

// Encoding and the SVG document in memory, as zintSvg is timed.
void writeSvg(benchmark::State &state, const Symbology &symbology)
{
    Tarvik::VectorWriter writer(Tarvik::VectorWriter::Svg);
    QByteArray document;
    for (auto _ : state) {
        Tarvik::Barcode barcode = makeBarcode(symbology);
        document = writer.document(barcode);
        benchmark::DoNotOptimize(document);
    }
    state.counters["bytes"] = double(document.size());
}

// Standard output as a file in memory for the time of a scope, so that zint, which
// writes to a file or to standard output, writes into memory.
class StandardOutputInMemory
{
public:
    StandardOutputInMemory()
        : m_saved((std::fflush(stdout), dup(STDOUT_FILENO)))
        , m_memory(memfd_create("zint-svg", 0))
    {
        dup2(m_memory, STDOUT_FILENO);
    }
    ~StandardOutputInMemory()
    {
        std::fflush(stdout);
        dup2(m_saved, STDOUT_FILENO);
        close(m_saved);
        close(m_memory);
    }
    StandardOutputInMemory(const StandardOutputInMemory &) = delete;
    StandardOutputInMemory &operator=(const StandardOutputInMemory &) = delete;

    off_t size() const { return lseek(m_memory, 0, SEEK_END); }

private:
    int m_saved;
    int m_memory;
};

// One SVG document of zint's, at its own defaults, quiet zones included and without
// text, as ours; false when zint refuses the payload.
bool zintDocument(const Symbology &symbology, const QByteArray &data)
{
    zint_symbol *symbol = ZBarcode_Create();
    symbol->symbology = symbology.zintSymbology;
    symbol->input_mode = DATA_MODE;
    symbol->show_hrt = 0;
    symbol->output_options |= BARCODE_QUIET_ZONES | BARCODE_STDOUT;
    qstrncpy(symbol->outfile, "out.svg", sizeof(symbol->outfile));
    const int status = ZBarcode_Encode_and_Print(
        symbol, reinterpret_cast<const unsigned char *>(data.constData()), int(data.size()), 0);
    ZBarcode_Delete(symbol);
    return status < ZINT_ERROR;
}

void zintSvg(benchmark::State &state, const Symbology &symbology)
{
    const QByteArray data = BenchmarkSupport::payload(symbology.alphabet, symbology.size);
    off_t bytes = 0;
    {
        const StandardOutputInMemory memory;
        if (!zintDocument(symbology, data)) {
            state.SkipWithError("zint refuses the payload");
            return;
        }
        std::fflush(stdout);
        bytes = memory.size();
        for (auto _ : state)
            zintDocument(symbology, data);
    }
    state.counters["bytes"] = double(bytes);
}

} // namespace

int main(int argc, char **argv)
{
    // Text and SVG painting need the font database of a GUI application.
    QGuiApplication application(argc, argv);
    for (const Symbology &symbology : symbologies) {
        const std::string prefix = std::string("print/") + symbology.name + '/';
        benchmark::RegisterBenchmark((prefix + "toImage").c_str(), toImage, symbology)->UseRealTime();
        benchmark::RegisterBenchmark((prefix + "paintImage").c_str(), paintImage, symbology)->UseRealTime();
        benchmark::RegisterBenchmark((prefix + "paintSvg").c_str(), paintSvg, symbology)->UseRealTime();
        benchmark::RegisterBenchmark((prefix + "writeSvg").c_str(), writeSvg, symbology)->UseRealTime();
        benchmark::RegisterBenchmark((prefix + "zintSvg").c_str(), zintSvg, symbology)->UseRealTime();
        benchmark::RegisterBenchmark((prefix + "saveSvg").c_str(), saveSvg, symbology)->UseRealTime();
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
