// Reading barcodes: ImageScanner::scan side by side with the ZXing reader called
// directly and with zbar, on the symbologies each reads.
//
// scan/<symbology>/<payload bytes>/<reader>: one of our symbols, enlarged and on a
// light margin, as an 8-bit grey image that every reader takes as it is. Each reader
// must read the payload back before it is timed.
//
// scan/<symbology>/<payload bytes>/thorough: the same symbol, read on the first try,
// through the thorough mode, which must cost what the single read costs.
//
// pictures/<folder>/<reader>: every picture of one kind under tests/data/scan-samples,
// one scan each per iteration; the counters give the pictures and the correct reads
// (the expected content, or nothing for a picture without a symbol). The scanner gets
// the image as loaded, read once (tarvik), in the thorough mode (thorough) and for
// every symbol in the thorough mode (scanall, correct when one of the symbols found is
// the expected one, or none is found in a picture without a symbol); the ZXing reader
// the same pixels where it takes their format, otherwise their grey conversion; zbar
// the grey conversion. Conversions for the peers are made beforehand, outside the
// timing.

// Before the ZXing headers, whose error macros clash with names in zbar's C++ headers.
#include <zbar.h>

#include "payloads.h"
#include "samplecontent.h"
#include "zxingpeer.h"

#include <Tarvik/Barcode>
#include <Tarvik/ImageScanner>

#include <QDirIterator>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using BenchmarkSupport::Alphabet;

// Pixels as a reader takes them, kept alive with the image that holds them.
struct Pixels
{
    QImage image;
    ZXing::ImageFormat format = ZXing::ImageFormat::Lum;
};

// A grey image whose lines are exactly its width long, as zbar wants its Y800 data.
struct GreyBytes
{
    QByteArray bytes;
    int width = 0;
    int height = 0;
};

struct Picture
{
    QString folder;
    QImage image;
    Pixels direct;
    GreyBytes grey;
    TestSupport::SampleExpectation expected;
};

Pixels directPixels(const QImage &image)
{
    switch (image.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return {image, BenchmarkSupport::readerBGRX};
    case QImage::Format_RGB888:
        return {image, ZXing::ImageFormat::RGB};
    case QImage::Format_Grayscale8:
        return {image, ZXing::ImageFormat::Lum};
    default:
        return {image.convertToFormat(QImage::Format_Grayscale8), ZXing::ImageFormat::Lum};
    }
}

GreyBytes greyBytes(const QImage &image)
{
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    GreyBytes result {QByteArray(qsizetype(grey.width()) * grey.height(), Qt::Uninitialized), grey.width(),
                      grey.height()};
    for (int y = 0; y < grey.height(); ++y)
        std::copy_n(grey.constScanLine(y), grey.width(), result.bytes.data() + qsizetype(y) * grey.width());
    return result;
}

// One reader's answer as bytes, or nothing when it found no symbol.
using Reading = std::optional<QByteArray>;

Reading contentOf(const Tarvik::ScanResult &result)
{
    if (!result.hasContent())
        return std::nullopt;
    return result.hasText() ? result.text().toUtf8() : result.binaryData();
}

Tarvik::ScanOptions thoroughOptions()
{
    Tarvik::ScanOptions options;
    options.setThorough(true);
    return options;
}

Reading readWithScanner(const QImage &image)
{
    return contentOf(Tarvik::ImageScanner::scan(image));
}

Reading readThoroughly(const QImage &image)
{
    return contentOf(Tarvik::ImageScanner::scan(image, Tarvik::Format::NoFormat, thoroughOptions()));
}

Reading readWithZXing(const Pixels &pixels, bool binary)
{
    const ZXing::ImageView view(pixels.image.constBits(), pixels.image.width(), pixels.image.height(),
                                pixels.format, int(pixels.image.bytesPerLine()));
    const BenchmarkSupport::ReaderResult result = ZXing::ReadBarcode(view, BenchmarkSupport::everyFormat());
    if (!result.isValid())
        return std::nullopt;
    if (!binary)
        return QByteArray::fromStdString(result.text());
    return BenchmarkSupport::resultBytes(result);
}

class ZbarReader
{
public:
    ZbarReader()
        : m_scanner(zbar::zbar_image_scanner_create())
    {
    }
    ~ZbarReader() { zbar::zbar_image_scanner_destroy(m_scanner); }
    ZbarReader(const ZbarReader &) = delete;
    ZbarReader &operator=(const ZbarReader &) = delete;

