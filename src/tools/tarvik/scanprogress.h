#pragma once

#include <QElapsedTimer>
#include <QString>

// "N of M pictures" on standard error while a long scan runs, only when standard
// error is a terminal: a line rewritten in place at most ten times a second, shown
// once the scan has taken a second, and cleared before other text goes to the
// terminal and at the end.
class ScanProgress
{
public:
    ScanProgress(const QString &command, int total);
    ~ScanProgress();

    void advance();
    // Removes the line, so that a message can be printed in its place.
    void clear();
    // The same, before lines on standard output, when that is the same terminal.
    void clearForOutput();

private:
    QString m_command;
    int m_total;
    int m_done = 0;
    bool m_enabled;
    bool m_sharesTerminal;
    bool m_shown = false;
    QElapsedTimer m_sinceStart;
    qint64 m_lastShown = 0;
};
