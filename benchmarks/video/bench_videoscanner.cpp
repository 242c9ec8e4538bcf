// The video scanner's cost on the thread that receives the frames, against the
// worker's decode of the same frame, and its behaviour under a camera faster than the
// decoder. Frames are 1280×720 NV12 in CPU memory, showing a QR Code; the decode is
// also measured with a region of interest around it.

#include "videoframes.h"
#include "videoscanner.h"
#include "videoscannerframe_p.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QRectF>
#include <QThread>
#include <QVideoSink>

#include <array>
#include <chrono>
#include <unistd.h>

using namespace Tarvik;

namespace {

const QSize frameSize(1280, 720);

// The symbol on a white page (quick to find) or, like a camera's view of a scene, on
// a textured background around its quiet zone (the reader searches much longer).
QVideoFrame symbolFrame(const QString &text, bool textured)
{
    const int moduleSize = 6;
    auto picture = TestSupport::qrCodePicture(text, frameSize, QPoint(500, 220), moduleSize);
    if (textured) {
        const QRect quietZone
            = picture.symbolRect.adjusted(-4 * moduleSize, -4 * moduleSize, 4 * moduleSize, 4 * moduleSize);
        QRandomGenerator noise(11);
        for (int y = 0; y < picture.image.height(); ++y) {
            for (int x = 0; x < picture.image.width(); ++x) {
                if (!quietZone.contains(x, y))
                    picture.image.scanLine(y)[x] = uchar(noise.bounded(256));
            }
        }
    }
    return TestSupport::videoFrame(picture.image, QVideoFrameFormat::Format_NV12);
}

// Alternating between two symbols makes every result differ from the one before it,
// so each admitted frame is seen as one resultChanged.
struct TwoSymbols
{
    explicit TwoSymbols(bool textured)
        : frames {symbolFrame(QStringLiteral("first symbol"), textured),
                  symbolFrame(QStringLiteral("second symbol"), textured)}
    {
    }
    std::array<QVideoFrame, 2> frames;
};

// Argument 0: white page, 1: textured scene.
const TwoSymbols &symbols(const benchmark::State &state)
{
    static const TwoSymbols white(false);
    static const TwoSymbols textured(true);
    return state.range(0) ? textured : white;
}

qint64 residentKiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    return statm.readAll().split(' ').value(1).toLongLong() * sysconf(_SC_PAGESIZE) / 1024;
}

void waitFor(const std::function<bool()> &done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

// Manual time: only the sink's emission with the scanner's admission and hand-over in
// it, on the scanner's thread; the wait for the result is not timed.
bool symbolsDecode(benchmark::State &state)
{
    for (const QVideoFrame &videoFrame : symbols(state).frames) {
        VideoScannerFrame frame(videoFrame, false, Format::NoFormat);
        if (!scanVideoFrame(frame).hasText()) {
            state.SkipWithError("the frame's symbol does not decode");
            return false;
        }
    }
    return true;
}

void BM_AdmissionNV12(benchmark::State &state)
{
    if (!symbolsDecode(state))
        return;
    VideoScanner scanner;
    QVideoSink sink;
    scanner.setVideoSink(&sink);
    int results = 0;
    QObject::connect(&scanner, &VideoScanner::resultChanged, [&] { ++results; });

    double admission = 0;
    double roundTrip = 0;
    int next = 0;
    for (auto _ : state) {
        const int before = results;
        const auto start = std::chrono::steady_clock::now();
        sink.setVideoFrame(symbols(state).frames[next]);
        const auto admitted = std::chrono::steady_clock::now();
        waitFor([&] { return results > before; });
        const auto done = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(admitted - start).count();
        state.SetIterationTime(seconds);
        admission += seconds;
        roundTrip += std::chrono::duration<double>(done - start).count();
        next ^= 1;
    }
    state.counters["admission_us"] = benchmark::Counter(admission * 1e6 / state.iterations());
    state.counters["round_trip_ms"] = benchmark::Counter(roundTrip * 1e3 / state.iterations());
    state.counters["admission_pct"] = benchmark::Counter(100 * admission / roundTrip);
}
BENCHMARK(BM_AdmissionNV12)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(300)->Arg(0)->Arg(1);

// A viewfinder in the middle of the picture, around the symbol: 40 % of the width and
// 70 % of the height, 28 % of the pixels.
const QRectF viewfinder(0.3, 0.15, 0.4, 0.7);

// The worker's share: one decode of the same frame, whole (argument 1: 0) or only
// inside the viewfinder (1), read once (argument 2: 0) or with the thorough mode's
// retries at hand (1), which a frame read on the first try never needs.
void BM_WorkerDecodeNV12(benchmark::State &state)
{
    if (!symbolsDecode(state))
        return;
    const QRectF region = state.range(1) ? viewfinder : QRectF();
    int next = 0;
    int read = 0;
    for (auto _ : state) {
        VideoScannerFrame frame(symbols(state).frames[next], false, Format::NoFormat);
        frame.setRegionOfInterest(region);
        frame.setThorough(state.range(2));
        read += scanVideoFrame(frame).hasText();
        next ^= 1;
    }
    if (read != state.iterations())
        state.SkipWithError("the symbol was not read in every frame");
}
BENCHMARK(BM_WorkerDecodeNV12)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3)
    ->UseRealTime()
    ->ArgNames({"textured", "region", "thorough"})
    ->ArgsProduct({{0, 1}, {0, 1}, {0}})
    ->Args({0, 0, 1})
    ->Args({1, 0, 1});

