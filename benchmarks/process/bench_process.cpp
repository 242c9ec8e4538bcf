// One symbol per process, as a shell script or a print server makes labels: the
// tarvik command beside the zint command, each started, encoding one payload into
// one file and waited for. Files go to a folder in memory where there is one. Before
// the timed runs, one run under the peak_memory launcher gives the counter "peak_rss",
// the command's maximum resident set size in bytes.
//
// Names: process/<symbology>/<format>/<contender>, counter "peak_rss".

#include "peakmemory.h"

#include <QByteArray>
#include <QDir>
#include <QList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>

extern char **environ;

namespace {

struct Case
{
    const char *name;
    const char *type; // tarvik's
    const char *zintType; // zint's -b
    const char *payload;
};

const Case cases[] = {
    {"QRCode", "qrcode", "58", "Hello"},
    {"Code128", "code128", "20", "Code 128 label"},
    {"EAN13", "ean13", "13", "4006381333931"},
};

const char *const formats[] = {"png", "svg"};

QTemporaryDir &outputDir()
{
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
                                 ? QStringLiteral("/dev/shm/bench-process-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/bench-process-XXXXXX"));
    return dir;
}

// Runs the program with `arguments`, standard output and error discarded; its exit
// status, or -1 when it cannot be started.
int run(const QList<QByteArray> &arguments)
{
    std::vector<char *> argv;
    for (const QByteArray &argument : arguments)
        argv.push_back(const_cast<char *>(argument.constData()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int started = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0)
        return -1;
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void runEach(benchmark::State &state, const QList<QByteArray> &arguments)
{
    const QByteArray peakMemory
        = QDir(outputDir().path()).filePath(QStringLiteral("peak-memory")).toLocal8Bit();
    if (run(BenchmarkSupport::peakMemoryArguments(peakMemory, arguments)) != 0) {
        state.SkipWithError("the command failed");
        return;
    }
    BenchmarkSupport::countPeakMemory(state, peakMemory);
    for (auto _ : state)
        run(arguments);
}

void tarvik(benchmark::State &state, const Case &symbol, const char *format)
{
    const QByteArray output = QDir(outputDir().path())
                                  .filePath(QStringLiteral("tarvik.%1").arg(QLatin1String(format)))
                                  .toLocal8Bit();
    runEach(state, {TARVIK_TOOL, "encode", "--type", symbol.type, "--output", output, "--", symbol.payload});
}

void zint(benchmark::State &state, const Case &symbol, const char *format)
{
    const QByteArray output = QDir(outputDir().path())
                                  .filePath(QStringLiteral("zint.%1").arg(QLatin1String(format)))
                                  .toLocal8Bit();
    runEach(state, {ZINT_TOOL, "-b", symbol.zintType, "--quietzones", "-o", output, "-d", symbol.payload});
}

} // namespace

int main(int argc, char **argv)
{
    for (const Case &symbol : cases) {
        for (const char *format : formats) {
            const std::string prefix = std::string("process/") + symbol.name + '/' + format + '/';
            benchmark::RegisterBenchmark((prefix + "tarvik").c_str(), tarvik, symbol, format)->UseRealTime();
            benchmark::RegisterBenchmark((prefix + "zint").c_str(), zint, symbol, format)->UseRealTime();
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
