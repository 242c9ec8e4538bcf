// A batch of labels, one file each, written by the tarvik command (`tarvik encode
// --batch`) and by zint's (`zint --batch`), side by side into folders of the build
// directory, so that both write to the same disk. The time is the whole run: start-up,
// encoding, the files, and, for Tarvik, the sync that makes every file durable before
// it exits (zint does not sync). Before the timed runs, one run under the peak_memory
// launcher gives the counter "peak_rss", the command's maximum resident set size in
// bytes.
//
// Names: batch/<symbology>-<format>/<contender>, counters "files" and "peak_rss".

#include "peakmemory.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char **environ;

namespace {

constexpr int labels = 2000;

QTemporaryDir &workDir()
{
    static QTemporaryDir dir(QStringLiteral(BENCH_WORK_DIR "/bench-batch-XXXXXX"));
    return dir;
}

// Label numbers as a warehouse prints them, one a line.
QString batchFile()
{
    const QString path = workDir().filePath(QStringLiteral("labels.txt"));
    if (!QFile::exists(path)) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            for (int i = 1; i <= labels; ++i)
                file.write(QByteArray("LBL-") + QByteArray::number(100000 + i) + '\n');
        }
    }
    return path;
}

// Runs the program in `directory`; false when it fails.
bool run(const QList<QByteArray> &arguments, const QString &directory)
{
    QList<QByteArray> bytes = arguments;
    std::vector<char *> argv;
    for (QByteArray &argument : bytes)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, QFile::encodeName(directory).constData());
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

QString freshFolder(benchmark::State &state, const char *name)
{
    const QString folder = workDir().filePath(QString::fromLatin1(name));
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    state.counters["files"] = labels;
    return folder;
}

void runBatch(benchmark::State &state, const char *folderName, const QStringList &arguments)
{
    const QString input = batchFile();
    QList<QByteArray> command;
    for (const QString &argument : arguments)
        command << QFile::encodeName(QString(argument).replace(QStringLiteral("@INPUT@"), input));
    const QByteArray peakMemory = QFile::encodeName(workDir().filePath(QStringLiteral("peak-memory")));
    if (!run(BenchmarkSupport::peakMemoryArguments(peakMemory, command), freshFolder(state, folderName))) {
        state.SkipWithError("the batch failed");
        return;
    }
    BenchmarkSupport::countPeakMemory(state, peakMemory);
    for (auto _ : state) {
        state.PauseTiming();
        const QString folder = freshFolder(state, folderName);
        state.ResumeTiming();
        if (!run(command, folder)) {
            state.SkipWithError("the batch failed");
            break;
        }
    }
}

void tarvikBatch(benchmark::State &state, const char *suffix)
{
    runBatch(state, "tarvik",
             {QStringLiteral(TARVIK_TOOL), QStringLiteral("encode"), QStringLiteral("--type"),
              QStringLiteral("code128"), QStringLiteral("--batch"), QStringLiteral("@INPUT@"),
              QStringLiteral("--output"), QStringLiteral("label-%n.") + QLatin1String(suffix)});
}

void zintBatch(benchmark::State &state, const char *suffix)
{
    runBatch(state, "zint",
             {QStringLiteral(ZINT_COMMAND), QStringLiteral("--batch"), QStringLiteral("--barcode=20"),
              QStringLiteral("--input=@INPUT@"),
              QStringLiteral("--output=label-~~~~~.") + QLatin1String(suffix)});
}

} // namespace

BENCHMARK_CAPTURE(tarvikBatch, "Code128-png", "png")
    ->Name("batch/Code128-png/tarvik")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(zintBatch, "Code128-png", "png")
    ->Name("batch/Code128-png/zint")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(tarvikBatch, "Code128-svg", "svg")
    ->Name("batch/Code128-svg/tarvik")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(zintBatch, "Code128-svg", "svg")
    ->Name("batch/Code128-svg/zint")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
