#include "picturestructure_p.h"

#include <QtEndian>

#include <algorithm>

namespace Tarvik {

namespace {

// Reads little-endian fields from `bytes`, remembering whether any lay beyond its end.
class Cursor
{
public:
    explicit Cursor(QByteArrayView bytes, qsizetype position = 0)
        : m_bytes(bytes)
        , m_position(position)
    {
    }

    bool atEnd() const { return m_position >= m_bytes.size(); }
    bool overrun() const { return m_overrun; }
    qsizetype position() const { return m_position; }

    uint byte() { return take(1) ? uchar(m_bytes[m_position - 1]) : 0; }
    uint word() { return take(2) ? qFromLittleEndian<quint16>(m_bytes.data() + m_position - 2) : 0; }
    void skip(qsizetype count) { take(count); }

private:
    bool take(qsizetype count)
    {
        if (count > m_bytes.size() - m_position) {
            m_position = m_bytes.size();
            m_overrun = true;
            return false;
        }
        m_position += count;
        return true;
    }

    QByteArrayView m_bytes;
    qsizetype m_position;
    bool m_overrun = false;
};

// The size of the colour table a GIF flags byte announces.
qsizetype gifColourTable(uint flags)
{
    return flags & 0x80 ? 3 << ((flags & 7) + 1) : 0;
}

// Data sub-blocks, each a length byte and that many bytes, up to a zero length.
void skipSubBlocks(Cursor &cursor)
{
    for (uint length = cursor.byte(); length != 0 && !cursor.overrun(); length = cursor.byte())
        cursor.skip(length);
}

qint32 readInt32(QByteArrayView bytes, qsizetype at)
{
    return at + 4 <= bytes.size() ? qFromLittleEndian<qint32>(bytes.data() + at) : 0;
}

quint16 readUInt16(QByteArrayView bytes, qsizetype at)
{
    return at + 2 <= bytes.size() ? qFromLittleEndian<quint16>(bytes.data() + at) : 0;
}

// RLE8 and RLE4 data from `start`: pairs of a count and a value, or after a zero count
// an end of line (0), the end of the bitmap (1), a move (2, two bytes), or a run of
// literal pixels padded to an even number of bytes.
bool rleComplete(QByteArrayView bytes, qsizetype start, qint64 height, bool fourBit)
{
    Cursor cursor(bytes, start);
    qint64 line = 0;
    while (!cursor.overrun() && line < height) {
        const uint count = cursor.byte();
        const uint code = cursor.byte();
        if (cursor.overrun())
            break;
        if (count != 0)
            continue;
        if (code == 0) {
            ++line;
        } else if (code == 1) {
            return true;
        } else if (code == 2) {
            cursor.byte();
            line += cursor.byte();
        } else {
            const qsizetype literal = fourBit ? (code + 1) / 2 : code;
            cursor.skip(literal + (literal & 1));
        }
    }
    return line >= height;
}

} // namespace

std::optional<GifLayout> gifLayout(QByteArrayView bytes)
{
    if (!bytes.startsWith("GIF87a") && !bytes.startsWith("GIF89a"))
        return std::nullopt;
    Cursor cursor(bytes, 6);
    GifLayout layout;
    int width = int(cursor.word());
    int height = int(cursor.word());
    const uint flags = cursor.byte();
    cursor.skip(2 + gifColourTable(flags));
    while (!cursor.overrun() && !cursor.atEnd()) {
        const uint introducer = cursor.byte();
        if (introducer == 0x21) { // extension: its label, then sub-blocks
            cursor.byte();
            skipSubBlocks(cursor);
        } else if (introducer == 0x2C) { // the first frame
            const uint left = cursor.word();
            const uint top = cursor.word();
            width = std::max<int>(width, int(left + cursor.word()));
            height = std::max<int>(height, int(top + cursor.word()));
            cursor.skip(gifColourTable(cursor.byte()) + 1); // the table, the LZW code size
            skipSubBlocks(cursor);
            layout.firstFrameComplete = !cursor.overrun();
            break;
        } else { // the trailer, or bytes Qt's decoder is left to judge
            layout.firstFrameComplete = true;
            break;
        }
    }
    layout.decodedSize = QSize(width, height);
    return layout;
}

std::optional<QSize> iconClaimedSize(QByteArrayView bytes)
{
    const quint16 type = readUInt16(bytes, 2);
    if (bytes.size() < 6 || readUInt16(bytes, 0) != 0 || (type != 1 && type != 2))
        return std::nullopt;
    QSize largest;
    const int count = readUInt16(bytes, 4);
    for (int entry = 0; entry < count; ++entry) {
        const qsizetype at = 6 + 16 * qsizetype(entry);
        if (at + 16 > bytes.size())
            break;
        // A byte each, 0 for 256.
        int width = uchar(bytes[at]) ? uchar(bytes[at]) : 256;
        int height = uchar(bytes[at + 1]) ? uchar(bytes[at + 1]) : 256;
        const qsizetype data = quint32(readInt32(bytes, at + 12));
        if (data >= 0 && data + 24 <= bytes.size() && bytes.sliced(data).startsWith("\x89PNG\r\n\x1a\n")) {
            width = int(qFromBigEndian<quint32>(bytes.data() + data + 16) & 0x7fffffff);
            height = int(qFromBigEndian<quint32>(bytes.data() + data + 20) & 0x7fffffff);
        } else if (data >= 0 && data + 12 <= bytes.size() && readInt32(bytes, data) >= 40) {
            // The height of a BMP entry counts its mask too.
            width = std::max(width, int(qAbs(qint64(readInt32(bytes, data + 4))) & 0x7fffffff));
            height = std::max(height, int(qAbs(qint64(readInt32(bytes, data + 8)) / 2) & 0x7fffffff));
        }
        if (qint64(width) * height > qint64(largest.width()) * largest.height())
            largest = QSize(width, height);
    }
    return largest;
}

bool bmpPixelDataComplete(QByteArrayView bytes)
{
    if (!bytes.startsWith("BM") || bytes.size() < 26)
        return true;
    const qint64 offset = quint32(readInt32(bytes, 10));
    const qint32 headerSize = readInt32(bytes, 14);
    qint64 width = 0;
    qint64 height = 0;
    int depth = 0;
    qint32 compression = 0;
    if (headerSize == 12) { // OS/2 1.x
        width = readUInt16(bytes, 18);
        height = readUInt16(bytes, 20);
        depth = readUInt16(bytes, 24);
    } else if (headerSize >= 40) {
        width = readInt32(bytes, 18);
        height = qAbs(qint64(readInt32(bytes, 22))); // negative for rows top to bottom
        depth = readUInt16(bytes, 28);
        compression = readInt32(bytes, 30);
    }
    if (width <= 0 || height <= 0 || depth <= 0 || depth > 64 || offset > bytes.size())
        return true; // Qt's decoder refuses it or not: nothing more to say
    switch (compression) {
    case 0: // uncompressed
    case 3: // bit fields
    case 6: { // bit fields with alpha
        // Rows are padded to four bytes; some writers leave out the last row's padding.
        const qint64 stride = (width * depth + 31) / 32 * 4;
        const qint64 available = bytes.size() - offset;
        return height - 1 <= available / stride
            && stride * (height - 1) + (width * depth + 7) / 8 <= available;
    }
    case 1:
        return rleComplete(bytes, offset, height, false);
    case 2:
        return rleComplete(bytes, offset, height, true);
    default:
        return true;
    }
}

} // namespace Tarvik
