#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QString>

// Progress and the closing summary of `tarvik encode --batch`. Progress is shown
// only on a terminal and only once a run has taken a while, on one line that is
// cleared before anything else is printed.
class BatchProgress
{
public:
    // `inputSize` is the batch file's size in bytes, or -1 when it is unknown (a pipe).
    BatchProgress(const QString &command, qint64 inputSize);

    void lineDone(qint64 lineNumber, qint64 bytesRead, bool written);
    void emptyLine() { ++m_empty; }
    // Prints a message of the run, clearing the progress line first.
    void print(const QString &message);
    void printSummary();

private:
    void clearProgress();

    QString m_command;
    qint64 m_inputSize;
    bool m_onTerminal;
    QElapsedTimer m_clock;
    qint64 m_lastShown = -1;
    bool m_progressShown = false;
    qint64 m_written = 0;
    qint64 m_empty = 0;
    QList<qint64> m_failed;
};
