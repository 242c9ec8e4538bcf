/*
 * Scales, inverts, measures and blanks 8-bit grey pictures, and finds the area that a linear
 * symbol's bars cover. Polygon work goes through forEachRow, which clips to the picture and hands
 * each row's pixel span to a callback; filling and light measurement differ only in that callback.
 * The symbol search samples lines parallel to the scan line and compares them as dark and light
 * patterns. Its resulting polygon may reach past the picture, which the clipping in forEachRow
 * allows for.
 */
#include "greypicture_p.h"

#include <QLineF>

#include <algorithm>
#include <array>
#include <cmath>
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

// The share of samples that are dark in one profile and light in the other. Both must have the
// same length and not be empty, since the size is the divisor.
qreal mismatch(const std::vector<uchar> &a, const std::vector<uchar> &b, int threshold)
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

QPolygonF linearSymbolArea(const QImage &grey, const QPolygonF &corners)
{
    if (corners.size() != 4)
        return corners;
    // The midpoints of the left and right sides define the symbol's axis, which may be tilted.
    const QPointF start = (corners[0] + corners[3]) / 2;
    const QPointF end = (corners[1] + corners[2]) / 2;
    const qreal length = QLineF(start, end).length();
    // Also keeps the division by length below away from zero.
    if (length < 2)
        return corners;
    const QPointF along = (end - start) / length;
    const QPointF across(-along.y(), along.x());
    // Signed distance from the axis. For an axis pointing right, `across` points down the picture,
    // so negative offsets lie above.
    auto offsetOf = [&](QPointF point) { return QPointF::dotProduct(point - start, across); };
    qreal nearSide = qInf();
    qreal farSide = -qInf();
    for (const QPointF &corner : corners) {
        nearSide = std::min(nearSide, offsetOf(corner));
        farSide = std::max(farSide, offsetOf(corner));
    }

    // Samples are one pixel apart and include the start: a length of 100.4 gives 101 samples, at 0
    // to 100.
    const int samples = int(length) + 1;
    const std::vector<uchar> reference
        = profile(grey, start + across * ((nearSide + farSide) / 2), along, samples);
    if (reference.empty())
        return corners;
    const auto [darkest, lightest] = std::minmax_element(reference.begin(), reference.end());
    // Halfway between the extremes of the scanned line: 20 and 230 give 125.
    const int threshold = (*darkest + *lightest) / 2;
    // A line still crosses the bars when its pattern is close to the line before it
    // (which follows tilted bars) or to the scanned line (which bridges a speck).
    auto follow = [&](qreal from, qreal direction) {
        std::vector<uchar> previous = reference;
        qreal offset = from;
        for (;;) {
            const std::vector<uchar> next
                = profile(grey, start + across * (offset + direction), along, samples);
            // A line is refused only if over a quarter of its samples differ from both patterns.
            // Leaving the picture gives an empty profile, which also guarantees that the loop
            // ends.
            if (next.empty()
                || (mismatch(previous, next, threshold) > 0.25
                    && mismatch(reference, next, threshold) > 0.25))
                return offset;
            // Only accepted lines advance the offset, so the result is the last line that still
            // matched.
            offset += direction;
            previous = next;
        }
    };
    // Widens the area along the axis, by 7 pixels at each end for a length of 200.
    const qreal margin = 0.02 * length + 3;
    const qreal top = follow(nearSide, -1) - 2;
    const qreal bottom = follow(farSide, 1) + 2;
    const QPointF before = start - along * margin;
    const QPointF after = end + along * margin;
    return QPolygonF(
        {before + across * top, after + across * top, after + across * bottom, before + across * bottom});
}

} // namespace Tarvik
