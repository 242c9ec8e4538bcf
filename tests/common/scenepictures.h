#pragma once

#include <Tarvik/Barcode>

#include <QImage>
#include <QList>
#include <QRect>
#include <QString>

namespace TestSupport {

// One symbol drawn by our own encoders, `scale` pixels per module (linear symbols:
// per narrowest bar, 60 px high).
QImage symbolImage(Tarvik::BarcodeType type, const QString &payload, int scale = 3);

// A symbol placed on a picture and where it lies there.
struct PlacedSymbol
{
    Tarvik::BarcodeType type;
    QString payload;
    QRect rect;
};

struct Scene
{
    QImage image; // Format_RGB32
    QList<PlacedSymbol> symbols;
};

// Symbols side by side in rows of at most `perRow`, each with a light margin of
// `gap` pixels, on a white picture.
Scene sceneOf(const QList<std::pair<Tarvik::BarcodeType, QString>> &symbols, int perRow, int scale = 3,
              int gap = 40);

// The picture with a light margin of `margin` pixels around it.
QImage withMargin(const QImage &image, int margin);

// An 8-bit grey picture tiled with dark QR Code finder patterns on white, `moduleSize`
// pixels a module and `gap` pixels apart, as many as fit after a first gap.
QImage tiledFinderPatterns(QSize size, int moduleSize, int gap);

// Damaged copies, as 8-bit grey pictures.
QImage invertedGrey(const QImage &image);
// Every pixel moved by a uniform random amount within +-amplitude, from a fixed seed.
QImage withNoise(const QImage &image, int amplitude, quint32 seed = 7);
// Black and white squeezed into the grey levels from `dark` to `light`.
QImage withContrast(const QImage &image, int dark, int light);

} // namespace TestSupport
