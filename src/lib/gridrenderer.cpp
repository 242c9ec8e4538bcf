#include "gridrenderer_p.h"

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

namespace {

// The dark modules as rectangles: each horizontal run of dark modules, merged with
// the same run in the rows below it, so that a finder pattern's column or a
// PDF417 row of equal rows is one rectangle rather than many. `firstRowTop(x)` and
// `lastRowBottom(x)` give where a rectangle that reaches the grid's first or last row
// begins or ends.
template<typename Top, typename Bottom>
std::vector<QRectF> darkModules(const ModuleGrid &grid, QPointF origin, qreal moduleWidth, qreal moduleHeight,
                                Top &&firstRowTop, Bottom &&lastRowBottom)
{
    struct Run
    {
        int x;
        int length;
        int top;
    };
    std::vector<QRectF> rectangles;
    std::vector<Run> open;
    std::vector<Run> continued;
    const auto close = [&](const Run &run, int endRow) {
        const qreal top = run.top == 0 ? firstRowTop(run.x) : origin.y() + run.top * moduleHeight;
        const qreal bottom
            = endRow == grid.height() ? lastRowBottom(run.x) : origin.y() + endRow * moduleHeight;
        rectangles.emplace_back(origin.x() + run.x * moduleWidth, top, run.length * moduleWidth,
                                bottom - top);
    };
    for (int y = 0; y < grid.height(); ++y) {
        continued.clear();
        std::size_t next = 0;
        grid.forEachRun(y, [&](int x, int length, bool dark) {
            if (!dark)
                return;
            // Runs are in order of x in both rows: the open runs left of this one end here.
            while (next < open.size() && open[next].x < x)
                close(open[next++], y);
            if (next < open.size() && open[next].x == x && open[next].length == length) {
                continued.push_back(open[next++]);
            } else {
                continued.push_back(Run {x, length, y});
            }
        });
        while (next < open.size())
            close(open[next++], y);
        std::swap(open, continued);
    }
    for (const Run &run : open)
        close(run, grid.height());
    return rectangles;
}

// The outlines of the dark modules of a two-dimensional symbol: each boundary edge
// between a dark module and a light one (or the edge of the grid), directed with
// the dark module on its right and linked into closed loops, with corners only
// where the direction changes. Filled with the odd-even rule the loops cover
// exactly the dark modules however they are linked, so where two regions touch
// only at a corner either linking will do. In time linear in the modules, this
// makes SVG files of matrix symbols about 30 % smaller than their rectangles do.
QPainterPath darkOutlines(const ModuleGrid &grid, QPointF origin, qreal moduleWidth, qreal moduleHeight)
{
    enum Direction : quint8 { Right = 1, Down = 2, Left = 4, Up = 8 };
    const int columns = grid.width() + 1;
    const auto dark = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < grid.width() && y < grid.height() && grid.isDark(x, y);
    };
    // Each lattice point's outgoing edges, one bit per direction.
    std::vector<quint8> outgoing(std::size_t(columns) * std::size_t(grid.height() + 1), 0);
    const auto vertex = [&](int x, int y) { return std::size_t(y) * std::size_t(columns) + std::size_t(x); };
    for (int y = 0; y < grid.height(); ++y) {
        for (int x = 0; x < grid.width(); ++x) {
            if (!grid.isDark(x, y))
                continue;
            if (!dark(x, y - 1))
                outgoing[vertex(x, y)] |= Right;
            if (!dark(x + 1, y))
                outgoing[vertex(x + 1, y)] |= Down;
            if (!dark(x, y + 1))
                outgoing[vertex(x + 1, y + 1)] |= Left;
            if (!dark(x - 1, y))
                outgoing[vertex(x, y + 1)] |= Up;
        }
    }

    QPainterPath path;
    const auto point
        = [&](int x, int y) { return QPointF(origin.x() + x * moduleWidth, origin.y() + y * moduleHeight); };
    // Directions in clockwise order, so that the next one is a right turn.
    constexpr Direction clockwise[] = {Right, Down, Left, Up};
    constexpr int dx[] = {1, 0, -1, 0};
    constexpr int dy[] = {0, 1, 0, -1};
    for (std::size_t start = 0; start < outgoing.size(); ++start) {
        if (!outgoing[start])
            continue;
        int x = int(start % std::size_t(columns));
        int y = int(start / std::size_t(columns));
        path.moveTo(point(x, y));
        int heading = -1;
        while (quint8 &edges = outgoing[vertex(x, y)]) {
            // Right turn first, then straight on, then left.
            int next = 0;
            if (heading < 0) {
                while (!(edges & clockwise[next]))
                    ++next;
            } else {
                for (const int turn : {1, 0, 3}) {
                    next = (heading + turn) % 4;
                    if (edges & clockwise[next])
                        break;
                }
            }
            edges &= quint8(~clockwise[next]);
            if (heading >= 0 && next != heading)
                path.lineTo(point(x, y));
            heading = next;
            x += dx[next];
            y += dy[next];
        }
        path.closeSubpath();
    }
    return path;
}

} // namespace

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
    const QMargins quiet = grid.quietZone();
    const QPointF origin = area.topLeft() + QPointF(quiet.left() * moduleWidth, quiet.top() * moduleHeight);
    const QLineF unit = painter->combinedTransform().map(QLineF(0, 0, 0, 1));
    const SymbolTextPlacement placement(text, grid, area, moduleWidth, unit.length());
    // A linear symbol of several rows keeps them all above its text.
    if (placement.isVisible() && grid.height() > 1)
        moduleHeight = (placement.bandTop() - area.top()) / outer.height();
    const qreal gridBottom = origin.y() + grid.height() * moduleHeight;
    const std::vector<QRectF> rectangles = darkModules(
        grid, origin, moduleWidth, moduleHeight,
        [&](int x) { return placement.isVisible() ? placement.barTop(x) : origin.y(); },
        [&](int x) { return placement.isVisible() ? placement.barBottom(x) : gridBottom; });

    painter->save();
    painter->setPen(Qt::NoPen);
    painter->fillRect(area, background);
    // Qt's raster engine takes time that grows much faster than the edges on a
    // scanline to fill one path (7 ms for the 150 bars of a Code 39 symbol). Without
    // antialiasing, rectangles that only touch cannot leave seams between them, so
    // there each is filled on its own, in a fraction of that time.
    const QPaintEngine *engine = painter->paintEngine();
    if (engine && engine->type() == QPaintEngine::Raster
        && !painter->testRenderHint(QPainter::Antialiasing)) {
        for (const QRectF &rectangle : rectangles)
            painter->fillRect(rectangle, foreground);
    } else if (dimensions == Barcode::TwoDimensions) {
        painter->fillPath(darkOutlines(grid, origin, moduleWidth, moduleHeight), foreground);
    } else {
        QPainterPath path;
        for (const QRectF &rectangle : rectangles)
            path.addRect(rectangle);
        painter->fillPath(path, foreground);
    }
    painter->restore();
    placement.draw(painter, foreground);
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
