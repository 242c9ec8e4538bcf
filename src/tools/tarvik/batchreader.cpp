/*
 * Cuts a device's bytes into numbered records at a separator byte, holding only what has been read
 * but not yet handed out. While the buffer has no separator, next calls fill for another chunk;
 * m_position marks the first byte not yet consumed.
 */
#include "batchreader.h"

#include <QFileDevice>

namespace {

constexpr qsizetype chunkSize = 64 * 1024;

} // namespace

BatchReader::BatchReader(QIODevice *device, Separator separator, qsizetype limit)
    : m_device(device)
    , m_separator(separator == Separator::Nul ? '\0' : '\n')
    , m_limit(limit)
{
}

bool BatchReader::fill()
{
    if (m_atEnd)
        return false;
    m_buffer.remove(0, m_position);
    m_position = 0;
    const QByteArray chunk = m_device->read(chunkSize);
    // Files and pipes block until there is data, so nothing read means the end.
    if (chunk.isEmpty()) {
        m_atEnd = true;
        if (const auto *file = qobject_cast<QFileDevice *>(m_device))
            m_error = file->error() != QFileDevice::NoError;
        return false;
    }
    m_buffer += chunk;
    m_bytesRead += chunk.size();
    return true;
}

std::optional<BatchReader::Record> BatchReader::next()
{
    Record record;
    qsizetype searchFrom = m_position;
    for (;;) {
        const qsizetype end = m_buffer.indexOf(m_separator, searchFrom);
        if (end >= 0) {
            record.bytes = m_buffer.mid(m_position, end - m_position);
            m_position = end + 1;
            break;
        }
        // Past the limit the record is dropped while its end is sought, so that
        // one endless line cannot fill memory.
        if (m_buffer.size() - m_position > m_limit) {
            record.tooLong = true;
            m_position = m_buffer.size();
        }
        // Taken before fill, which drops the consumed bytes from the front: with 100 buffered and
        // m_position at 40, the 60 kept bytes move to 0 and the search goes on at 60, where the
        // new chunk starts.
        searchFrom = m_buffer.size() - m_position;
        if (!fill()) {
            // A separator at the very end opens no further record: "a\nb\n" gives two, as "a\nb"
            // does.
            if (m_position >= m_buffer.size() && !record.tooLong)
                return std::nullopt;
            record.bytes = m_buffer.mid(m_position);
            m_position = m_buffer.size();
            break;
        }
    }
    if (record.bytes.size() > m_limit)
        record.tooLong = true;
    if (record.tooLong)
        record.bytes.clear();
    if (m_separator == '\n' && record.bytes.endsWith('\r'))
        record.bytes.chop(1);
    record.number = ++m_number;
    return record;
}
