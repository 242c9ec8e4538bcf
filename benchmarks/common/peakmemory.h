// The peak memory of a command, as the peak_memory launcher measures it: the command
// runs as `peakMemoryArguments(resultFile, command)` and its maximum resident set
// size is read back from the result file.

#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>

#include <benchmark/benchmark.h>

namespace BenchmarkSupport {

inline QList<QByteArray> peakMemoryArguments(const QByteArray &resultFile, const QList<QByteArray> &command)
{
    return QList<QByteArray> {PEAK_MEMORY_TOOL, resultFile} + command;
}

// The counter "peak_rss" in bytes, left out when the launcher wrote no figure.
inline void countPeakMemory(benchmark::State &state, const QByteArray &resultFile)
{
    QFile result(QFile::decodeName(resultFile));
    bool read = false;
    const double bytes = result.open(QIODevice::ReadOnly) ? result.readAll().trimmed().toDouble(&read) : 0;
    if (read)
        state.counters["peak_rss"]
            = benchmark::Counter(bytes, benchmark::Counter::kDefaults, benchmark::Counter::kIs1024);
}

} // namespace BenchmarkSupport
