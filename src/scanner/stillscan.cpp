#include "finderpatterns_p.h"
#include "greypicture_p.h"
#include "scanresult_p.h"
#include "stillscan_p.h"
#include "zxingbridge_p.h"

#include <QRectF>
#include <QTransform>

#include <algorithm>
#include <array>
#include <optional>

namespace Tarvik {

namespace {

// A copy of the picture to read again, how its pixels map back into the picture, and
// what is asked of the reader there.
struct Variant
{
    QImage grey;
    QTransform toPicture;
    ReadRequest request;
};

// Small pictures are read again at twice their size; beyond this the copy costs more
// than it finds.
constexpr int largestSideToEnlarge = 800;
// A picture with a side shorter than this is taken for the crop of one symbol, which
// may have been cut at its edge: it is read again inside a quiet zone.
constexpr int shortestSideToSurround = 64;

// A copy of the picture to read again (null where the retry does not apply), and how
// its pixels map back into the picture's.
struct Copy
{
    QImage grey;
    QTransform toPicture;
};

Copy unchanged(const QImage &grey)
{
    return {grey, QTransform()};
}

Copy enlarged(const QImage &grey)
{
    if (std::max(grey.width(), grey.height()) > largestSideToEnlarge)
        return {};
    return {doubled(grey), QTransform::fromScale(0.5, 0.5)};
}

Copy reduced(const QImage &grey)
{
    return {halved(grey), QTransform::fromScale(2, 2)};
}

Copy swapped(const QImage &grey)
{
    return {inverted(grey), QTransform()};
}

// Readers from 2.3 on read mirrored QR Codes themselves.
Copy mirrored(const QImage &grey)
{
    if constexpr (TARVIK_ZXING_AT_LEAST_2_3)
        return {};
    return {grey.mirrored(true, false), QTransform(-1, 0, 0, 1, grey.width(), 0)};
}

// The reader finds no Data Matrix whose modules reach the picture's edge.
Copy surrounded(const QImage &grey)
{
    if (std::min(grey.width(), grey.height()) >= shortestSideToSurround)
        return {};
    const int margin = std::max(4, std::min(grey.width(), grey.height()) / 4);
    QImage copy(grey.width() + 2 * margin, grey.height() + 2 * margin, QImage::Format_Grayscale8);
    copy.fill(lightLevel(grey, QPolygonF(QRectF(grey.rect()))));
    for (int y = 0; y < grey.height(); ++y)
        std::copy_n(grey.constScanLine(y), grey.width(), copy.scanLine(y + margin) + margin);
    return {copy, QTransform::fromTranslate(-margin, -margin)};
}

// One retry of the thorough mode: the copy it reads, how the reader binarizes it, and
// the symbologies it looks for there (NoFormat: those of the scan).
struct Retry
{
    const char *name;
    Copy (*copy)(const QImage &grey);
    Binarization binarization;
    Format::BarcodeFormats formats;
};

constexpr Format::BarcodeFormats mirrorableFormats = Format::QRCode | Format::MicroQRCode;

// The retries of the thorough mode, in the order they are tried, by scan() and
// scanAll() alike: by what each reads alone on the sample pictures for its time
// (bench_retries), so that a picture one of them reads is spared the others. The last
// two apply to few pictures (small ones, or on 1.4 only) and read none of the samples.
constexpr Retry retries[] = {
    {"twice the size", enlarged, Binarization::LocalAverage, Format::NoFormat},
    {"half the size", reduced, Binarization::LocalAverage, Format::NoFormat},
    {"fixed threshold", unchanged, Binarization::FixedThreshold, Format::NoFormat},
    {"dark and light swapped", swapped, Binarization::LocalAverage, Format::NoFormat},
    {"inside a quiet zone", surrounded, Binarization::LocalAverage, Format::NoFormat},
    {"mirrored", mirrored, Binarization::LocalAverage, mirrorableFormats},
};

// Readers before 3.0 try every three finder patterns they see as the corners of one QR
// Code, so a copy can cost them far more than the picture's own read did (a picture
// tiled with light finder patterns, read fast, shows them all in its swapped copy). A
// copy showing more than a plain read of its size affords is read for the other
// symbologies alone; empty where none is left. Readers from 2.0 on also read a copy's
// negative where they find nothing, so its patterns count too.
std::optional<Format::BarcodeFormats> affordableFormats(const QImage &copy, Binarization binarization,
                                                        Format::BarcodeFormats formats)
{
    if constexpr (ZXING_VERSION_MAJOR >= 3)
        return formats;
    if (formats != Format::NoFormat && !formats.testFlag(Format::QRCode))
        return formats;
    const int affordable = affordableFinderPatterns(qint64(copy.width()) * copy.height());
    int patterns = finderPatternCount(copy, binarization, affordable);
    if (ZXING_VERSION_MAJOR >= 2 && patterns <= affordable)
        patterns += finderPatternCount(copy, binarization, affordable - patterns, PatternShade::Light);
    if (patterns <= affordable)
        return formats;
    const Format::BarcodeFormats others = (linearFormats(formats) | matrixFormats(formats)) & ~Format::QRCode;
    return others == Format::NoFormat ? std::nullopt : std::optional(others);
}

// What `retry` reads of `grey` for `request`; empty where it does not apply.
std::optional<Variant> retryVariant(const Retry &retry, const QImage &grey, const ReadRequest &request)
{
    Format::BarcodeFormats formats = request.formats;
    if (retry.formats != Format::NoFormat) {
        formats = retry.formats;
        if (request.formats != Format::NoFormat)
            formats &= request.formats;
        if (formats == Format::NoFormat)
            return std::nullopt;
    }
    Copy copy = retry.copy(grey);
    if (copy.grey.isNull())
        return std::nullopt;
    const std::optional<Format::BarcodeFormats> affordable
        = affordableFormats(copy.grey, retry.binarization, formats);
    if (!affordable)
        return std::nullopt;
    return Variant {std::move(copy.grey), copy.toPicture,
                    request.withBinarization(retry.binarization).withFormats(*affordable)};
}

template<typename Read>
auto firstRetryThatReads(const QImage &grey, const ReadRequest &request, Read read)
    -> decltype(read(Variant()))
{
    for (const Retry &retry : retries) {
        const std::optional<Variant> variant = retryVariant(retry, grey, request);
        if (!variant)
            continue;
        auto found = read(*variant);
        if (!found.isEmpty())
            return found;
    }
    return {};
}

// Maps pixel positions as their pixels' centres, as the results of the reader are mapped.
QPolygonF mappedPixels(const QTransform &transform, const QPolygonF &points)
{
    const QPointF centre(0.5, 0.5);
    QPolygonF mapped;
    for (const QPointF &point : points)
        mapped << transform.map(point + centre) - centre;
    return mapped;
}

bool isLinear(Format::BarcodeFormat format)
{
    return format != Format::NoFormat && linearFormats(format) == format;
}

// A linear symbol read on `lines` of a picture, framed by its `bars` there where they
// hold the lines (the bars of a stacked symbol's middle row do not), in the picture
// coordinates of `toPicture`.
ScanResult framedOverBars(const ScanResult &result, const QPolygonF &lines, const QPolygonF &bars,
                          const QTransform &toPicture)
{
    if (!isLinear(result.format()) || bars.size() != 4)
        return result;
    const QPolygonF area = areaAroundBars(bars);
    for (const QPointF &corner : lines) {
        if (!area.containsPoint(corner, Qt::OddEvenFill))
            return result;
    }
    return ScanResultPrivate::reframed(result, mappedPixels(toPicture, bars));
}

// The most single reads spent on the linear symbols of one picture.
constexpr int maximumLinearReads = 32;
// A search for two-dimensional symbols is repeated on the picture with the symbols
// found blanked out, which finds those the first search missed next to them.
constexpr int maximumMatrixSearches = 3;
// ZXing 1.4 looks for an Aztec symbol only around the middle of the picture, and for a
// Data Matrix symbol only along the lines through it, so symbols elsewhere are sought in
// grids of overlapping square tiles, each overlapping its neighbours by half: the first
// grid's tiles are half the picture's shorter side, each further grid's half the size
// of the one before, down to tiles of this size. An Aztec symbol is found in a tile
// whose middle lies on it, so a finer grid finds smaller ones; each grid costs the
// reader about what one plain read of the picture costs.
constexpr int smallestTile = 48;
// Two grids: a third one finds no more off-centre Aztec symbols in photographs and
// doubles the cost.
constexpr int tileGrids = 2;

// Readers from 2.3 on find those symbols anywhere: the tiles found none more on the
// sample pictures and cost a fifth of the time.
Format::BarcodeFormats centredFormats(Format::BarcodeFormats formats)
{
    if constexpr (TARVIK_ZXING_AT_LEAST_2_3)
        return Format::NoFormat;
    return matrixFormats(formats) & (Format::Aztec | Format::DataMatrix);
}

// A grid of square tiles of `side`, each overlapping its neighbours by half.
QList<QRect> tileGrid(QSize picture, int side)
{
    QList<QRect> areas;
    const int step = side / 2;
    for (int top = 0; top == 0 || top + step < picture.height(); top += step) {
        for (int left = 0; left == 0 || left + step < picture.width(); left += step)
            areas << QRect(left, top, side, side).intersected(QRect(QPoint(), picture));
    }
    return areas;
}

QList<QRect> tiles(QSize picture)
{
    QList<QRect> areas;
    int side = std::min(picture.width(), picture.height()) / 2;
    for (int grid = 0; grid < tileGrids && side >= smallestTile; ++grid, side /= 2)
        areas << tileGrid(picture, side);
    return areas;
}

// The grid after the last of tiles(), read by a single scan for Data Matrix alone: it
// finds a symbol of 2 px a module near a corner of a photograph, whose middle lies too
// far from that of any coarser tile, and it would find no Aztec symbol more.
QList<QRect> finerDataMatrixTiles(QSize picture)
{
    const int side = (std::min(picture.width(), picture.height()) / 2) >> tileGrids;
    return side >= smallestTile ? tileGrid(picture, side) : QList<QRect>();
}

ScanResult firstTileThatReads(const QImage &grey, const QList<QRect> &areas, const ReadRequest &request,
                              const QTransform &toPicture)
{
    for (const QRect &tile : areas) {
        const ScanResult result = readGreyPicture(
            grey.copy(tile), request, QTransform::fromTranslate(tile.left(), tile.top()) * toPicture);
        if (result.hasContent())
            return result;
    }
    return {};
}

// The last resort of the thorough mode, where every other read found nothing.
ScanResult readFinerDataMatrixTiles(const QImage &grey, const ReadRequest &request,
                                    const QTransform &toPicture)
{
    if (!centredFormats(request.formats).testFlag(Format::DataMatrix))
        return {};
    return firstTileThatReads(grey, finerDataMatrixTiles(grey.size()),
                              request.withFormats(Format::DataMatrix), toPicture);
}

// A symbol found, the area it covers with its quiet zone in picture coordinates (for a
// linear symbol the whole height of its bars, not just the lines that read it), and
// its own extent there.
struct Found
{
    ScanResult result;
    QRectF area;
    QRectF extent;
};

// Top to bottom, then left to right, by each symbol's extent: symbols whose middles lie
// within the height of the topmost one not yet placed form a line, read from left to
// right.
void sortByPlace(QList<Found> &found)
{
    std::stable_sort(found.begin(), found.end(),
                     [](const Found &a, const Found &b) { return a.extent.top() < b.extent.top(); });
    for (auto lineStart = found.begin(); lineStart != found.end();) {
        const qreal lineBottom = lineStart->extent.bottom();
        const auto lineEnd
            = std::stable_partition(lineStart + 1, found.end(), [lineBottom](const Found &item) {
                  return item.extent.center().y() <= lineBottom;
              });
        std::stable_sort(lineStart, lineEnd,
                         [](const Found &a, const Found &b) { return a.extent.left() < b.extent.left(); });
        lineStart = lineEnd;
    }
}

// Collects the symbols of one picture: each one found is blanked out of a working copy
// before the next read, so that the next read finds another.
class SymbolCollector
{
public:
    enum Tiles { WithTiles, WithoutTiles };

