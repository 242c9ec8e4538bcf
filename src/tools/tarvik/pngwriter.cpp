#include "pngwriter.h"

#include <QtEndian>

#include <array>
#include <cstring>
#include <zlib.h>

namespace {

// The image's colours in order of first appearance, or nothing when there are
// more than two or one is not opaque.
std::optional<std::array<QRgb, 2>> twoOpaqueColours(const QImage &image, int *count)
{
    std::array<QRgb, 2> colours {};
    *count = 0;
    const int width = image.width();
    const qsizetype lineBytes = qsizetype(width) * 4;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        // The rows of a linear symbol repeat; a repeated row holds no new colour.
        if (y > 0 && std::memcmp(line, image.constScanLine(y - 1), size_t(lineBytes)) == 0)
            continue;
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = line[x];
            if (*count > 0 && pixel == colours[0])
                continue;
            if (*count > 1 && pixel == colours[1])
                continue;
            if (*count == 2 || qAlpha(pixel) != 255)
                return std::nullopt;
            colours[(*count)++] = pixel;
        }
    }
    return colours;
}

// Each row is a filter byte (0: none, which suits one bit per pixel best) and the
// row's pixels packed most significant bit first; 1 selects the second colour.
QByteArray packedRows(const QImage &image, QRgb first)
{
    const int width = image.width();
    const qsizetype rowBytes = 1 + (qsizetype(width) + 7) / 8;
    const qsizetype lineBytes = qsizetype(width) * 4;
    QByteArray rows(rowBytes * image.height(), '\0');
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        auto *row = reinterpret_cast<uchar *>(rows.data() + y * rowBytes);
        if (y > 0 && std::memcmp(line, image.constScanLine(y - 1), size_t(lineBytes)) == 0) {
            std::memcpy(row, row - rowBytes, size_t(rowBytes));
            continue;
        }
        for (int x = 0; x < width; ++x) {
            if (line[x] != first)
                row[1 + x / 8] |= uchar(0x80 >> (x % 8));
        }
    }
    return rows;
}

// zlib's window needs to reach back over the whole data (less the 262 bytes it keeps
// ahead) and no further, and its hash table no larger than the data: zlib clears both
// for every stream, which at full size costs more than a small label's compression.
int windowBitsFor(qsizetype dataBytes)
{
    int bits = 9;
    while (bits < 15 && (qsizetype(1) << bits) < dataBytes + 262)
        ++bits;
    return bits;
}

int memoryLevelFor(qsizetype dataBytes)
{
    int level = 1;
    while (level < 9 && (qsizetype(1) << (level + 7)) < dataBytes)
        ++level;
    return level;
}

std::optional<QByteArray> deflate(const QByteArray &data, int windowBits)
{
    z_stream stream {};
    // Z_FILTERED favours the short repeats of symbol rows over long matches; it
    // measured about a tenth smaller than the default strategy on QR Code images.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, memoryLevelFor(data.size()),
                     Z_FILTERED)
        != Z_OK)
        return std::nullopt;
    QByteArray out(qsizetype(deflateBound(&stream, uLong(data.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    const int status = ::deflate(&stream, Z_FINISH);
    out.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    if (status != Z_STREAM_END)
        return std::nullopt;
    return out;
}

void appendChunk(QByteArray &png, const char type[4], const QByteArray &data)
{
    char length[4];
    qToBigEndian(quint32(data.size()), length);
    png.append(length, 4);
    const qsizetype start = png.size();
    png.append(type, 4);
    png.append(data);
    const uLong crc
        = crc32(0, reinterpret_cast<const Bytef *>(png.constData() + start), uInt(png.size() - start));
    char crcBytes[4];
    qToBigEndian(quint32(crc), crcBytes);
    png.append(crcBytes, 4);
}

QByteArray bigEndian32(quint32 value)
{
    QByteArray bytes(4, Qt::Uninitialized);
    qToBigEndian(value, bytes.data());
    return bytes;
}

} // namespace

std::optional<QByteArray> twoColourPng(const QImage &image, std::optional<qreal> dotsPerInch)
{
    if (image.isNull())
        return std::nullopt;
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
    int count = 0;
    const std::optional<std::array<QRgb, 2>> colours = twoOpaqueColours(pixels, &count);
    if (!colours)
        return std::nullopt;

    // deflate's compressed size depends on its window in ways that are cheaper to
    // try than to predict: the smallest window often wins on small symbols.
    const QByteArray rows = packedRows(pixels, (*colours)[0]);
    const int widestWindow = windowBitsFor(rows.size());
    std::optional<QByteArray> compressed = deflate(rows, widestWindow);
    if (widestWindow > 9) {
        std::optional<QByteArray> small = deflate(rows, 9);
        if (small && (!compressed || small->size() < compressed->size()))
            compressed = std::move(small);
    }
    if (!compressed)
        return std::nullopt;

    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    // Width, height, bit depth 1, colour type 3 (palette), default compression,
    // filtering and no interlacing.
    appendChunk(png, "IHDR",
                bigEndian32(quint32(pixels.width())) + bigEndian32(quint32(pixels.height()))
                    + QByteArray("\x01\x03\x00\x00\x00", 5));
    QByteArray palette;
    for (int i = 0; i < count; ++i) {
        const QRgb colour = (*colours)[i];
        palette.append(char(qRed(colour))).append(char(qGreen(colour))).append(char(qBlue(colour)));
    }
    appendChunk(png, "PLTE", palette);
    if (dotsPerInch) {
        const QByteArray perMetre = bigEndian32(quint32(qRound(*dotsPerInch / 0.0254)));
        appendChunk(png, "pHYs", perMetre + perMetre + QByteArray(1, '\x01')); // unit: the metre
    }
    appendChunk(png, "IDAT", *compressed);
    appendChunk(png, "IEND", {});
    return png;
}
