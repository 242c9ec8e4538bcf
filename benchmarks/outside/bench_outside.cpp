// Each encoder against its outside library called alone for the same payload:
// the pairs BM_<Type>/... and BM_<Library>/... are meant to be read as a ratio.
#include <Tarvik/Barcode>

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <benchmark/benchmark.h>
#include <dmtx.h>

#include <QString>

namespace {

QString sampleText(qsizetype length)
{
    const QString pangram = QStringLiteral("The quick brown fox jumps over the lazy dog 0123456789. ");
    // One repetition more than the division gives always covers the length: for 300 characters,
    // 300 / 56 + 1 = 6 copies make 336, cut back to 300.
    return pangram.repeated(length / pangram.size() + 1).left(length);
}

std::wstring wideText(const QString &text)
{
    const QList<uint> codePoints = text.toUcs4();
    return std::wstring(codePoints.cbegin(), codePoints.cend());
}

// Encoding and painting, without the enlargement: minimumSize fills the cache.
void encodeWithTarvik(benchmark::State &state, Tarvik::BarcodeType type, const QString &text)
{
    std::optional<Tarvik::Barcode> barcode = Tarvik::Barcode::create(type);
    for (auto _ : state) {
        // This has to stay inside the loop, or later rounds could be answered from the cached
        // symbol.
        barcode->setData(text);
        benchmark::DoNotOptimize(barcode->minimumSize());
    }
}

void BM_DataMatrix(benchmark::State &state)
{
    encodeWithTarvik(state, Tarvik::DataMatrix, sampleText(state.range(0)));
}

void BM_Libdmtx(benchmark::State &state)
{
    // Converted once outside the timing, and not const because libdmtx takes a pointer to mutable
    // bytes.
    QByteArray text = sampleText(state.range(0)).toUtf8();
    for (auto _ : state) {
        // Encoder, settings and release belong to each round, so the library's setup and cleanup
        // are timed along with the encoding and painting.
        DmtxEncode *encode = dmtxEncodeCreate();
        dmtxEncodeSetProp(encode, DmtxPropPixelPacking, DmtxPack32bppRGBX);
        dmtxEncodeSetProp(encode, DmtxPropModuleSize, 1);
        dmtxEncodeSetProp(encode, DmtxPropMarginSize, 2);
        benchmark::DoNotOptimize(
            dmtxEncodeDataMatrix(encode, int(text.size()), reinterpret_cast<unsigned char *>(text.data())));
        dmtxEncodeDestroy(&encode);
    }
}

void BM_PDF417(benchmark::State &state)
{
    encodeWithTarvik(state, Tarvik::PDF417, sampleText(state.range(0)));
}

void BM_ZXingWriterPDF417(benchmark::State &state)
{
    const std::wstring text = wideText(sampleText(state.range(0)));
    for (auto _ : state) {
        ZXing::MultiFormatWriter writer(ZXing::BarcodeFormat::PDF417);
        writer.setMargin(2);
        // The same 4 x 1 request as in the generation benchmark, wider than high to get horizontal
        // rows.
        benchmark::DoNotOptimize(writer.encode(text, 4, 1));
    }
}

void BM_EAN13(benchmark::State &state)
{
    // EAN-13 has a fixed length, so there is no size argument. The last digit is the check digit:
    // 20 + 3 * 23 = 89, and 1 more makes 90.
    encodeWithTarvik(state, Tarvik::EAN13, QStringLiteral("4006381333931"));
}

void BM_ZXingWriterEAN13(benchmark::State &state)
{
    const std::wstring text = L"4006381333931";
    for (auto _ : state)
        benchmark::DoNotOptimize(ZXing::MultiFormatWriter(ZXing::BarcodeFormat::EAN13).encode(text, 1, 1));
}

} // namespace

// Both halves of a pair need the same sizes, or their ratio compares different payloads.
BENCHMARK(BM_DataMatrix)->Arg(30)->Arg(300)->Arg(1200);
BENCHMARK(BM_Libdmtx)->Arg(30)->Arg(300)->Arg(1200);
BENCHMARK(BM_PDF417)->Arg(30)->Arg(300)->Arg(1200);
BENCHMARK(BM_ZXingWriterPDF417)->Arg(30)->Arg(300)->Arg(1200);
BENCHMARK(BM_EAN13);
BENCHMARK(BM_ZXingWriterEAN13);

BENCHMARK_MAIN();