    // The first symbol zbar reports.
    Reading read(const GreyBytes &grey)
    {
        zbar::zbar_image_t *image = zbar::zbar_image_create();
        zbar::zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
        zbar::zbar_image_set_size(image, unsigned(grey.width), unsigned(grey.height));
        zbar::zbar_image_set_data(image, grey.bytes.constData(), unsigned(grey.bytes.size()), nullptr);
        Reading reading;
        if (zbar::zbar_scan_image(m_scanner, image) > 0) {
            const zbar::zbar_symbol_t *symbol = zbar::zbar_image_first_symbol(image);
            reading = QByteArray(zbar::zbar_symbol_get_data(symbol),
                                 qsizetype(zbar::zbar_symbol_get_data_length(symbol)));
        }
        zbar::zbar_image_destroy(image);
        return reading;
    }

private:
    zbar::zbar_image_scanner_t *m_scanner;
};

struct Symbology
{
    const char *name;
    Tarvik::BarcodeType type;
    Alphabet alphabet;
    int size;
    bool linear;
    bool zbarReads;
};

const Symbology symbologies[] {
    {"QRCode", Tarvik::QRCode, Alphabet::Text, 100, false, true},
    {"DataMatrix", Tarvik::DataMatrix, Alphabet::Text, 100, false, false},
    {"Aztec", Tarvik::Aztec, Alphabet::Text, 100, false, false},
    {"PDF417", Tarvik::PDF417, Alphabet::Text, 100, false, false},
    {"Code39", Tarvik::Code39, Alphabet::Code39, 50, true, true},
    {"Code93", Tarvik::Code93, Alphabet::Code39, 50, true, true},
    {"Code128", Tarvik::Code128, Alphabet::Text, 50, true, true},
    {"EAN13", Tarvik::EAN13, Alphabet::Digits, 13, true, true},
};

// Our symbol at three pixels per module (linear: two, and 60 pixels high) on a
// 20-pixel light margin, with a width that is a multiple of four so that the grey
// lines carry no padding.
QImage rendered(Tarvik::Barcode &barcode, bool linear)
{
    const QSizeF minimum = barcode.minimumSize();
    const QImage symbol = barcode.toImage(linear ? QSizeF(2 * minimum.width(), 60) : 3 * minimum);
    const int margin = 20;
    QImage canvas((symbol.width() + 2 * margin + 3) / 4 * 4, symbol.height() + 2 * margin,
                  QImage::Format_Grayscale8);
    canvas.fill(255);
    QPainter painter(&canvas);
    painter.drawImage(margin, margin, symbol);
    painter.end();
    return canvas;
}

// The kinds of picture zbar reads: linear symbologies (not the stacked DataBar
// Expanded) and QR Code, and the pictures without a symbol.
const std::set<QString> zbarFolders {
    QStringLiteral("codabar"),
    QStringLiteral("code128"),
    QStringLiteral("code39"),
    QStringLiteral("code93"),
    QStringLiteral("ean13"),
    QStringLiteral("ean8"),
    QStringLiteral("itf"),
    QStringLiteral("qrcode"),
    QStringLiteral("rss14"),
    QStringLiteral("rssexpanded"),
    QStringLiteral("upca"),
    QStringLiteral("upce"),
    QStringLiteral("falsepositives"),
};

