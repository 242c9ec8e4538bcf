#include "gridrenderer_p.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace Tarvik {

namespace {

class RowWriter
{
public:
    RowWriter(QImage &image, int scaleY)
        : m_bits(image.bits())
        , m_bytesPerLine(image.bytesPerLine())
        , m_rowBytes(std::size_t(image.width()) * sizeof(QRgb))
        , m_scaleY(scaleY)
    {
    }

    QRgb *line(int y) const { return reinterpret_cast<QRgb *>(m_bits + qsizetype(y) * m_bytesPerLine); }

    // Copies the finished first line of a block of scaleY lines to the others.
    void repeat(int y) const
    {
        const uchar *first = m_bits + qsizetype(y) * m_bytesPerLine;
        for (int k = 1; k < m_scaleY; ++k)
            std::memcpy(m_bits + qsizetype(y + k) * m_bytesPerLine, first, m_rowBytes);
    }

    // Copies a whole block of scaleY lines, for a grid row equal to the one before.
    void copyBlock(int from, int to) const
    {
        for (int k = 0; k < m_scaleY; ++k)
            std::memcpy(m_bits + qsizetype(to + k) * m_bytesPerLine,
                        m_bits + qsizetype(from + k) * m_bytesPerLine, m_rowBytes);
    }

    void fill(int from, int count, QRgb value, int width) const
    {
        for (int y = from; y < from + count; ++y)
            std::fill_n(line(y), width, value);
    }

private:
    uchar *m_bits;
    qsizetype m_bytesPerLine;
    std::size_t m_rowBytes;
    int m_scaleY;
};

} // namespace

QImage renderImage(const ModuleGrid &grid, const QColor &foreground, const QColor &background, int scaleX,
                   int scaleY)
{
    if (grid.isEmpty() || scaleX < 1 || scaleY < 1)
        return {};
    const QSize outer = grid.outerSize();
    const qint64 width = qint64(outer.width()) * scaleX;
    const qint64 height = qint64(outer.height()) * scaleY;
    if (width > std::numeric_limits<int>::max() || height > std::numeric_limits<int>::max())
        return {};
    QImage image(int(width), int(height), QImage::Format_ARGB32);
    if (image.isNull())
        return {};

    const QRgb dark = foreground.rgba();
    const QRgb light = background.rgba();
    const QMargins quiet = grid.quietZone();
    const RowWriter writer(image, scaleY);
    writer.fill(0, quiet.top() * scaleY, light, image.width());

    // Each output line is written once from the grid: a select per module at one pixel
    // per module, runs of equal modules filled at a time when enlarged; the other lines
    // of its block are copies of it.
    const QRgb difference = dark ^ light;
    for (int row = 0; row < grid.height(); ++row) {
        const int y = (quiet.top() + row) * scaleY;
        if (row > 0 && std::memcmp(grid.row(row), grid.row(row - 1), std::size_t(grid.width())) == 0) {
            writer.copyBlock(y - scaleY, y);
            continue;
        }
        QRgb *pixel = std::fill_n(writer.line(y), quiet.left() * scaleX, light);
        if (scaleX == 1) {
            const quint8 *modules = grid.row(row);
            for (int x = 0; x < grid.width(); ++x)
                pixel[x] = light ^ (difference & (0u - modules[x]));
            pixel += grid.width();
        } else {
            grid.forEachRun(row, [&pixel, scaleX, dark, light](int, int length, bool isDark) {
                pixel = std::fill_n(pixel, length * scaleX, isDark ? dark : light);
            });
        }
        std::fill_n(pixel, quiet.right() * scaleX, light);
        writer.repeat(y);
    }

    writer.fill((quiet.top() + grid.height()) * scaleY, quiet.bottom() * scaleY, light, image.width());
    return image;
}

} // namespace Tarvik
