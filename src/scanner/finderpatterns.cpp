#include "finderpatterns_p.h"

#include <QPoint>

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace Tarvik {

namespace {

// The reader's local average binarization: the middle of the lightest and darkest pixel
// of each block of 8 × 8 in which they differ by more than 24 levels, averaged over the
// 5 × 5 blocks around it.
constexpr int blockSide = 8;
constexpr int minimumContrast = 24;
constexpr int blockReach = 2;
constexpr uchar fixedThreshold = 127;
// A pattern's centre is three modules high, so every third line crosses one of a pixel
// a module.
constexpr int lineStep = 3;
// ZXing-C++ 1.4 spends about as long on one set of three patterns as a plain read spends
// on four pixels: 46 ns a set on a picture tiled with 320 patterns (whose read is nearly
// all that search), 13 ns a pixel over the sample pictures (bench_retries: single and
// hostile/dark-finder-patterns-2px/single).
constexpr int pixelsPerTriple = 4;
// Dark, light, dark, light, dark in modules.
constexpr std::array<int, 5> finderRatio {1, 1, 3, 1, 1};

// The level at or below which the reader takes a pixel for dark, block by block.
class Thresholds
{
public:
    Thresholds(const QImage &grey, Binarization binarization, uchar flip)
        : m_columns((grey.width() + blockSide - 1) / blockSide)
        , m_rows((grey.height() + blockSide - 1) / blockSide)
    {
        if (binarization == Binarization::LocalAverage)
            m_values = smoothed(blockMidranges(grey, flip));
    }

    // The thresholds of line y's blocks, one for each 8 pixels; null for the fixed one.
    const uchar *ofLine(int y) const
    {
        return m_values.empty() ? nullptr : m_values.data() + size_t(y / blockSide) * m_columns;
    }

private:
    std::vector<uchar> blockMidranges(const QImage &grey, uchar flip) const
    {
        std::vector<uchar> darkest(size_t(m_columns) * m_rows, 255);
        std::vector<uchar> lightest(darkest.size(), 0);
        const int width = grey.width();
        for (int y = 0; y < grey.height(); ++y) {
            const uchar *line = grey.constScanLine(y);
            const size_t lineBlocks = size_t(y / blockSide) * m_columns;
            for (int column = 0; column < m_columns; ++column) {
                const int left = column * blockSide;
                uchar low = darkest[lineBlocks + column];
                uchar high = lightest[lineBlocks + column];
                for (int x = left; x < std::min(width, left + blockSide); ++x) {
                    low = std::min(low, uchar(line[x] ^ flip));
                    high = std::max(high, uchar(line[x] ^ flip));
                }
                darkest[lineBlocks + column] = low;
                lightest[lineBlocks + column] = high;
            }
        }
        std::vector<uchar> midranges(darkest.size());
        for (size_t block = 0; block < midranges.size(); ++block) {
            if (lightest[block] - darkest[block] > minimumContrast)
                midranges[block] = uchar((lightest[block] + darkest[block]) / 2);
        }
        return midranges;
    }

    // Each block's own threshold counts twice; blocks without contrast not at all, and
    // those with none around them take the next threshold in line order, as the
    // reader's do.
    std::vector<uchar> smoothed(const std::vector<uchar> &midranges) const
    {
        std::vector<uchar> values(midranges.size());
        for (int row = 0; row < m_rows; ++row) {
            for (int column = 0; column < m_columns; ++column) {
                const uchar own = midranges[size_t(row) * m_columns + column];
                int sum = 2 * own;
                int count = own > 0 ? 2 : 0;
                for (int y = std::max(0, row - blockReach); y <= std::min(m_rows - 1, row + blockReach);
                     ++y) {
                    for (int x = std::max(0, column - blockReach);
                         x <= std::min(m_columns - 1, column + blockReach); ++x) {
                        const uchar value = midranges[size_t(y) * m_columns + x];
                        sum += value;
                        count += value > 0;
                    }
                }
                values[size_t(row) * m_columns + column] = count > 0 ? uchar(sum / count) : 0;
            }
        }
        const auto last = std::find_if(values.rbegin(), values.rend(), [](uchar value) { return value > 0; });
        uchar next = last == values.rend() ? 0 : *last;
        for (auto value = values.rbegin(); value != values.rend(); ++value)
            *value = *value > 0 ? (next = *value) : next;
        return values;
    }

    int m_columns;
    int m_rows;
    std::vector<uchar> m_values;
};

// The pixels the reader takes for dark, in the picture or in its negative.
class DarkPixels
{
public:
    DarkPixels(const QImage &grey, Binarization binarization, PatternShade shade)
        : m_bits(grey.constBits())
        , m_bytesPerLine(grey.bytesPerLine())
        , m_width(grey.width())
        , m_height(grey.height())
        , m_flip(shade == PatternShade::Light ? 0xff : 0)
        , m_thresholds(grey, binarization, m_flip)
    {
    }

    int width() const { return m_width; }
    bool contains(QPoint point) const
    {
        return point.x() >= 0 && point.y() >= 0 && point.x() < m_width && point.y() < m_height;
    }
    bool isDark(QPoint point) const
    {
        const uchar *thresholds = m_thresholds.ofLine(point.y());
        const uchar threshold = thresholds ? thresholds[point.x() / blockSide] : fixedThreshold;
        return uchar(line(point.y())[point.x()] ^ m_flip) <= threshold;
    }

    // The runs of line `y`, light first (of no length where the line begins dark).
    void lineRuns(int y, std::vector<int> &runs) const
    {
        runs.clear();
        const uchar *pixels = line(y);
        const uchar *thresholds = m_thresholds.ofLine(y);
        bool dark = false;
        int length = 0;
        for (int left = 0; left < m_width; left += blockSide) {
            const uchar threshold = thresholds ? thresholds[left / blockSide] : fixedThreshold;
            for (int x = left; x < std::min(m_width, left + blockSide); ++x) {
                if ((uchar(pixels[x] ^ m_flip) <= threshold) != dark) {
                    runs.push_back(length);
                    length = 0;
                    dark = !dark;
                }
                ++length;
            }
        }
        runs.push_back(length);
    }

private:
    const uchar *line(int y) const { return m_bits + y * m_bytesPerLine; }

    const uchar *m_bits;
    qsizetype m_bytesPerLine;
    int m_width;
    int m_height;
    uchar m_flip; // 0xff: the negative's levels
    Thresholds m_thresholds;
};

// Each run within half a module and half a pixel of its width, as the reader allows.
bool hasFinderRatio(const int *runs)
{
    int width = 0;
    for (size_t i = 0; i < finderRatio.size(); ++i)
        width += runs[i];
    if (width < 7)
        return false;
    const float module = width / 7.0f;
    const float tolerance = module * 0.5f + 0.5f;
    for (size_t i = 0; i < finderRatio.size(); ++i) {
        if (std::abs(runs[i] - finderRatio[i] * module) > tolerance)
            return false;
    }
    return true;
}

// The lengths of the centre's dark run, then of the light and dark runs beyond it,
// from `centre` along `step`, within `reach` steps; false where one of them is missing.
bool runsOutward(const DarkPixels &pixels, QPoint centre, QPoint step, int reach, int *lengths)
{
    QPoint point = centre;
    bool dark = true;
    for (int run = 0, steps = 0; run < 3; ++run, dark = !dark) {
        int length = 0;
        for (; steps < reach && pixels.contains(point) && pixels.isDark(point) == dark;
             ++steps, point += step)
            ++length;
        if (length == 0)
            return false;
        lengths[run] = length;
    }
    return true;
}

// The runs through `centre` along `step` both ways, the centre's dark run counted
// once; false where one of them is missing or they are no finder pattern. `centre`
// moves to the middle of its dark run when `recentre` asks.
bool crossesPattern(const DarkPixels &pixels, QPoint &centre, QPoint step, int reach, bool recentre)
{
    int forward[3];
    int backward[3];
    if (!runsOutward(pixels, centre, step, reach, forward)
        || !runsOutward(pixels, centre, -step, reach, backward))
        return false;
    const int runs[] = {backward[2], backward[1], backward[0] + forward[0] - 1, forward[1], forward[2]};
    if (!hasFinderRatio(runs))
        return false;
    if (recentre)
        centre += step * ((forward[0] - backward[0]) / 2);
    return true;
}

// Whether a pattern found across a line at `centre` also is one down, across again
// from the middle of its centre, and along both diagonals, as the reader checks it.
bool isFinderPattern(const DarkPixels &pixels, QPoint centre, int reach)
{
    return crossesPattern(pixels, centre, QPoint(0, 1), reach, true)
        && crossesPattern(pixels, centre, QPoint(1, 0), reach, true)
        && crossesPattern(pixels, centre, QPoint(1, 1), reach, false)
        && crossesPattern(pixels, centre, QPoint(1, -1), reach, false);
}

// The patterns counted, filed by the cells of the picture they reach into, since the
// reader takes a line's pattern within half a pattern's width of one found for that one.
class FoundPatterns
{
public:
    int count() const { return int(m_patterns.size()); }

    bool covers(QPoint point) const
    {
        const auto [begin, end] = m_cells.equal_range(cellOf(point.x(), point.y()));
        for (auto cell = begin; cell != end; ++cell) {
            const Pattern &pattern = m_patterns[cell->second];
            if (std::hypot(point.x() - pattern.centre.x(), point.y() - pattern.centre.y())
                < pattern.width / 2.0)
                return true;
        }
        return false;
    }

    void add(QPoint centre, int width)
    {
        const int index = count();
        m_patterns.push_back({centre, width});
        const int reach = width / 2 + 1;
        for (int y = std::max(0, centre.y() - reach) / cellSide; y <= (centre.y() + reach) / cellSide; ++y) {
            for (int x = std::max(0, centre.x() - reach) / cellSide; x <= (centre.x() + reach) / cellSide;
                 ++x)
                m_cells.emplace(cellKey(x, y), index);
        }
    }

private:
    struct Pattern
    {
        QPoint centre;
        int width;
    };

    static constexpr int cellSide = 32;
    static qint64 cellKey(int x, int y) { return qint64(y) << 32 | quint32(x); }
    static qint64 cellOf(int x, int y) { return cellKey(x / cellSide, y / cellSide); }

    std::vector<Pattern> m_patterns;
    std::unordered_multimap<qint64, int> m_cells;
};

} // namespace

int finderPatternCount(const QImage &grey, Binarization binarization, int limit, PatternShade shade)
{
    Q_ASSERT(grey.format() == QImage::Format_Grayscale8);
    if (grey.isNull())
        return 0;
    const DarkPixels pixels(grey, binarization, shade);
    FoundPatterns found;
    std::vector<int> runs;
    for (int y = lineStep - 1; y < grey.height(); y += lineStep) {
        pixels.lineRuns(y, runs);
        int x = runs[0];
        size_t first = 1;
        while (first + 4 < runs.size()) {
            const int *window = &runs[first];
            const int width = window[0] + window[1] + window[2] + window[3] + window[4];
            const QPoint centre(x + window[0] + window[1] + window[2] / 2, y);
            // Past a pattern the reader looks on from its last dark run.
            const bool counted = hasFinderRatio(window) && !found.covers(centre)
                && isFinderPattern(pixels, centre, 2 * width);
            if (counted) {
                found.add(centre, width);
                if (found.count() > limit)
                    break;
            }
            const size_t skipped = counted ? 4 : 2;
            for (size_t run = 0; run < skipped; ++run)
                x += runs[first + run];
            first += skipped;
        }
        if (found.count() > limit)
            break;
    }
    return found.count();
}

int affordableFinderPatterns(qint64 pixels)
{
    const double triples = double(pixels) / pixelsPerTriple;
    const auto tripleCount = [](qint64 n) { return n * (n - 1) * (n - 2) / 6; };
    qint64 count = qint64(std::cbrt(6 * triples)) + 3;
    while (count > 2 && double(tripleCount(count)) > triples)
        --count;
    return int(count);
}

} // namespace Tarvik
