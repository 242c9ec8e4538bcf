/*
 * Answers questions about an image's pixels for tests: where it is painted, which colours it holds
 * and what barcode it shows.
 */
#include "imageinspector.h"

#include "symbolreader.h"

#include <QPainter>

// Grows a null rectangle by each pixel that is not fully transparent, so an entirely transparent
// image returns a null QRect.
QRect ImageInspector::paintedRect(const QImage &image) const
{
    // ARGB32 stores one unpremultiplied QRgb per pixel, which the cast of the scan line below
    // depends on.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    QRect rect;
    for (int y = 0; y < argb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(line[x]) != 0)
                rect |= QRect(x, y, 1, 1);
        }
    }
    return rect;
}

QColor ImageInspector::pixel(const QImage &image, int x, int y) const
{
    return image.pixelColor(x, y);
}

// Matches exactly, alpha included: blended edge pixels are not counted.
int ImageInspector::countPixels(const QImage &image, const QColor &color) const
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb wanted = color.rgba();
    int count = 0;
    for (int y = 0; y < argb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        count += int(std::count(line, line + argb.width(), wanted));
    }
    return count;
}

QString ImageInspector::decode(const QImage &image, const QString &format) const
{
    // A quiet margin around the item, as the surrounding scene would give it.
    constexpr int margin = 20;
    QImage canvas(image.width() + 2 * margin, image.height() + 2 * margin, QImage::Format_RGB32);
    // Transparent parts of the image end up white on this opaque canvas.
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    painter.drawImage(margin, margin, image);
    painter.end();

    const TestSupport::ReaderResult result
        = TestSupport::readImage(canvas, ZXing::BarcodeFormatFromString(format.toStdString()));
    // An empty string means nothing was decoded.
    return result.isValid() ? TestSupport::resultText(result) : QString();
}
