/*
 * Makes the pictures that scanning tests work on: symbols from the Tarvik encoders, scenes that
 * record where each symbol lies, bare finder patterns, and altered grey copies. sceneOf() gets its
 * symbols from symbolImage(), while the altered copies go through mapped(), which converts to
 * grey, applies a function to each pixel and clamps the result to 0 to 255. Source pictures are
 * left unchanged.
 */
#include "scenepictures.h"

#include <QPainter>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdlib>

namespace TestSupport {

namespace {

QImage grey(const QImage &image)
{
    return image.convertToFormat(QImage::Format_Grayscale8);
}

template<typename Map> QImage mapped(const QImage &image, Map map)
{
    QImage result = grey(image);
    for (int y = 0; y < result.height(); ++y) {
        // scanLine() detaches the result, so a source that was already 8-bit grey and shares its
        // pixels is not written to.
        uchar *line = result.scanLine(y);
        for (int x = 0; x < result.width(); ++x)
            line[x] = uchar(std::clamp(map(int(line[x])), 0, 255));
    }
    return result;
}

} // namespace

QImage symbolImage(Tarvik::BarcodeType type, const QString &payload, int scale)
{
    std::optional<Tarvik::Barcode> barcode = Tarvik::Barcode::create(type);
    barcode->setData(payload);
    const QSizeF minimum = barcode->minimumSize();
    // A payload without a minimum size gives a null image, which sceneOf() places as an empty
    // rectangle.
    if (minimum.isEmpty())
        return {};
    const bool linear = barcode->dimensions() == Tarvik::Barcode::OneDimension;
    return barcode->toImage(QSizeF(minimum.width() * scale, linear ? 60 : minimum.height() * scale));
}

Scene sceneOf(const QList<std::pair<Tarvik::BarcodeType, QString>> &symbols, int perRow, int scale, int gap)
{
    QList<QImage> images;
    for (const auto &[type, payload] : symbols)
        images << symbolImage(type, payload, scale);
    // Rounds up: five symbols at three per row give (5 + 2) / 3 = 2 rows.
    const int rows = int(images.size() + perRow - 1) / perRow;
    QList<int> rowHeights(rows, 0);
    // A row starts with its left gap and gains one after each symbol: two 60-pixel symbols with a
    // gap of 40 take 40 + 100 + 100 = 240 pixels.
    QList<int> rowWidths(rows, gap);
    for (int i = 0; i < images.size(); ++i) {
        rowHeights[i / perRow] = std::max(rowHeights[i / perRow], images[i].height());
        rowWidths[i / perRow] += images[i].width() + gap;
    }
    int height = gap;
    for (const int rowHeight : rowHeights)
        height += rowHeight + gap;
    Scene scene;
    scene.image = QImage(*std::max_element(rowWidths.begin(), rowWidths.end()), height, QImage::Format_RGB32);
    scene.image.fill(Qt::white);
    QPainter painter(&scene.image);
    int y = gap;
    for (int row = 0; row < rows; ++row) {
        int x = gap;
        for (int i = row * perRow; i < std::min(int(images.size()), (row + 1) * perRow); ++i) {
            painter.drawImage(x, y, images[i]);
            scene.symbols.append(
                {symbols[i].first, symbols[i].second, QRect(QPoint(x, y), images[i].size())});
            x += images[i].width() + gap;
        }
        y += rowHeights[row] + gap;
    }
    return scene;
}

QImage withMargin(const QImage &image, int margin)
{
    QImage result(image.size() + QSize(2 * margin, 2 * margin), QImage::Format_RGB32);
    result.fill(Qt::white);
    QPainter(&result).drawImage(margin, margin, image);
    return result;
}

QImage tiledFinderPatterns(QSize size, int moduleSize, int gap)
{
    QImage picture(size, QImage::Format_Grayscale8);
    picture.fill(255);
    const int side = 7 * moduleSize;
    // With 3-pixel modules and a gap of 10, a pattern is 21 pixels wide; in 100 pixels they start
    // at 10, 41 and 72.
    for (int top = gap; top + side <= size.height(); top += side + gap) {
        for (int left = gap; left + side <= size.width(); left += side + gap) {
            for (int y = 0; y < side; ++y) {
                for (int x = 0; x < side; ++x) {
                    // The distance in modules from the centre, by the larger axis: 0 and 1 are the
                    // dark core, 2 the light ring, 3 the dark border.
                    const int ring = std::max(std::abs(x / moduleSize - 3), std::abs(y / moduleSize - 3));
                    picture.scanLine(top + y)[left + x] = ring == 2 ? 255 : 0;
                }
            }
        }
    }
    return picture;
}

QImage invertedGrey(const QImage &image)
{
    return mapped(image, [](int value) { return 255 - value; });
}

QImage withNoise(const QImage &image, int amplitude, quint32 seed)
{
    QRandomGenerator random(seed);
    // An amplitude of 20 draws 0 to 40 and so shifts by -20 to +20.
    return mapped(image,
                  [&](int value) { return value + int(random.bounded(2 * amplitude + 1)) - amplitude; });
}

QImage withContrast(const QImage &image, int dark, int light)
{
    // From 100 to 160, level 0 becomes 100, 128 becomes 130 and 255 becomes 160.
    return mapped(image, [=](int value) { return dark + (light - dark) * value / 255; });
}

} // namespace TestSupport