    SymbolCollector(const Variant &variant, Tiles tiles)
        : m_work(variant.grey)
        , m_toPicture(variant.toPicture)
        , m_toWork(variant.toPicture.inverted())
        , m_request(variant.request)
        , m_tiles(tiles)
    {
    }

    QList<ScanResult> collect()
    {
        collectMatrixSymbols();
        if (m_tiles == WithTiles)
            collectCentredSymbols();
        for (const Format::BarcodeFormats pass : linearPasses(m_request.formats)) {
            if (collectLinearSymbols(pass) > 0)
                break;
        }
        sortByPlace(m_found);
        QList<ScanResult> results;
        for (const Found &found : std::as_const(m_found))
            results << found.result;
        return results;
    }

private:
    void collectMatrixSymbols()
    {
        for (int search = 0; search < maximumMatrixSearches; ++search) {
            const QList<ScanResult> results = readMatrixSymbols(m_work, m_request, m_toPicture);
            bool added = false;
            for (const ScanResult &result : results) {
                // The quiet zone goes too, so that no finder pattern is left half.
                const QPolygonF area = grown(m_toWork.map(result.corners()), 1.15);
                added |= add(result, area);
                blank(area);
            }
            if (!added)
                return;
        }
    }

    void collectCentredSymbols()
    {
        const Format::BarcodeFormats centred = centredFormats(m_request.formats);
        if (centred == Format::NoFormat)
            return;
        for (const QRect &tile : tiles(m_work.size())) {
            const QTransform toWork = QTransform::fromTranslate(tile.left(), tile.top());
            for (const ScanResult &result :
                 readMatrixSymbols(m_work.copy(tile), m_request.withFormats(centred), toWork * m_toPicture)) {
                const QPolygonF symbolArea = grown(m_toWork.map(result.corners()), 1.15);
                add(result, symbolArea);
                blank(symbolArea);
            }
        }
    }

