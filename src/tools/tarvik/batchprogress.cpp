/*
 * Counts the written, failed and empty lines of a batch run and tells standard error how far it
 * has got. Each finished line goes through lineDone, which may redraw the progress line; messages
 * and the summary go through print, which wipes that line first. The two are linked by
 * m_progressShown, so that nothing is wiped when no progress stands there.
 */
#include "batchprogress.h"

#include "commandsupport.h"

#include <QTextStream>

#include <unistd.h>

namespace {

// Short runs show no progress at all; longer ones refresh it a few times a second.
constexpr qint64 progressDelayMs = 1000;
constexpr qint64 progressIntervalMs = 200;
// The summary names this many failed lines, so that a batch of bad lines stays readable.
constexpr qsizetype failedLinesNamed = 10;

} // namespace

BatchProgress::BatchProgress(const QString &command, qint64 inputSize)
    : m_command(command)
    , m_inputSize(inputSize)
    , m_onTerminal(isatty(STDERR_FILENO))
{
    m_clock.start();
}

void BatchProgress::lineDone(qint64 lineNumber, qint64 bytesRead, bool written)
{
    if (written)
        ++m_written;
    else
        m_failed.append(lineNumber);
    const qint64 now = m_clock.elapsed();
    // The counts above are kept even when nothing is shown, since the summary needs them. A
    // negative m_lastShown means no progress yet, so the first one waits only for the delay.
    if (!m_onTerminal || now < progressDelayMs
        || (m_lastShown >= 0 && now - m_lastShown < progressIntervalMs))
        return;
    m_lastShown = now;
    QString text = QStringLiteral("%1: line %2").arg(m_command).arg(lineNumber);
    // Whole percent, rounded down: 65536 of 262144 bytes give 25. A size of 0 or -1 shows none,
    // which also keeps the division from meeting zero.
    if (m_inputSize > 0)
        text += QStringLiteral(" (%1 %)").arg(qMin<qint64>(100, bytesRead * 100 / m_inputSize));
    if (!m_failed.isEmpty())
        text += QStringLiteral(", %1 failed").arg(m_failed.size());
    QTextStream(stderr) << "\r\x1b[2K" << text << Qt::flush;
    m_progressShown = true;
}

void BatchProgress::clearProgress()
{
    if (!m_progressShown)
        return;
    QTextStream(stderr) << "\r\x1b[2K" << Qt::flush;
    m_progressShown = false;
}

void BatchProgress::print(const QString &message)
{
    clearProgress();
    printError(m_command, message);
}

void BatchProgress::printSummary()
{
    // Empty lines are left out of the total: 9 written, 3 failed and 2 empty give "wrote 9 of 12
    // symbols".
    const qint64 lines = m_written + m_failed.size();
    QString summary = QStringLiteral("wrote %1 of %2 %3")
                          .arg(m_written)
                          .arg(lines)
                          .arg(lines == 1 ? QStringLiteral("symbol") : QStringLiteral("symbols"));
    if (!m_failed.isEmpty()) {
        QStringList named;
        for (qsizetype i = 0; i < qMin(m_failed.size(), failedLinesNamed); ++i)
            named << QString::number(m_failed[i]);
        if (m_failed.size() > failedLinesNamed)
            named << QStringLiteral("...");
        summary += QStringLiteral("; %1 failed (line%2 %3)")
                       .arg(m_failed.size())
                       .arg(m_failed.size() == 1 ? QString() : QStringLiteral("s"), named.join(u", "));
    }
    if (m_empty > 0)
        summary += QStringLiteral("; %1 empty %2 skipped")
                       .arg(m_empty)
                       .arg(m_empty == 1 ? QStringLiteral("line") : QStringLiteral("lines"));
    print(summary);
}
