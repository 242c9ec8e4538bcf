#include "greyconversion_p.h"

#include <QColorSpace>
#include <QSysInfo>

#include <algorithm>
#include <array>

namespace Tarvik {

namespace {

// Qt converts a palette image to grey through 32-bit colour, pixel by pixel: for a
// 1-bit picture that costs more than reading it. Each palette entry has a single grey
// value, so Qt converts the palette once, as a one-line image holding every entry, and
// the pixels are mapped through the result. An index beyond the palette, which Qt
// would look up in memory it never set, reads as opaque black.
std::array<uchar, 256> greyPalette(const QImage &image)
{
    const QList<QRgb> colours = image.colorTable();
    QImage palette(int(colours.size()), 1, QImage::Format_Indexed8);
    palette.setColorTable(colours);
    palette.setColorSpace(image.colorSpace());
    for (int i = 0; i < palette.width(); ++i)
        palette.scanLine(0)[i] = uchar(i);
    std::array<uchar, 256> table {};
    if (palette.isNull())
        return table;
    const QImage grey = palette.convertToFormat(QImage::Format_Grayscale8);
    std::copy_n(grey.constScanLine(0), std::min<qsizetype>(grey.width(), 256), table.begin());
    return table;
}

} // namespace

QImage toGrayscale8(const QImage &image)
{
    const QImage::Format format = image.format();
    const bool palette = format == QImage::Format_Mono || format == QImage::Format_MonoLSB
        || format == QImage::Format_Indexed8;
    // Qt 6.4 turns RGBA64_Premultiplied into grey through a lookup table that a colour
    // above its alpha (no valid premultiplied pixel, but any buffer may hold one)
    // indexes far beyond its end. Unpremultiplying first clamps such pixels and gives
    // valid ones the same grey.
    if (format == QImage::Format_RGBA64_Premultiplied)
        return image.convertToFormat(QImage::Format_RGBA64).convertToFormat(QImage::Format_Grayscale8);
    if (!palette)
        return image.convertToFormat(QImage::Format_Grayscale8);

    QImage grey(image.size(), QImage::Format_Grayscale8);
    if (grey.isNull())
        return grey;
    const std::array<uchar, 256> table = greyPalette(image);
    const int width = image.width();
    for (int y = 0; y < image.height(); ++y) {
        const uchar *in = image.constScanLine(y);
        uchar *out = grey.scanLine(y);
        if (format == QImage::Format_Indexed8) {
            for (int x = 0; x < width; ++x)
                out[x] = table[in[x]];
        } else if (format == QImage::Format_Mono) {
            for (int x = 0; x < width; ++x)
                out[x] = table[(in[x >> 3] >> (7 - (x & 7))) & 1];
        } else {
            for (int x = 0; x < width; ++x)
                out[x] = table[(in[x >> 3] >> (x & 7)) & 1];
        }
    }
    return grey;
}

namespace {

// The reader's luminance, ITU-R BT.601 weights in tenths of a thousand with rounding.
inline uchar readerLuminance(unsigned red, unsigned green, unsigned blue)
{
    return uchar((306 * red + 601 * green + 117 * blue + 0x200) >> 10);
}

template<int Red, int Green, int Blue, int PixelBytes> void convertLines(const QImage &image, QImage &grey)
{
    const int width = image.width();
    for (int y = 0; y < image.height(); ++y) {
        const uchar *in = image.constScanLine(y);
        uchar *out = grey.scanLine(y);
        for (int x = 0; x < width; ++x, in += PixelBytes)
            out[x] = readerLuminance(in[Red], in[Green], in[Blue]);
    }
}

constexpr bool littleEndian = QSysInfo::ByteOrder == QSysInfo::LittleEndian;

} // namespace

QImage toReaderGrey(const QImage &image)
{
    switch (image.format()) {
    case QImage::Format_Invalid:
    case QImage::Format_Alpha8:
    case QImage::NImageFormats:
        return {};
    case QImage::Format_Grayscale8:
        return image;
    default:
        break;
    }
    const QImage::Format format = image.format();
    const bool readInPlace = format == QImage::Format_RGB32 || format == QImage::Format_ARGB32
        || format == QImage::Format_ARGB32_Premultiplied || format == QImage::Format_RGB888
        || format == QImage::Format_BGR888 || format == QImage::Format_RGBX8888
        || format == QImage::Format_RGBA8888 || format == QImage::Format_RGBA8888_Premultiplied
        || format == QImage::Format_Grayscale16;
    if (!readInPlace)
        return toGrayscale8(image);

    QImage grey(image.size(), QImage::Format_Grayscale8);
    if (grey.isNull())
        return grey;
    switch (format) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        // Native-endian 0xAARRGGBB words.
        if constexpr (littleEndian)
            convertLines<2, 1, 0, 4>(image, grey);
        else
            convertLines<1, 2, 3, 4>(image, grey);
        break;
    case QImage::Format_RGB888:
        convertLines<0, 1, 2, 3>(image, grey);
        break;
    case QImage::Format_BGR888:
        convertLines<2, 1, 0, 3>(image, grey);
        break;
    case QImage::Format_RGBX8888:
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied:
        convertLines<0, 1, 2, 4>(image, grey);
        break;
    default: {
        // Grayscale16: native-endian samples, of which the reader takes the more
        // significant byte. The bytes are read one by one, since a buffer handed to
        // QImage may have lines of an odd length.
        const int highByte = littleEndian ? 1 : 0;
        for (int y = 0; y < image.height(); ++y) {
            const uchar *in = image.constScanLine(y) + highByte;
            uchar *out = grey.scanLine(y);
            for (int x = 0; x < image.width(); ++x)
                out[x] = in[2 * x];
        }
        break;
    }
    }
    return grey;
}

} // namespace Tarvik
