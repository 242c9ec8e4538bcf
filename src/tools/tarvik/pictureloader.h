#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// What `tarvik scan` allows a picture to cost. A small file can claim an enormous
// picture, and decoders allocate for what the header claims before they read a pixel.
struct PictureLimits
{
    // Photographs of a hundred megapixels exist; a picture claiming more is far more
    // likely a decompression bomb than a picture of a barcode.
    qint64 maximumPixels = 128 * 1024 * 1024;
    // The file itself is read whole: a picture of 128 megapixels takes at most 1 GiB
    // even without compression.
    qint64 maximumFileBytes = qint64(1) << 30;
    // PNG and JPEG pictures are decoded row by row into 8-bit grey, one byte per
    // pixel. libjpeg keeps a progressive picture's coefficients whole, in at most this.
    int jpegBufferMegabytes = 192;
    // Any other format is decoded whole by Qt in whatever depth it chooses, up to this.
    int wholeDecodeMegabytes = 128;
};

// A picture ready for scanning, or the reason there is none.
struct Picture
{
    QImage image; // 8-bit grey, or as Qt decodes it for formats other than PNG and JPEG
    QString error; // set when the image is null
};

// The picture in a file. Only a regular file is opened: a FIFO, a device or a socket
// might never end, or never start.
Picture loadPicture(const QString &path, const PictureLimits &limits = {});

// The picture in `bytes`; `format`, a file name suffix such as "png", is tried first
// when the content does not tell.
Picture loadPicture(const QByteArray &bytes, const QByteArray &format = {}, const PictureLimits &limits = {});
