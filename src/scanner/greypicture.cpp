#include "greypicture_p.h"

#include <QLineF>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <span>
#include <vector>

namespace Tarvik {

namespace {

// The first and last pixel column of row `y` whose index point lies in the convex
// polygon, clipped to the picture; empty (first > last) when the row misses it.
std::pair<int, int> rowSpan(const QPolygonF &polygon, int y, int width)
{
    // Starting from an inverted range lets the first edge that meets the row set both ends, and
    // leaves left > right when none does.
    qreal left = qInf();
    qreal right = -qInf();
    const int count = int(polygon.size());
    for (int i = 0; i < count; ++i) {
        const QPointF a = polygon[i];
        const QPointF b = polygon[(i + 1) % count];
        if (y < std::min(a.y(), b.y()) || y > std::max(a.y(), b.y()))
            continue;
        // A horizontal edge lies wholly on the row, so both ends count; the interpolation below
        // would divide by zero.
        if (a.y() == b.y()) {
            left = std::min({left, a.x(), b.x()});
            right = std::max({right, a.x(), b.x()});
            continue;
        }
        const qreal x = a.x() + (y - a.y()) * (b.x() - a.x()) / (b.y() - a.y());
        left = std::min(left, x);
        right = std::max(right, x);
    }
    if (left > right)
        return {1, 0};
    // Rounding inwards keeps only whole columns inside the polygon: 3.2 to 6.8 gives 4 to 6, while
    // 3.2 to 3.8 gives 4 to 3, an empty span.
    return {int(std::max<qreal>(0, std::ceil(left))), int(std::min<qreal>(width - 1, std::floor(right)))};
}

// Calls visit(y, first, last) for each row with pixels in the polygon, both columns inclusive.
template<typename Visit> void forEachRow(const QImage &grey, const QPolygonF &polygon, Visit visit)
{
    if (polygon.isEmpty())
        return;
    const QRectF bounds = polygon.boundingRect();
    const int top = int(std::max<qreal>(0, std::ceil(bounds.top())));
    const int bottom = int(std::min<qreal>(grey.height() - 1, std::floor(bounds.bottom())));
    for (int y = top; y <= bottom; ++y) {
        const auto [first, last] = rowSpan(polygon, y, grey.width());
        if (first <= last)
            visit(y, first, last);
    }
}

// Grey values along the segment from `start`, one per pixel of `length`; empty when a
// sample falls outside the picture.
std::vector<uchar> profile(const QImage &grey, QPointF start, QPointF step, int samples)
{
    std::vector<uchar> values(static_cast<size_t>(samples));
    for (int i = 0; i < samples; ++i) {
        const QPointF at = start + step * i;
        const int x = int(std::lround(at.x()));
        const int y = int(std::lround(at.y()));
        // One sample outside drops the whole profile, so a returned profile has exactly `samples`
        // values and can be compared index by index.
        if (x < 0 || y < 0 || x >= grey.width() || y >= grey.height())
            return {};
        values[size_t(i)] = grey.constScanLine(y)[x];
    }
    return values;
}

qreal mismatch(std::span<const uchar> a, std::span<const uchar> b, int threshold)
{
    int different = 0;
    for (size_t i = 0; i < a.size(); ++i)
        different += (a[i] <= threshold) != (b[i] <= threshold);
    return qreal(different) / qreal(a.size());
}

} // namespace

// An odd last row or column is dropped, so 5 x 5 pixels become 2 x 2. Adding 2 before the shift
// rounds to nearest: 10, 10, 11 and 11 sum to 42 and give 11.
QImage halved(const QImage &grey)
{
    const int width = grey.width() / 2;
    const int height = grey.height() / 2;
    if (width == 0 || height == 0)
        return {};
    QImage result(width, height, QImage::Format_Grayscale8);
    if (result.isNull())
        return result;
    for (int y = 0; y < height; ++y) {
        const uchar *upper = grey.constScanLine(2 * y);
        const uchar *lower = grey.constScanLine(2 * y + 1);
        uchar *out = result.scanLine(y);
        for (int x = 0; x < width; ++x)
            out[x] = uchar((upper[2 * x] + upper[2 * x + 1] + lower[2 * x] + lower[2 * x + 1] + 2) >> 2);
    }
    return result;
}

QImage doubled(const QImage &grey)
{
    const int width = grey.width();
    const int height = grey.height();
    if (grey.isNull())
        return {};
    QImage result(2 * width, 2 * height, QImage::Format_Grayscale8);
    if (result.isNull())
        return result;
    // Output pixel 2i lies a quarter pixel before source pixel i, 2i + 1 a quarter
    // after: weights 3:1 towards the nearer neighbour, the edges repeated.
    std::vector<int> upper(size_t(2 * width));
    // Holds the neighbouring source row, which is the one above for the first output row and the
    // one below for the second.
    std::vector<int> lower(size_t(2 * width));
    // Leaves the values four times too large, so that rounding happens once, at the end. A line of
    // 0 and 100 becomes 0, 100, 300, 400, standing for 0, 25, 75, 100.
    auto widen = [width](const uchar *line, std::vector<int> &out) {
        for (int x = 0; x < width; ++x) {
            const int before = line[std::max(x - 1, 0)];
            const int after = line[std::min(x + 1, width - 1)];
            out[size_t(2 * x)] = 3 * line[x] + before;
            out[size_t(2 * x + 1)] = 3 * line[x] + after;
        }
    };
    for (int y = 0; y < height; ++y) {
        widen(grey.constScanLine(y), upper);
        for (int half = 0; half < 2; ++half) {
            const int neighbour = half == 0 ? std::max(y - 1, 0) : std::min(y + 1, height - 1);
            widen(grey.constScanLine(neighbour), lower);
            uchar *out = result.scanLine(2 * y + half);
            // The weights of both directions add up to 16, hence the shift by 4 with 8 added for
            // rounding. The largest sum, 16 * 255 + 8, still gives 255.
            for (int x = 0; x < 2 * width; ++x)
                out[x] = uchar((3 * upper[size_t(x)] + lower[size_t(x)] + 8) >> 4);
        }
    }
    return result;
}

QImage inverted(const QImage &grey)
{
    QImage result(grey.size(), QImage::Format_Grayscale8);
    if (result.isNull())
        return result;
    for (int y = 0; y < grey.height(); ++y) {
        const uchar *in = grey.constScanLine(y);
        uchar *out = result.scanLine(y);
        for (int x = 0; x < grey.width(); ++x)
            out[x] = uchar(255 - in[x]);
    }
    return result;
}

void fillConvexPolygon(QImage &grey, const QPolygonF &polygon, uchar value)
{
    // The span includes `last`, while std::fill stops before its end, hence the + 1.
    forEachRow(grey, polygon, [&grey, value](int y, int first, int last) {
        std::fill(grey.scanLine(y) + first, grey.scanLine(y) + last + 1, value);
    });
}

uchar lightLevel(const QImage &grey, const QPolygonF &polygon)
{
    std::array<qint64, 256> histogram {};
    qint64 count = 0;
    forEachRow(grey, polygon, [&](int y, int first, int last) {
        const uchar *line = grey.constScanLine(y);
        for (int x = first; x <= last; ++x)
            ++histogram[line[x]];
        count += last - first + 1;
    });
    // With no pixel covered the level is white, and the loop below could not tell it from black.
    if (count == 0)
        return 255;
    qint64 below = 0;
    for (int value = 0; value < 256; ++value) {
        below += histogram[size_t(value)];
        // Integer form of below / count >= 0.9. With 3 pixels of 20 and 7 of 230, value 20 gives
        // 30 against 90 and fails; 230 gives 100 and is returned.
        if (below * 10 >= count * 9)
            return uchar(value);
    }
    return 255;
}

namespace {

// A line across a linear symbol: where it starts, its direction and the one across it,
// and how far the reader's lines spread across it.
struct ScanLine
{
    QPointF start;
    QPointF along;
    QPointF across;
    qreal length = 0;
    qreal nearSide = 0;
    qreal farSide = 0;
};

std::optional<ScanLine> scanLineOf(const QPolygonF &corners)
{
    if (corners.size() != 4)
        return std::nullopt;
    ScanLine line;
    line.start = (corners[0] + corners[3]) / 2;
    const QPointF end = (corners[1] + corners[2]) / 2;
    line.length = QLineF(line.start, end).length();
    if (line.length < 2)
        return std::nullopt;
    line.along = (end - line.start) / line.length;
    line.across = QPointF(-line.along.y(), line.along.x());
    line.nearSide = qInf();
    line.farSide = -qInf();
    for (const QPointF &corner : corners) {
        const qreal offset = QPointF::dotProduct(corner - line.start, line.across);
        line.nearSide = std::min(line.nearSide, offset);
        line.farSide = std::max(line.farSide, offset);
    }
    return line;
}

// How far the bars reach across a scan line, and how their pattern shifts along it
// from line to line: the shift on each line followed, by its offset.
struct BarsFollowed
{
    qreal top = 0;
    qreal bottom = 0;
    std::vector<std::pair<qreal, int>> shifts;
};

int crossings(std::span<const uchar> values, int threshold)
{
    int count = 0;
    for (size_t i = 1; i < values.size(); ++i)
        count += (values[i - 1] <= threshold) != (values[i] <= threshold);
    return count;
}

// Strictly, a line crosses the bars while it holds the middle line's pattern; loosely,
// also while it holds the pattern of the line before and half the middle line's edges,
// which follows bars that bend.
enum class Following { Strictly, Loosely };

// Follows the bars from the middle of the reader's lines to both sides, line by line,
// while a line holds a pattern, shifted along by at most a pixel more than the line
// before (which follows bars turned against the lines, up to 45 degrees), in all but a
// quarter of its pixels (which bridges a speck).
std::optional<BarsFollowed> followBars(const QImage &grey, const ScanLine &line, Following following,
                                       int mostLines = std::numeric_limits<int>::max())
{
    const int samples = int(line.length) + 1;
    const qreal middle = (line.nearSide + line.farSide) / 2;
    const std::vector<uchar> reference
        = profile(grey, line.start + line.across * middle, line.along, samples);
    if (reference.empty())
        return std::nullopt;
    const auto [darkest, lightest] = std::minmax_element(reference.begin(), reference.end());
    const int threshold = (*darkest + *lightest) / 2;
    const int fewestCrossings = crossings(reference, threshold) / 2;
    BarsFollowed followed;
    followed.shifts.push_back({middle, 0});
    auto difference = [&](std::span<const uchar> next, std::span<const uchar> previous) {
        // A line close enough to the middle one needs no other test.
        const qreal fromMiddle = mismatch(reference, next, threshold);
        if (following == Following::Strictly || fromMiddle <= 0.25 || fromMiddle > 0.4
            || crossings(next, threshold) < fewestCrossings)
            return fromMiddle;
        return std::min(fromMiddle, mismatch(previous, next, threshold));
    };
    auto follow = [&](qreal direction) {
        qreal offset = middle;
        int shift = 0;
        std::vector<uchar> previous = reference;
        for (int lines = 0; lines < mostLines; ++lines) {
            // One line a pixel longer at both ends holds the three shifts to try.
            const std::vector<uchar> wide
                = profile(grey, line.start + line.across * (offset + direction) + line.along * (shift - 1),
                          line.along, samples + 2);
            if (wide.empty())
                return offset;
            qreal best = 1;
            int bestStep = 0;
            for (int step = 0; step < 3; ++step) {
                const qreal different
                    = difference(std::span(wide).subspan(size_t(step), size_t(samples)), previous);
                if (different < best) {
                    best = different;
                    bestStep = step;
                }
            }
            if (best > 0.25)
                return offset;
            offset += direction;
            shift += bestStep - 1;
            previous.assign(wide.begin() + bestStep, wide.begin() + bestStep + samples);
            followed.shifts.push_back({offset, shift});
        }
        return offset;
    };
    followed.top = follow(-1);
    followed.bottom = follow(1);
    return followed;
}

// The shift along the lines for each step across them: the least-squares slope.
qreal slopeOf(const std::vector<std::pair<qreal, int>> &shifts)
{
    qreal meanOffset = 0;
    qreal meanShift = 0;
    for (const auto &[offset, shift] : shifts) {
        meanOffset += offset;
        meanShift += shift;
    }
    meanOffset /= qreal(shifts.size());
    meanShift /= qreal(shifts.size());
    qreal covariance = 0;
    qreal variance = 0;
    for (const auto &[offset, shift] : shifts) {
        covariance += (offset - meanOffset) * (shift - meanShift);
        variance += (offset - meanOffset) * (offset - meanOffset);
    }
    return variance > 0 ? covariance / variance : 0;
}

QPolygonF frameOf(const ScanLine &line, qreal top, qreal bottom, qreal margin)
{
    const QPointF before = line.start - line.along * margin;
    const QPointF after = line.start + line.along * (line.length + margin);
    return QPolygonF({before + line.across * top, after + line.across * top, after + line.across * bottom,
                      before + line.across * bottom});
}

// The reader's lines turned square to the bars: through the middle of the bars
// followed, as long as the bars are wide on a line that crosses them straight.
ScanLine squaredLine(const ScanLine &line, const BarsFollowed &followed, qreal slope)
{
    const qreal middle = (followed.top + followed.bottom) / 2;
    const QPointF centre
        = line.start + line.along * (line.length / 2 + slope * middle) + line.across * middle;
    const QPointF axis = line.along - line.across * slope;
    const qreal scale = std::hypot(axis.x(), axis.y());
    ScanLine squared;
    squared.along = axis / scale;
    squared.across = QPointF(-squared.along.y(), squared.along.x());
    squared.length = line.length / scale;
    squared.start = centre - squared.along * (squared.length / 2);
    return squared;
}

// The slope is measured on at most this many lines to each side of the reader's: enough
// to tell a fifth of a degree, and the bars are followed all the way once squared.
constexpr int slopeLines = 32;

// The lines that read a linear symbol seldom cross its bars at a right angle; a slope
// below this (a fifth of a degree) is taken as none.
constexpr qreal negligibleSlope = 0.0035;

} // namespace

QPolygonF linearSymbolBars(const QImage &grey, const QPolygonF &corners)
{
    const std::optional<ScanLine> line = scanLineOf(corners);
    if (!line)
        return corners;
    // The slope is measured strictly, since at the ends of leaning bars each line loses
    // only a little of the pattern; square to the bars, the lines may follow loosely.
    const std::optional<BarsFollowed> measured = followBars(grey, *line, Following::Strictly, slopeLines);
    if (!measured)
        return corners;
    qreal slope = slopeOf(measured->shifts);
    if (std::abs(slope) <= negligibleSlope)
        slope = 0;
    const ScanLine squared = squaredLine(*line, *measured, slope);
    const std::optional<BarsFollowed> followed = followBars(grey, squared, Following::Loosely);
    if (!followed)
        return corners;
    return frameOf(squared, followed->top, followed->bottom, 0);
}

QPolygonF linearSymbolArea(const QImage &grey, const QPolygonF &corners)
{
    return areaAroundBars(linearSymbolBars(grey, corners));
}

QPolygonF areaAroundBars(const QPolygonF &bars)
{
    const std::optional<ScanLine> line = scanLineOf(bars);
    if (!line)
        return bars;
    return frameOf(*line, line->nearSide - 2, line->farSide + 2, 0.02 * line->length + 3);
}

} // namespace Tarvik
