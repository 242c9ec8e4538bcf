/*
 * Builds picture files in memory, so that a header can claim more than the data holds or the data
 * can stop early. The PNG functions end in pngFile(), which frames the parts with pngChunk() so
 * that lengths and checksums match even where the claimed size is false. The BMP functions make
 * the pixel bytes first, since the header carries their size. The JPEG functions let Qt write a
 * real file, split it with jpegSegments() and join the changed pieces again.
 */
#include "picturefiles.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QList>
#include <QtEndian>

#include <zlib.h>

namespace TestSupport {

namespace {

QByteArray bigEndian(quint32 value)
{
    QByteArray bytes(4, Qt::Uninitialized);
    qToBigEndian(value, bytes.data());
    return bytes;
}

QByteArray littleEndian16(int value)
{
    QByteArray bytes(2, Qt::Uninitialized);
    qToLittleEndian(quint16(value), bytes.data());
    return bytes;
}

// Takes 64 bits and keeps the low 32, so a negative height comes out in two's complement: -2
// becomes fe ff ff ff.
QByteArray littleEndian32(qint64 value)
{
    QByteArray bytes(4, Qt::Uninitialized);
    qToLittleEndian(quint32(value), bytes.data());
    return bytes;
}

// Length, type, data and CRC-32 (ISO 3309), as PNG chunks carry them.
QByteArray pngChunk(const QByteArray &type, const QByteArray &data)
{
    const QByteArray typed = type + data;
    const auto crc = crc32(0, reinterpret_cast<const Bytef *>(typed.constData()), uInt(typed.size()));
    return bigEndian(quint32(data.size())) + typed + bigEndian(quint32(crc));
}

QByteArray pngFile(quint32 width, quint32 height, int bitDepth, int colourType, const QByteArray &zlibData,
                   bool interlaced = false, const QByteArray &paletteChunks = {})
{
    // Compression and filter method are both 0. Palette chunks go between this header and the
    // pixel data, as PNG requires.
    const QByteArray header = bigEndian(width) + bigEndian(height) + char(bitDepth) + char(colourType)
        + QByteArray(2, '\0') + char(interlaced ? 1 : 0);
    return QByteArray::fromHex("89504e470d0a1a0a") + pngChunk("IHDR", header) + paletteChunks
        + pngChunk("IDAT", zlibData) + pngChunk("IEND", {});
}

int samplesPerPixel(int colourType)
{
    return colourType == 2 ? 3 : colourType == 6 ? 4 : colourType == 4 ? 2 : 1;
}

// JPEG segments from the start-of-image marker on: each marker with its payload, a
// scan with its entropy-coded data.
QList<QByteArray> jpegSegments(const QByteArray &jpeg)
{
    QList<QByteArray> segments;
    // Skips the start-of-image marker. The list holds neither that nor the end-of-image marker
    // (0xD9) that stops the loop, so callers add them back.
    qsizetype at = 2;
    while (at + 4 <= jpeg.size() && uchar(jpeg[at + 1]) != 0xD9) {
        // The stored length counts its own two bytes but not the marker's: a length of 16 at
        // offset 2 ends the segment at 20.
        qsizetype end = at + 2 + qFromBigEndian<quint16>(jpeg.constData() + at + 2);
        if (uchar(jpeg[at + 1]) == 0xDA) {
            // Entropy-coded data ends at a marker other than a stuffed zero or a restart.
            while (end + 1 < jpeg.size()
                   && !(uchar(jpeg[end]) == 0xFF && uchar(jpeg[end + 1]) != 0
                        && (uchar(jpeg[end + 1]) < 0xD0 || uchar(jpeg[end + 1]) > 0xD7)))
                ++end;
        }
        segments << jpeg.mid(at, end - at);
        at = end;
    }
    return segments;
}

QByteArray writtenJpeg(const QImage &image, bool progressive)
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return jpeg;
}

} // namespace

