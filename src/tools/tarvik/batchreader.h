#pragma once

#include <QByteArray>
#include <QIODevice>

#include <optional>

// Reads the payloads of `tarvik encode --batch` one record at a time, so that a
// long batch file is never held in memory whole: records end at a line break,
// or at a NUL byte for binary payloads.
class BatchReader
{
public:
    enum class Separator { LineBreak, Nul };

    struct Record
    {
        qint64 number = 0; // 1 for the first record
        QByteArray bytes; // without its separator (and, for lines, without a carriage return before it)
        bool tooLong = false; // longer than the limit: `bytes` is empty and the rest was skipped
    };

    BatchReader(QIODevice *device, Separator separator, qsizetype limit);

    // The next record, or nothing at the end of the input or after a read error.
    std::optional<Record> next();
    bool hasError() const { return m_error; }
    // How far the reader got, for progress on a file of known size.
    qint64 bytesRead() const { return m_bytesRead; }

private:
    bool fill();

    QIODevice *m_device;
    char m_separator;
    qsizetype m_limit;
    QByteArray m_buffer;
    qsizetype m_position = 0;
    qint64 m_number = 0;
    qint64 m_bytesRead = 0;
    bool m_atEnd = false;
    bool m_error = false;
};
