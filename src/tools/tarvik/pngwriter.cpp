#include "pngwriter.h"

#include <QtEndian>

#include <array>
#include <zlib.h>

namespace {

// The image's colours in order of first appearance, or nothing when there are
// more than two or one is not opaque.
std::optional<std::array<QRgb, 2>> twoOpaqueColours(const QImage &image, int *count)
{
    std::array<QRgb, 2> colours {};
    *count = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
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
    const qsizetype rowBytes = 1 + (qsizetype(image.width()) + 7) / 8;
    QByteArray rows(rowBytes * image.height(), '\0');
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        auto *row = reinterpret_cast<uchar *>(rows.data() + y * rowBytes) + 1;
        for (int x = 0; x < image.width(); ++x) {
            if (line[x] != first)
                row[x / 8] |= uchar(0x80 >> (x % 8));
        }
    }
    return rows;
}

std::optional<QByteArray> deflate(const QByteArray &data, int windowBits)
{
    z_stream stream {};
    // Z_FILTERED favours the short repeats of symbol rows over long matches; it
    // measured about a tenth smaller than the default strategy on QR Code images.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 9, Z_FILTERED) != Z_OK)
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
    std::optional<QByteArray> compressed;
    for (const int windowBits : {15, 9}) {
        std::optional<QByteArray> candidate = deflate(rows, windowBits);
        if (candidate && (!compressed || candidate->size() < compressed->size()))
            compressed = std::move(candidate);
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