std::map<QString, std::vector<Picture>> loadPictures()
{
    const QString root = QStringLiteral(TARVIK_SCAN_SAMPLES);
    QStringList paths;
    QDirIterator it(root, {QStringLiteral("*.png"), QStringLiteral("*.jpg"), QStringLiteral("*.webp")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        paths << it.next();
    paths.sort();
    std::map<QString, std::vector<Picture>> kinds;
    for (const QString &path : paths) {
        const TestSupport::SampleExpectation expected = TestSupport::sampleExpectation(path);
        const QImage image(path);
        if (expected.kind == TestSupport::SampleExpectation::GroupPart || image.isNull())
            continue;
        const QString folder = QDir(root).relativeFilePath(path).section(u'/', 0, 0);
        const QString kind = folder.section(u'-', 0, 0);
        kinds[kind].push_back({folder, image, directPixels(image), greyBytes(image), expected});
    }
    return kinds;
}

bool correct(const Picture &picture, const Reading &reading)
{
    if (picture.expected.kind == TestSupport::SampleExpectation::NoSymbol)
        return !reading;
    return reading && TestSupport::sampleContentMatches(picture.folder, *reading, picture.expected.bytes);
}

// Every symbol in the picture: correct when one of them is the expected one, or none
// is found where there is none.
bool allCorrect(const Picture &picture)
{
    const QList<Tarvik::ScanResult> results
        = Tarvik::ImageScanner::scanAll(picture.image, Tarvik::Format::NoFormat, thoroughOptions());
    if (picture.expected.kind == TestSupport::SampleExpectation::NoSymbol)
        return results.isEmpty();
    return std::any_of(results.begin(), results.end(), [&picture](const Tarvik::ScanResult &result) {
        return correct(picture, contentOf(result));
    });
}

template<typename Judge>
void judgePictures(benchmark::State &state, const std::vector<Picture> *pictures, Judge judge)
{
    int right = 0;
    for (auto _ : state) {
        right = 0;
        for (const Picture &picture : *pictures)
            right += judge(picture);
    }
    state.counters["pictures"] = double(pictures->size());
    state.counters["correct"] = right;
}

template<typename Read>
void scanPictures(benchmark::State &state, const std::vector<Picture> *pictures, Read read)
{
    judgePictures(state, pictures,
                  [&read](const Picture &picture) { return correct(picture, read(picture)); });
}

template<typename Read> void scanSymbol(benchmark::State &state, const QByteArray &expected, Read read)
{
    if (read() != expected) {
        state.SkipWithError("does not read the symbol back");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(read());
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv); // for the image format plugins (WebP)
    auto zbar = std::make_shared<ZbarReader>();

    std::vector<std::pair<QImage, Pixels>> canvases;
    canvases.reserve(std::size(symbologies));
    for (const Symbology &symbology : symbologies) {
        std::optional<Tarvik::Barcode> barcode = Tarvik::Barcode::create(symbology.type);
        if (!barcode)
            continue;
        const QByteArray data = BenchmarkSupport::payload(symbology.alphabet, symbology.size);
        barcode->setData(QString::fromLatin1(data));
        const QImage canvas = rendered(*barcode, symbology.linear);
        const Pixels pixels {canvas, ZXing::ImageFormat::Lum};
        const GreyBytes grey {
            QByteArray(reinterpret_cast<const char *>(canvas.constBits()), canvas.sizeInBytes()),
            canvas.width(), canvas.height()};
        const std::string prefix
            = std::string("scan/") + symbology.name + '/' + std::to_string(data.size()) + '/';
        benchmark::RegisterBenchmark((prefix + "tarvik").c_str(), [canvas, data](benchmark::State &state) {
            scanSymbol(state, data, [&] { return readWithScanner(canvas); });
        })->UseRealTime();
        benchmark::RegisterBenchmark((prefix + "thorough").c_str(), [canvas, data](benchmark::State &state) {
            scanSymbol(state, data, [&] { return readThoroughly(canvas); });
        })->UseRealTime();
        benchmark::RegisterBenchmark((prefix + "zxing").c_str(), [pixels, data](benchmark::State &state) {
            scanSymbol(state, data, [&] { return readWithZXing(pixels, false); });
        })->UseRealTime();
        if (symbology.zbarReads) {
            benchmark::RegisterBenchmark((prefix + "zbar").c_str(),
                                         [zbar, grey, data](benchmark::State &state) {
                                             scanSymbol(state, data, [&] { return zbar->read(grey); });
                                         })
                ->UseRealTime();
        }
    }

    // Each picture kind is scanned once per iteration; a few iterations suffice.
    const std::map<QString, std::vector<Picture>> kinds = loadPictures();
    for (const auto &[kind, pictures] : kinds) {
        const std::string prefix = "pictures/" + kind.toStdString() + '/';
        const std::vector<Picture> *group = &pictures;
        benchmark::RegisterBenchmark((prefix + "tarvik").c_str(),
                                     [group](benchmark::State &state) {
                                         scanPictures(state, group, [](const Picture &picture) {
                                             return readWithScanner(picture.image);
                                         });
                                     })
            ->UseRealTime()
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((prefix + "thorough").c_str(),
                                     [group](benchmark::State &state) {
                                         scanPictures(state, group, [](const Picture &picture) {
                                             return readThoroughly(picture.image);
                                         });
                                     })
            ->UseRealTime()
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(
            (prefix + "scanall").c_str(),
            [group](benchmark::State &state) { judgePictures(state, group, allCorrect); })
            ->UseRealTime()
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((prefix + "zxing").c_str(),
                                     [group](benchmark::State &state) {
                                         scanPictures(state, group, [](const Picture &picture) {
                                             return readWithZXing(picture.direct, picture.expected.binary);
                                         });
                                     })
            ->UseRealTime()
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond);
        if (zbarFolders.count(kind)) {
            benchmark::RegisterBenchmark((prefix + "zbar").c_str(),
                                         [group, zbar](benchmark::State &state) {
                                             scanPictures(state, group, [&zbar](const Picture &picture) {
                                                 return zbar->read(picture.grey);
                                             });
                                         })
                ->UseRealTime()
                ->Iterations(3)
                ->Unit(benchmark::kMillisecond);
        }
    }

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