QByteArray pngHeader(quint32 width, quint32 height)
{
    return pngFile(width, height, 8, 0, QByteArray::fromHex("789c030000000001"));
}

// A row is one filter byte and its samples: 1000 pixels of 16-bit RGB take 1 + 1000 * 3 * 16 / 8 =
// 6001 bytes. The division rounds down, so below 8 bits the width has to fill whole bytes.
QByteArray zeroPng(QSize size, int bitDepth, int colourType)
{
    // Deflated row by row: the picture in its own depth would take gigabytes.
    const QByteArray row(1 + qsizetype(size.width()) * samplesPerPixel(colourType) * bitDepth / 8, '\0');
    z_stream stream {};
    // 15 window bits give the zlib wrapper that IDAT needs; Z_RLE looks only for runs of one byte,
    // which is quick and enough for zeros.
    deflateInit2(&stream, 9, Z_DEFLATED, 15, 9, Z_RLE);
    QByteArray compressed;
    QByteArray chunk(1 << 16, Qt::Uninitialized);
    // One turn more than there are rows: the last passes no input but Z_FINISH, which makes
    // deflate write out what it still holds.
    for (int y = 0; y <= size.height(); ++y) {
        const bool last = y == size.height();
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(row.constData()));
        stream.avail_in = last ? 0 : uInt(row.size());
        // A full chunk may mean that more output is waiting, so deflate runs again until it leaves
        // room.
        do {
            stream.next_out = reinterpret_cast<Bytef *>(chunk.data());
            stream.avail_out = uInt(chunk.size());
            deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            compressed.append(chunk.constData(), chunk.size() - stream.avail_out);
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    return pngFile(quint32(size.width()), quint32(size.height()), bitDepth, colourType, compressed);
}

QByteArray encodePng(QSize size, const PngLayout &layout, const PngSample &sample, const QList<QRgb> &palette)
{
    const int channels = samplesPerPixel(layout.colourType);
    QByteArray raw;
    // One filtered row of the pixels from x0 on, every dx-th; samples below 8 bits are
    // packed from the most significant bit.
    const auto appendRow = [&](int y, int x0, int dx) {
        raw += '\0'; // filter type None
        uint bits = 0;
        int count = 0;
        for (int x = x0; x < size.width(); x += dx) {
            for (int channel = 0; channel < channels; ++channel) {
                const int value = sample(x, y, channel);
                if (layout.bitDepth == 16) {
                    raw += char(value >> 8);
                    raw += char(value);
                    continue;
                }
                // A sample of 2^bitDepth or more would spill into its neighbour's bits. The depths
                // 1, 2, 4 and 8 divide 8, so count meets 8 exactly.
                bits = (bits << layout.bitDepth) | uint(value);
                count += layout.bitDepth;
                if (count == 8) {
                    raw += char(bits);
                    bits = 0;
                    count = 0;
                }
            }
        }
        // Pads the row's last byte with zero bits on the right: at depth 2 the samples 1, 2, 3
        // leave 011011, written as 01101100.
        if (count > 0)
            raw += char(bits << (8 - count));
    };
    if (layout.interlaced) {
        // The seven passes of Adam7: first column and row, column and row step.
        constexpr int passes[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                      {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
        for (const auto &pass : passes) {
            // A pass without columns must not leave even its filter bytes: a picture 4 wide has no
            // second pass, as that starts at column 4.
            if (pass[0] >= size.width())
                continue;
            for (int y = pass[1]; y < size.height(); y += pass[3])
                appendRow(y, pass[0], pass[2]);
        }
    } else {
        for (int y = 0; y < size.height(); ++y)
            appendRow(y, 0, 1);
    }
    QByteArray paletteChunks;
    if (!palette.isEmpty()) {
        QByteArray colours;
        QByteArray alphas;
        for (const QRgb colour : palette) {
            // The byte array in the middle makes + join bytes; two chars would be added as
            // integers.
            colours += char(qRed(colour)) + QByteArray(1, char(qGreen(colour))) + char(qBlue(colour));
            alphas += char(qAlpha(colour));
        }
        paletteChunks = pngChunk("PLTE", colours);
        if (alphas.count(char(255)) != alphas.size())
            paletteChunks += pngChunk("tRNS", alphas);
    }
    // qCompress puts a four-byte length before the zlib stream, which has no place in IDAT.
    return pngFile(quint32(size.width()), quint32(size.height()), layout.bitDepth, layout.colourType,
                   qCompress(raw).mid(4), layout.interlaced, paletteChunks);
}

QByteArray onePixelGif(QSize screen, bool complete)
{
    // Screen with a two-colour table, then a 1 x 1 frame: LZW minimum code size 2 and
    // one sub-block with the codes clear, 0, end.
    QByteArray gif = "GIF89a" + littleEndian16(screen.width()) + littleEndian16(screen.height())
        + QByteArray::fromHex("800000"
                              "000000"
                              "ffffff");
    gif += ',' + littleEndian16(0) + littleEndian16(0) + littleEndian16(1) + littleEndian16(1) + '\0';
    gif += QByteArray::fromHex("02"
                               "024401");
    // The whole file adds the block terminator and the trailer. The cut one loses the last data
    // byte while its sub-block still announces two, so a decoder runs out of input.
    return complete ? gif
            + QByteArray::fromHex("00"
                                  "3b")
                    : gif.left(gif.size() - 1);
}

QByteArray rleBmp(QSize size, bool complete)
{
    QByteArray row;
    // A run's count is one byte, so a row 600 wide becomes runs of 255, 255 and 90.
    for (int left = size.width(); left > 0; left -= 255)
        row += char(qMin(left, 255)) + QByteArray(1, char(200));
    QByteArray pixels;
    for (int y = 0; y < size.height(); ++y)
        pixels += row + QByteArray(2, '\0'); // end of line
    pixels += QByteArray::fromHex("0001"); // end of bitmap
    // Drops the end of bitmap, the last end of line and half of the last row's runs: at width 600
    // that is 2 + 2 + 3 bytes. The sizes in the header are taken afterwards and fit the shortened
    // data.
    if (!complete)
        pixels.chop(2 + 2 + row.size() / 2);
    QByteArray palette;
    for (int i = 0; i < 256; ++i)
        palette += QByteArray(3, char(i)) + '\0';
    const qint64 offset = 14 + 40 + palette.size();
    return "BM" + littleEndian32(offset + pixels.size()) + littleEndian32(0) + littleEndian32(offset)
        + littleEndian32(40) + littleEndian32(size.width()) + littleEndian32(size.height())
        + littleEndian16(1) + littleEndian16(8) + littleEndian32(1) + littleEndian32(pixels.size())
        + littleEndian32(2835) + littleEndian32(2835) + littleEndian32(256) + littleEndian32(0) + palette
        + pixels;
}

QByteArray rleBmpSkippingPixels(QSize size)
{
    QByteArray pixels;
    for (int y = 0; y < size.height(); ++y)
        pixels += QByteArray::fromHex("0101") + QByteArray(2, '\0'); // one pixel of index 1, end of line
    pixels += QByteArray::fromHex("0001"); // end of bitmap
    const QByteArray palette = QByteArray::fromHex("32323200c8c8c800");
    const qint64 offset = 14 + 40 + palette.size();
    return "BM" + littleEndian32(offset + pixels.size()) + littleEndian32(0) + littleEndian32(offset)
        + littleEndian32(40) + littleEndian32(size.width()) + littleEndian32(size.height())
        + littleEndian16(1) + littleEndian16(8) + littleEndian32(1) + littleEndian32(pixels.size())
        + littleEndian32(2835) + littleEndian32(2835) + littleEndian32(2) + littleEndian32(0) + palette
        + pixels;
}

QByteArray indexedBmp(QSize size, int tableEntries, int index, bool topDown, bool complete)
{
    QByteArray palette;
    for (int i = 0; i < tableEntries; ++i)
        palette += QByteArray(3, char(i)) + '\0';
    // BMP rows are padded to a multiple of four bytes: a width of 5 takes 8.
    const qint64 stride = (qint64(size.width()) + 3) / 4 * 4;
    const QByteArray pixels = complete ? QByteArray(stride * size.height(), char(index)) : QByteArray();
    const qint64 offset = 14 + 40 + palette.size();
    return "BM" + littleEndian32(offset + pixels.size()) + littleEndian32(0) + littleEndian32(offset)
        + littleEndian32(40) + littleEndian32(size.width())
        + littleEndian32(topDown ? -size.height() : size.height()) + littleEndian16(1) + littleEndian16(8)
        + littleEndian32(0) + littleEndian32(pixels.size()) + littleEndian32(2835) + littleEndian32(2835)
        + littleEndian32(tableEntries) + littleEndian32(0) + palette + pixels;
}

// The data starts at 22, after the 6-byte header and the one 16-byte entry.
QByteArray iconHolding(const QByteArray &data)
{
    // Reserved, type 1 (icon), one entry: 16 x 16, no palette, one plane, 32 bits, its
    // size and offset.
    return littleEndian16(0) + littleEndian16(1) + littleEndian16(1) + QByteArray::fromHex("10100000")
        + littleEndian16(1) + littleEndian16(32) + littleEndian32(data.size()) + littleEndian32(22) + data;
}

QByteArray mngClaiming(QSize frame, QSize picture)
{
    // MHDR: frame width and height, ticks a second, layers, frames, play time, profile.
    const QByteArray header = bigEndian(quint32(frame.width())) + bigEndian(quint32(frame.height()))
        + bigEndian(1) + bigEndian(1) + bigEndian(1) + bigEndian(0) + bigEndian(1);
    const QByteArray pictureHeader = bigEndian(quint32(picture.width()))
        + bigEndian(quint32(picture.height())) + QByteArray::fromHex("0800000000");
    return QByteArray::fromHex("8a4d4e470d0a1a0a") + pngChunk("MHDR", header)
        + pngChunk("IHDR", pictureHeader) + pngChunk("IDAT", QByteArray::fromHex("789c030000000001"))
        + pngChunk("IEND", {}) + pngChunk("MEND", {});
}

QByteArray jpegClaiming(QSize size, bool progressive)
{
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(Qt::gray);
    QByteArray jpeg = "\xff\xd8";
    for (QByteArray segment : jpegSegments(writtenJpeg(image, progressive))) {
        const uchar marker = uchar(segment[1]);
        if (marker == 0xC0 || marker == 0xC2) {
            // Height and width follow the marker (2 bytes), the length (2) and the sample
            // precision (1). Both are 16-bit fields, so a size above 65535 would wrap.
            qToBigEndian(quint16(size.height()), segment.data() + 5);
            qToBigEndian(quint16(size.width()), segment.data() + 7);
        }
        // Keeps the scan header and 8 bytes after it, so a decoder gets as far as starting the
        // scan at the claimed size.
        if (marker == 0xDA)
            return jpeg + segment.left(2 + qFromBigEndian<quint16>(segment.constData() + 2) + 8);
        jpeg += segment;
    }
    return jpeg;
}

QByteArray progressiveJpegWithRepeatedScan(int repeats)
{
    QImage image(64, 64, QImage::Format_Grayscale8);
    image.fill(128);
    const QList<QByteArray> segments = jpegSegments(writtenJpeg(image, true));
    // Each scan is a segment with its own data, so the last segment is the last scan. With
    // `repeats` 0 the file has just the scans Qt wrote.
    return "\xff\xd8" + segments.join() + segments.last().repeated(repeats) + "\xff\xd9";
}

} // namespace TestSupport
