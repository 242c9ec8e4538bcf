#include "greyconversion_p.h"

#include <QColorSpace>

#include <algorithm>
#include <array>

namespace Tarvik {

namespace {

// Qt converts a palette image to grey through 32-bit colour, pixel by pixel: for a
// 1-bit picture that costs more than reading it. Each palette entry has a single grey
// value, so Qt converts the palette once, as a one-line image holding every entry, and
// the pixels are mapped through the result.
std::array<uchar, 256> greyPalette(const QImage &image)
{
    const QList<QRgb> colours = image.colorTable();
    QImage palette(int(colours.size()), 1, QImage::Format_Indexed8);
    palette.setColorTable(colours);
    palette.setColorSpace(image.colorSpace());
    for (int i = 0; i < palette.width(); ++i)
        palette.scanLine(0)[i] = uchar(i);
    const QImage grey = palette.convertToFormat(QImage::Format_Grayscale8);
    std::array<uchar, 256> table {};
    std::copy_n(grey.constScanLine(0), grey.width(), table.begin());
    return table;
}

// An index beyond the palette is left to Qt to interpret.
bool indexesInPalette(const QImage &image)
{
    if (image.format() != QImage::Format_Indexed8)
        return image.colorCount() >= 2;
    if (image.colorCount() >= 256)
        return true;
    uchar highest = 0;
    for (int y = 0; y < image.height(); ++y) {
        const uchar *line = image.constScanLine(y);
        highest = std::max(highest, *std::max_element(line, line + image.width()));
    }
    return highest < image.colorCount();
}

} // namespace

QImage toGrayscale8(const QImage &image)
{
    const QImage::Format format = image.format();
    const bool palette
        = format == QImage::Format_Mono || format == QImage::Format_MonoLSB || format == QImage::Format_Indexed8;
    if (!palette || !indexesInPalette(image))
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

} // namespace Tarvik
