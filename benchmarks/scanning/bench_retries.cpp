// The thorough mode's retries, each on its own, over every picture under
// tests/data/scan-samples, beside the single read they follow.
//
// retries/single: the first read of each picture (the reader's grey picture, as the
// thorough mode reads it). retries/<retry>: that retry alone on every picture the single
// read misses, which is where the thorough mode runs it; its cost is what it adds to a
// thorough scan of the folder. retries/thorough and retries/scanall: the whole thorough
// scan and the search for every symbol. The counters give the pictures read, read
// correctly ("correct", the expected content, or nothing where there is no symbol) and
// wrongly ("wrong", another content, or a symbol where there is none).
//
// retries/hostile/<picture>/single and .../thorough: the single read and the thorough
// scan of pictures tiled with QR Code finder patterns, which cost the reader's search for
// QR Code the most; the counter gives the finder patterns the single read sees.

#include "finderpatterns_p.h"
#include "greyconversion_p.h"
#include "imagescanner.h"
#include "samplecontent.h"
#include "scenepictures.h"
#include "stillscan_p.h"
#include "zxingbridge_p.h"

#include <QDirIterator>
#include <QGuiApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace Tarvik;

struct Sample
{
    QString folder;
    QImage image;
    QImage grey;
    TestSupport::SampleExpectation expected;
    bool readOnFirstTry = false;
};

QByteArray contentOf(const ScanResult &result)
{
    return result.hasText() ? result.text().toUtf8() : result.binaryData();
}

// 1 for a correct read, -1 for a wrong one, 0 for nothing read.
int judged(const Sample &sample, const ScanResult &result)
{
    if (sample.expected.kind == TestSupport::SampleExpectation::NoSymbol)
        return result.hasContent() ? -1 : 0;
    if (!result.hasContent())
        return 0;
    return TestSupport::sampleContentMatches(sample.folder, contentOf(result), sample.expected.bytes) ? 1
                                                                                                      : -1;
}

std::vector<Sample> loadSamples()
{
    const QString root = QStringLiteral(TARVIK_SCAN_SAMPLES);
    QStringList paths;
    QDirIterator it(root, {QStringLiteral("*.png"), QStringLiteral("*.jpg"), QStringLiteral("*.webp")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        paths << it.next();
    paths.sort();
    std::vector<Sample> samples;
    for (const QString &path : paths) {
        const TestSupport::SampleExpectation expected = TestSupport::sampleExpectation(path);
        const QImage image(path);
        if (expected.kind == TestSupport::SampleExpectation::GroupPart || image.isNull())
            continue;
        Sample sample {QDir(root).relativeFilePath(path).section(u'/', 0, 0), image, toReaderGrey(image),
                       expected};
        sample.readOnFirstTry
            = judged(sample, readGreyPicture(sample.grey, ReadRequest(), QTransform())) == 1;
        samples.push_back(std::move(sample));
    }
    return samples;
}

using Read = std::function<ScanResult(const Sample &)>;

void readSamples(benchmark::State &state, const std::vector<Sample> &samples, const Read &read)
{
    int pictures = 0;
    int correct = 0;
    int wrong = 0;
    for (auto _ : state) {
        pictures = correct = wrong = 0;
        for (const Sample &sample : samples) {
            const int verdict = judged(sample, read(sample));
            ++pictures;
            correct += verdict > 0;
            wrong += verdict < 0;
        }
    }
    state.counters["pictures"] = pictures;
    state.counters["correct"] = correct;
    state.counters["wrong"] = wrong;
}

void registerReads(const std::string &name, const std::vector<Sample> &samples, Read read)
{
    benchmark::RegisterBenchmark(
        ("retries/" + name).c_str(),
        [&samples, read](benchmark::State &state) { readSamples(state, samples, read); })
        ->UseRealTime()
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
}

void registerHostile(const std::string &name, const QImage &grey)
{
    const int patterns = finderPatternCount(grey, Binarization::LocalAverage, 100000);
    const auto add = [&](const std::string &read, bool thorough) {
        benchmark::RegisterBenchmark(("retries/hostile/" + name + "/" + read).c_str(),
                                     [grey, thorough, patterns](benchmark::State &state) {
                                         ReadRequest request;
                                         request.thorough = thorough;
                                         for (auto _ : state)
                                             benchmark::DoNotOptimize(scanGreyPicture(grey, request));
                                         state.counters["patterns"] = patterns;
                                     })
            ->UseRealTime()
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond);
    };
    add("single", false);
    add("thorough", true);
}

// The picture of the thorough mode's worst case before its bound, 832 light patterns;
// the same faint, which only the fixed threshold shows; and 320 dark patterns, which
// the single read itself sees.
void registerHostilePictures()
{
    const QImage tiled = TestSupport::tiledFinderPatterns(QSize(353, 287), 1, 4);
    registerHostile("light-finder-patterns", TestSupport::invertedGrey(tiled));
    registerHostile("faint-finder-patterns", TestSupport::withContrast(tiled, 120, 134));
    registerHostile("dark-finder-patterns-2px", TestSupport::tiledFinderPatterns(QSize(353, 287), 2, 3));
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv); // for the image format plugins (WebP)
    const std::vector<Sample> samples = loadSamples();
    std::vector<Sample> missed;
    std::copy_if(samples.begin(), samples.end(), std::back_inserter(missed),
                 [](const Sample &sample) { return !sample.readOnFirstTry; });

    registerReads("single", samples, [](const Sample &sample) {
        return readGreyPicture(sample.grey, ReadRequest(), QTransform());
    });
    const QStringList names = retryNames();
    for (int retry = 0; retry < names.size(); ++retry) {
        std::string name = names.at(retry).toStdString();
        std::replace(name.begin(), name.end(), ' ', '-');
        registerReads(name, missed, [retry](const Sample &sample) {
            return readWithRetry(sample.grey, ReadRequest(), retry);
        });
    }
    ScanOptions thorough;
    thorough.setThorough(true);
    registerReads("thorough", samples, [thorough](const Sample &sample) {
        return ImageScanner::scan(sample.image, Format::NoFormat, thorough);
    });
    registerReads("scanall", samples, [thorough](const Sample &sample) {
        const QList<ScanResult> all = ImageScanner::scanAll(sample.image, Format::NoFormat, thorough);
        const auto right = std::find_if(all.begin(), all.end(), [&sample](const ScanResult &result) {
            return judged(sample, result) == 1;
        });
        return right != all.end() ? *right : all.value(0);
    });

    registerHostilePictures();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
