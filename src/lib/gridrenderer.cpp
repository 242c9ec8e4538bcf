#include "gridrenderer_p.h"

#include "symboldrawing_p.h"

#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace Tarvik {

namespace {

constexpr std::size_t maximumSourceBytes = 16 * 1024;

class LineWriter
{
public:
    explicit LineWriter(QImage &image)
        : m_bits(image.bits())
        , m_bytesPerLine(image.bytesPerLine())
        , m_lineBytes(std::size_t(image.width()) * sizeof(QRgb))
        , m_width(image.width())
    {
    }

    QRgb *line(int y) const { return reinterpret_cast<QRgb *>(m_bits + qsizetype(y) * m_bytesPerLine); }

    // Copies the finished line y to the next count - 1 lines. Where lines are
    // contiguous, the copies double in size, so that a block of lines costs a few
    // large copies rather than one call per line.
    void repeat(int y, int count) const
    {
        const uchar *first = m_bits + qsizetype(y) * m_bytesPerLine;
        if (qsizetype(m_lineBytes) == m_bytesPerLine) {
            // The source stays small enough to be read from the first-level cache.
            const int cap = std::max(1, int(maximumSourceBytes / m_lineBytes));
            for (int done = 1; done < count;) {
                const int lines = std::min({done, cap, count - done});
                std::memcpy(m_bits + qsizetype(y + done) * m_bytesPerLine, first,
                            std::size_t(lines) * m_lineBytes);
                done += lines;
            }
            return;
        }
        for (int k = 1; k < count; ++k)
            std::memcpy(m_bits + qsizetype(y + k) * m_bytesPerLine, first, m_lineBytes);
    }

    void fill(int y, int count, QRgb value) const
    {
        if (count <= 0)
            return;
        std::fill_n(line(y), m_width, value);
        repeat(y, count);
    }

private:
    uchar *m_bits;
    qsizetype m_bytesPerLine;
    std::size_t m_lineBytes;
    int m_width;
};

// Text in the drawing's units, a module being textScale of the font's pixels.
void paintText(QPainter *painter, const SymbolDrawing &drawing, const QColor &color)
{
    if (drawing.text.empty())
        return;
    constexpr qreal scale = SymbolDrawing::textScale;
    painter->save();
    painter->scale(1 / scale, 1 / scale);
    painter->setPen(color);
    for (const TextRun &run : drawing.text) {
        QFont font = drawing.font;
        font.setPixelSize(qRound(font.pixelSize() * run.size));
        painter->setFont(font);
        painter->drawText(QPointF(run.centre * scale - QFontMetricsF(font).horizontalAdvance(run.text) / 2,
                                  run.baseline * scale),
                          run.text);
    }
    painter->restore();
}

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
    const LineWriter writer(image);
    writer.fill(0, quiet.top() * scaleY, light);

    // Each output line is written once from the grid: a select per module at one pixel
    // per module, runs of equal modules filled at a time when enlarged. The other lines
    // of its block, and those of the equal grid rows that follow (a stacked symbol's
    // rows are several modules high), are copies of it.
    const QRgb difference = dark ^ light;
    const std::size_t rowBytes = std::size_t(grid.width());
    for (int row = 0; row < grid.height();) {
        int next = row + 1;
        while (next < grid.height() && std::memcmp(grid.row(next), grid.row(row), rowBytes) == 0)
            ++next;
        const int y = (quiet.top() + row) * scaleY;
        QRgb *pixel = std::fill_n(writer.line(y), quiet.left() * scaleX, light);
        if (scaleX == 1) {
            // A local bound: the pixels could alias the grid's width, which would keep
            // the loop from being vectorised.
            const quint8 *modules = grid.row(row);
            const int width = grid.width();
            for (int x = 0; x < width; ++x)
                pixel[x] = light ^ (difference & (0u - modules[x]));
            pixel += width;
        } else {
            grid.forEachRun(row, [&pixel, scaleX, dark, light](int, int length, bool isDark) {
                pixel = std::fill_n(pixel, length * scaleX, isDark ? dark : light);
            });
        }
        std::fill_n(pixel, quiet.right() * scaleX, light);
        writer.repeat(y, (next - row) * scaleY);
        row = next;
    }

    writer.fill((quiet.top() + grid.height()) * scaleY, quiet.bottom() * scaleY, light);
    return image;
}

void paintGrid(QPainter *painter, const ModuleGrid &grid, Barcode::Dimensions dimensions,
               const QColor &foreground, const QColor &background, const QRectF &target,
               const SymbolText &text)
{
    if (!painter || grid.isEmpty() || target.isEmpty())
        return;
    const QSize outer = grid.outerSize();
    QRectF area = target;
    qreal moduleWidth = target.width() / outer.width();
    qreal moduleHeight = target.height() / outer.height();
    if (dimensions == Barcode::TwoDimensions) {
        moduleWidth = moduleHeight = qMin(moduleWidth, moduleHeight);
        area.setSize(QSizeF(outer) * moduleWidth);
        area.moveCenter(target.center());
    }
    // Qt's raster engine takes time that grows much faster than the edges on a
    // scanline to fill one path (7 ms for the 150 bars of a Code 39 symbol). Without
    // antialiasing, rectangles that only touch cannot leave seams between them, so
    // there each is filled on its own, in a fraction of that time.
    const QPaintEngine *engine = painter->paintEngine();
    const bool rectangleByRectangle = engine && engine->type() == QPaintEngine::Raster
        && !painter->testRenderHint(QPainter::Antialiasing);
    const bool matrix = dimensions == Barcode::TwoDimensions;
    const QLineF unit = painter->combinedTransform().map(QLineF(0, 0, 0, moduleWidth));
    // A matrix drawn rectangle by rectangle needs no outlines, and carries no text.
    const SymbolDrawing drawing = rectangleByRectangle && matrix
        ? SymbolDrawing()
        : drawSymbol(grid, dimensions, text, area.height() / moduleWidth, unit.length());

    painter->save();
    painter->setPen(Qt::NoPen);
    painter->fillRect(area, background);
    painter->translate(area.topLeft());
    painter->scale(moduleWidth, moduleWidth);
    if (rectangleByRectangle) {
        const QMargins quiet = grid.quietZone();
        const std::vector<QRectF> rectangles = matrix
            ? darkModules(grid, QPoint(quiet.left(), quiet.top()),
                          [&](int) { return qreal(quiet.top() + grid.height()); })
            : drawing.bars;
        for (const QRectF &rectangle : rectangles)
            painter->fillRect(rectangle, foreground);
    } else {
        painter->fillPath(darkShapes(drawing), foreground);
    }
    paintText(painter, drawing, foreground);
    painter->restore();
}

void paintTextUnderBars(QImage &image, const ModuleGrid &grid, const QColor &foreground,
                        const QColor &background, int scaleX, const SymbolText &text)
{
    if (image.isNull() || text.text.isEmpty())
        return;
    const SymbolTextPlacement placement(text, grid, QRectF(image.rect()), scaleX, 1);
    if (!placement.isVisible())
        return;
    QPainter painter(&image);
    // Rows drawn at the full height would lose their last ones to the text: all of them
    // are drawn again above it.
    if (grid.height() > 1) {
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        paintGrid(&painter, grid, Barcode::OneDimension, foreground, background, QRectF(image.rect()), text);
        return;
    }
    placement.paintUnderBars(&painter, grid, foreground, background);
}

} // namespace Tarvik
