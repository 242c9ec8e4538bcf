#pragma once

// The decoding behind PictureLoader: the format choice and each decoder within its
// bounds, on bytes already in memory.

#include "pictureloader.h"

#include <QByteArray>
#include <QImage>
#include <QString>

namespace Tarvik {

struct PictureBounds
{
    // Photographs of a hundred megapixels exist; a picture claiming more is far more
    // likely a decompression bomb than a picture of a barcode.
    qint64 maximumPixels = 128 * 1024 * 1024;
    // A picture of 128 megapixels takes at most 1 GiB even without compression.
    qint64 maximumFileBytes = qint64(1) << 30;
    // Formats other than PNG and JPEG are decoded whole by Qt, in whatever depth it
    // chooses, up to this.
    int decodeBufferMegabytes = 128;
    // libjpeg keeps a progressive picture's coefficients whole, in at most this.
    int progressiveJpegMegabytes = 192;
    // Rotate and mirror as the picture's orientation tag asks.
    bool autoTransform = false;
};

struct DecodedPicture
{
    QImage image; // null on failure
    PictureLoader::Error error = PictureLoader::NoError;
    QString errorString;
};

// The picture in `bytes`; `formatHint`, a file name suffix such as "png", is tried
// when the content does not tell the format.
DecodedPicture decodePicture(const QByteArray &bytes, const QByteArray &formatHint,
                             const PictureBounds &bounds);

// The formats decodePicture() reads, as Qt names them.
QList<QByteArray> readableFormats();

} // namespace Tarvik
