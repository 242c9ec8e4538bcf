#pragma once

#include <QColor>
#include <QImage>
#include <QObject>
#include <QRect>
#include <QString>

// Lets the QML tests look at grabbed item images: where the item painted, in which
// colours, and what an independent reader decodes from it.
class ImageInspector : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // The bounding rectangle of all pixels that are not fully transparent.
    Q_INVOKABLE QRect paintedRect(const QImage &image) const;
    Q_INVOKABLE QColor pixel(const QImage &image, int x, int y) const;
    Q_INVOKABLE int countPixels(const QImage &image, const QColor &color) const;
    // The text the ZXing reader finds for a format named as in ZXing
    // ("QRCode", "Code39", ...), with the image laid on white; empty when none.
    Q_INVOKABLE QString decode(const QImage &image, const QString &format) const;
};