// What the thorough mode costs on live video: a frame of a scene without a symbol, the
// common case, read once (argument 0) or with the retries (1).
void BM_WorkerDecodeNoSymbolNV12(benchmark::State &state)
{
    static const QVideoFrame scene = [] {
        QImage picture(frameSize, QImage::Format_Grayscale8);
        QRandomGenerator noise(13);
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x)
                picture.scanLine(y)[x] = uchar(noise.bounded(256));
        }
        return TestSupport::videoFrame(picture, QVideoFrameFormat::Format_NV12);
    }();
    for (auto _ : state) {
        VideoScannerFrame frame(scene, false, Format::NoFormat);
        frame.setThorough(state.range(0));
        benchmark::DoNotOptimize(scanVideoFrame(frame));
    }
}
BENCHMARK(BM_WorkerDecodeNoSymbolNV12)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3)
    ->UseRealTime()
    ->ArgName("thorough")
    ->Arg(0)
    ->Arg(1);

// A 240 Hz camera for five seconds. Each offer is a frame object of its own (a sink
// passes on only a frame that differs from the one it holds), showing the symbol that
// is not the current result, so every admitted frame yields one resultChanged.
void BM_Camera240Hz(benchmark::State &state)
{
    if (!symbolsDecode(state))
        return;
    constexpr int poolSize = 8;
    std::array<std::array<QVideoFrame, poolSize>, 2> pool;
    for (int symbol = 0; symbol < 2; ++symbol) {
        for (QVideoFrame &frame : pool[symbol])
            frame = TestSupport::copyOf(symbols(state).frames[symbol]);
    }

    for (auto _ : state) {
        VideoScanner scanner;
        QVideoSink sink;
        scanner.setVideoSink(&sink);
        int results = 0;
        int wanted = 0;
        QObject::connect(&scanner, &VideoScanner::resultChanged, [&] {
            ++results;
            wanted ^= 1;
        });

        const auto period = std::chrono::microseconds(1000000 / 240);
        const auto duration = std::chrono::seconds(5);
        const auto start = std::chrono::steady_clock::now();
        auto nextOffer = start;
        int offered = 0;
        qint64 memoryAfterOneSecond = 0;
        qint64 memoryPeak = 0;
        while (std::chrono::steady_clock::now() - start < duration) {
            sink.setVideoFrame(pool[wanted][offered % poolSize]);
            ++offered;
            nextOffer += period;
            while (std::chrono::steady_clock::now() < nextOffer) {
                QCoreApplication::processEvents();
                QThread::usleep(200);
            }
            if (offered == 240)
                memoryAfterOneSecond = residentKiB();
            if (offered % 24 == 0)
                memoryPeak = std::max(memoryPeak, residentKiB());
        }
        const double seconds
            = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        state.counters["offered"] = offered;
        state.counters["scanned"] = results;
        state.counters["dropped"] = offered - results;
        state.counters["offered_per_s"] = offered / seconds;
        state.counters["results_per_s"] = results / seconds;
        state.counters["rss_after_1s_KiB"] = double(memoryAfterOneSecond);
        state.counters["rss_peak_KiB"] = double(memoryPeak);
        state.counters["rss_end_KiB"] = double(residentKiB());
    }
}
BENCHMARK(BM_Camera240Hz)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1)->Arg(0)->Arg(1);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