    int collectLinearSymbols(Format::BarcodeFormats formats)
    {
        if (formats == Format::NoFormat)
            return 0;
        int added = 0;
        int repeated = 0;
        for (int attempt = 0; attempt < maximumLinearReads && repeated < 2; ++attempt) {
            const ScanResult read = readGreyPicture(m_work, m_request.withFormats(formats), m_toPicture);
            if (!read.hasContent())
                break;
            const QPolygonF lines = m_toWork.map(read.corners());
            const QPolygonF bars = linearSymbolBars(m_work, lines);
            const QPolygonF area = areaAroundBars(bars);
            const ScanResult result = framedOverBars(read, lines, bars, m_toPicture);
            if (add(result, area)) {
                ++added;
                repeated = 0;
            } else {
                ++repeated;
            }
            blank(area);
        }
        return added;
    }

    // Adds a result unless the same content was found at the same place before.
    bool add(const ScanResult &result, const QPolygonF &workArea)
    {
        const QRectF area = m_toPicture.map(workArea).boundingRect();
        for (const Found &found : std::as_const(m_found)) {
            if (found.result.content() == result.content() && found.result.format() == result.format()
                && found.area.intersects(area))
                return false;
        }
        m_found.append({result, area, result.corners().boundingRect()});
        return true;
    }

