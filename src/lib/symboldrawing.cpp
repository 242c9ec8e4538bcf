#include "symboldrawing_p.h"

#include <QFontMetricsF>

namespace Tarvik {

std::vector<QRectF> darkModules(const ModuleGrid &grid, QPoint origin,
                                const std::function<qreal(int)> &lastRowBottom,
                                const std::function<qreal(int)> &firstRowTop, qreal rowHeight)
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
        const qreal top = run.top == 0 && firstRowTop ? firstRowTop(run.x) : origin.y() + run.top * rowHeight;
        const qreal bottom = endRow == grid.height() ? lastRowBottom(run.x) : origin.y() + endRow * rowHeight;
        rectangles.emplace_back(origin.x() + run.x, top, run.length, bottom - top);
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

namespace {

enum Direction : quint8 { Right = 1, Down = 2, Left = 4, Up = 8 };

// Each lattice point's outgoing boundary edges, one bit per direction: the edges
// between a dark module and a light one (or the grid's edge), directed with the dark
// module on their right.
std::vector<quint8> boundaryEdges(const ModuleGrid &grid)
{
    const std::size_t columns = std::size_t(grid.width()) + 1;
    const auto dark = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < grid.width() && y < grid.height() && grid.isDark(x, y);
    };
    std::vector<quint8> outgoing(columns * std::size_t(grid.height() + 1), 0);
    const auto vertex = [&](int x, int y) { return std::size_t(y) * columns + std::size_t(x); };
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
    return outgoing;
}

// The boundary edges linked into closed loops, with corners only where the direction
// changes. Filled with the odd-even rule the loops cover exactly the dark modules
// however they are linked, so where two regions touch only at a corner either linking
// will do. In time linear in the modules, this makes SVG files of matrix symbols
// about 30 % smaller than their rectangles do.
void traceOutlines(const ModuleGrid &grid, QPoint origin, SymbolDrawing &drawing)
{
    std::vector<quint8> outgoing = boundaryEdges(grid);
    const int columns = grid.width() + 1;
    // Directions in clockwise order, so that the next one is a right turn.
    constexpr Direction clockwise[] = {Right, Down, Left, Up};
    constexpr int dx[] = {1, 0, -1, 0};
    constexpr int dy[] = {0, 1, 0, -1};
    for (std::size_t start = 0; start < outgoing.size(); ++start) {
        if (!outgoing[start])
            continue;
        int x = int(start % std::size_t(columns));
        int y = int(start / std::size_t(columns));
        drawing.corners.push_back(origin + QPoint(x, y));
        int heading = -1;
        while (quint8 &edges = outgoing[std::size_t(y) * std::size_t(columns) + std::size_t(x)]) {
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
                drawing.corners.push_back(origin + QPoint(x, y));
            heading = next;
            x += dx[next];
            y += dy[next];
        }
        drawing.outlineEnds.push_back(int(drawing.corners.size()));
    }
}

} // namespace

SymbolDrawing drawSymbol(const ModuleGrid &grid, Barcode::Dimensions dimensions, const SymbolText &text,
                         qreal height, qreal devicePixelsPerModule)
{
    SymbolDrawing drawing;
    if (grid.isEmpty())
        return drawing;
    const QSize outer = grid.outerSize();
    const QMargins quiet = grid.quietZone();
    const QPoint origin(quiet.left(), quiet.top());
    if (dimensions == Barcode::TwoDimensions) {
        drawing.size = QSizeF(outer);
        traceOutlines(grid, origin, drawing);
        return drawing;
    }
    drawing.size = QSizeF(outer.width(), height);
    // Laid out in finer units than modules, since fonts come in whole pixel sizes.
    constexpr qreal scale = SymbolDrawing::textScale;
    const SymbolTextPlacement placement(text, grid, QRectF(QPointF(0, 0), drawing.size * scale), scale,
                                        devicePixelsPerModule / scale);
    // A symbol of several rows (ITF-14's bearer bars) shares the height above the text
    // among them; the rows of a one-row symbol end where the text begins.
    const qreal barsHeight = placement.isVisible() ? placement.textBandTop() / scale : height;
    const qreal rowHeight = grid.height() > 1 ? barsHeight / grid.height() : 1;
    drawing.bars = darkModules(
        grid, origin, [&](int x) { return placement.isVisible() ? placement.barBottom(x) / scale : height; },
        [&](int x) { return placement.barTop(x) / scale; }, rowHeight);
    if (!placement.isVisible())
        return drawing;
    drawing.font = placement.font();
    for (TextRun run : placement.runs()) {
        run.centre /= scale;
        run.baseline /= scale;
        drawing.text.push_back(run);
    }
    return drawing;
}

qreal textBandHeight(const ModuleGrid &grid, const SymbolText &text)
{
    if (grid.isEmpty() || text.text.isEmpty())
        return 0;
    // Laid out on a target high enough for any text, at a resolution where any is legible.
    constexpr qreal scale = SymbolDrawing::textScale;
    constexpr qreal tall = 1000;
    const QRectF target(0, 0, grid.outerSize().width() * scale, tall * scale);
    const SymbolTextPlacement placement(text, grid, target, scale, 1);
    return placement.isVisible() ? (target.bottom() - placement.textBandTop()) / scale : 0;
}

QPainterPath darkShapes(const SymbolDrawing &drawing)
{
    QPainterPath path;
    for (const QRectF &bar : drawing.bars)
        path.addRect(bar);
    if (drawing.corners.empty())
        return path;
    path.setFillRule(Qt::OddEvenFill);
    std::size_t corner = 0;
    for (const int end : drawing.outlineEnds) {
        path.moveTo(drawing.corners[corner++]);
        while (corner < std::size_t(end))
            path.lineTo(drawing.corners[corner++]);
        path.closeSubpath();
    }
    return path;
}

QPainterPath textOutlines(const SymbolDrawing &drawing)
{
    QPainterPath path;
    if (drawing.text.empty())
        return path;
    constexpr qreal scale = SymbolDrawing::textScale;
    for (const TextRun &run : drawing.text) {
        QFont font = drawing.font;
        font.setPixelSize(qRound(font.pixelSize() * run.size));
        path.addText(QPointF(run.centre * scale - QFontMetricsF(font).horizontalAdvance(run.text) / 2,
                             run.baseline * scale),
                     font, run.text);
    }
    return QTransform::fromScale(1 / scale, 1 / scale).map(path);
}

} // namespace Tarvik
