/*
 * Keeps a counter line on standard error that is rewritten in place. m_shown records whether the
 * line is on the screen: advance sets it and clear resets it, so clearing twice writes nothing the
 * second time.
 */
#include "scanprogress.h"

#include <cstdio>
#include <unistd.h>

namespace {

constexpr qint64 delayMilliseconds = 1000;
constexpr qint64 intervalMilliseconds = 100;

} // namespace

ScanProgress::ScanProgress(const QString &command, int total)
    : m_command(command)
    , m_total(total)
    , m_enabled(total > 1 && isatty(fileno(stderr)))
    , m_sharesTerminal(m_enabled && isatty(fileno(stdout)))
{
    m_sinceStart.start();
}

void ScanProgress::clearForOutput()
{
    if (m_sharesTerminal)
        clear();
}

ScanProgress::~ScanProgress()
{
    clear();
}

void ScanProgress::advance()
{
    ++m_done;
    // The last picture draws nothing, since the line would be erased at once.
    if (!m_enabled || m_done == m_total)
        return;
    const qint64 now = m_sinceStart.elapsed();
    // The interval applies only while a line is visible; after a clear, the next call past the
    // first second redraws it immediately.
    if (now < delayMilliseconds || (m_shown && now - m_lastShown < intervalMilliseconds))
        return;
    m_lastShown = now;
    m_shown = true;
    const QByteArray line
        = QStringLiteral("\r%1: %2 of %3 pictures").arg(m_command).arg(m_done).arg(m_total).toUtf8();
    std::fputs(line.constData(), stderr);
    std::fflush(stderr);
}

void ScanProgress::clear()
{
    if (!m_shown)
        return;
    m_shown = false;
    // Back to the start of the line and erase to its end.
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
}