    void blank(const QPolygonF &area) { fillConvexPolygon(m_work, area, lightLevel(m_work, area)); }

    static QPolygonF grown(const QPolygonF &polygon, qreal factor)
    {
        if (polygon.isEmpty())
            return polygon;
        QPointF centre;
        for (const QPointF &point : polygon)
            centre += point;
        centre /= qreal(polygon.size());
        QPolygonF result;
        for (const QPointF &point : polygon)
            result << centre + (point - centre) * factor;
        return result;
    }

    QImage m_work;
    QTransform m_toPicture;
    QTransform m_toWork;
    ReadRequest m_request;
    Tiles m_tiles;
    QList<Found> m_found;
};

} // namespace

ScanResult framedOverBars(const ScanResult &result, const QImage &grey, const QTransform &toPicture)
{
    if (!isLinear(result.format()) || grey.isNull())
        return result;
    const QPolygonF lines = mappedPixels(toPicture.inverted(), result.corners());
    return framedOverBars(result, lines, linearSymbolBars(grey, lines), toPicture);
}

QStringList retryNames()
{
    QStringList names;
    for (const Retry &retry : retries)
        names << QString::fromLatin1(retry.name);
    return names;
}

ScanResult readWithRetry(const QImage &grey, const ReadRequest &request, int index)
{
    const std::optional<Variant> variant = retryVariant(retries[index], grey, request);
    return variant ? readGreyPicture(variant->grey, variant->request, variant->toPicture) : ScanResult();
}

std::optional<ReadRequest> retryRequest(const QImage &grey, const ReadRequest &request, int index)
{
    const std::optional<Variant> variant = retryVariant(retries[index], grey, request);
    return variant ? std::optional(variant->request) : std::nullopt;
}

ScanResult scanGreyPicture(const QImage &grey, const ReadRequest &request, const QTransform &toPicture)
{
    ScanResult found = readGreyPicture(grey, request, toPicture);
    if (!found.hasContent() && request.thorough)
        found = retryGreyPicture(grey, request, toPicture);
    return framedOverBars(found, grey, toPicture);
}

ScanResult retryGreyPicture(const QImage &grey, const ReadRequest &request, const QTransform &toPicture)
{
    const auto retried = firstRetryThatReads(grey, request, [&toPicture](const Variant &variant) {
        QList<ScanResult> found;
        const ScanResult result
            = readGreyPicture(variant.grey, variant.request, variant.toPicture * toPicture);
        if (result.hasContent())
            found << result;
        return found;
    });
    if (!retried.isEmpty())
        return retried.first();
    const Format::BarcodeFormats centred = centredFormats(request.formats);
    if (centred == Format::NoFormat)
        return {};
    const ScanResult found
        = firstTileThatReads(grey, tiles(grey.size()), request.withFormats(centred), toPicture);
    return found.hasContent() ? found : readFinerDataMatrixTiles(grey, request, toPicture);
}

QList<ScanResult> scanAllInGreyPicture(const QImage &grey, const ReadRequest &request)
{
    if (grey.isNull())
        return {};
    QList<ScanResult> results
        = SymbolCollector(Variant {grey, QTransform(), request}, SymbolCollector::WithTiles).collect();
    if (results.isEmpty() && request.thorough) {
        results = firstRetryThatReads(grey, request, [](const Variant &variant) {
            // The tiles are read once, on the picture itself: on its copies they
            // would cost more than all the other reads together.
            return SymbolCollector(variant, SymbolCollector::WithoutTiles).collect();
        });
    }
    if (results.isEmpty() && request.thorough) {
        const ScanResult found = readFinerDataMatrixTiles(grey, request, QTransform());
        if (found.hasContent())
            results << found;
    }
    return results;
}

} // namespace Tarvik
