#include "picturedecoding_p.h"

#include "greyconversion_p.h"
#include "jpegreader_p.h"
#include "picturestructure_p.h"
#include "pngreader_p.h"

#include <QBuffer>
#include <QImageReader>

#include <optional>

namespace Tarvik {

namespace {

using Error = PictureLoader::Error;

DecodedPicture failure(Error error, const QString &reason)
{
    return {QImage(), error, reason};
}

DecodedPicture success(const QImage &image)
{
    return {image, PictureLoader::NoError, QString()};
}

DecodedPicture damaged(const QString &reason)
{
    return failure(PictureLoader::DamagedDataError,
                   QStringLiteral("damaged or truncated image data (%1)").arg(reason));
}

// The raster formats whose size Qt's decoders tell from the header, before they
// allocate for it; PNG and JPEG are decoded here. Every other format Qt reads is
// refused, among them those whose size is known only once they are drawn or decoded.
constexpr const char *boundedFormats[] = {"bmp", "cur", "gif", "ico", "jpeg", "jpg",  "pbm",  "pgm",
                                          "png", "ppm", "tga", "tif", "tiff", "wbmp", "webp", "xbm"};

bool isBounded(const QByteArray &format)
{
    for (const char *bounded : boundedFormats) {
        if (format == bounded)
            return true;
    }
    return false;
}

QString refusal(const QByteArray &format)
{
    if (format == "svg" || format == "svgz")
        return QStringLiteral("SVG drawings are not read: their size in pixels is known only once they are "
                              "drawn; convert the drawing to PNG");
    if (format == "mng")
        return QStringLiteral("MNG animations are not read: their frames may be larger than the size their "
                              "header tells; convert a frame to PNG");
    if (format == "icns")
        return QStringLiteral("ICNS pictures are not read: their size is known only once they are decoded; "
                              "convert the picture to PNG");
    return QStringLiteral("%1 pictures are not read; convert the picture to PNG")
        .arg(QString::fromLatin1(format.toUpper()));
}

// The size in the header is checked before any pixel is decoded.
std::optional<DecodedPicture> tooManyPixels(const QSize &size, const PictureBounds &bounds)
{
    if (qint64(size.width()) * size.height() <= bounds.maximumPixels)
        return std::nullopt;
    return failure(PictureLoader::LimitExceededError,
                   QStringLiteral("the image claims %1x%2 pixels, more than the %3 megapixels read")
                       .arg(size.width())
                       .arg(size.height())
                       .arg(bounds.maximumPixels >> 20));
}

// Applies the orientation the picture's tag asks for, as QImageReader's automatic
// transformation does.
QImage oriented(QImage image, QImageIOHandler::Transformations transformation)
{
    if (transformation == QImageIOHandler::TransformationNone)
        return image;
    if (transformation == QImageIOHandler::TransformationRotate270)
        return image.transformed(QTransform().rotate(270));
    image = image.mirrored(transformation & QImageIOHandler::TransformationMirror,
                           transformation & QImageIOHandler::TransformationFlip);
    if (transformation & QImageIOHandler::TransformationRotate90)
        image = image.transformed(QTransform().rotate(90));
    return image;
}

DecodedPicture readPng(const QByteArray &bytes, const PictureBounds &bounds)
{
    PngReader reader(bytes);
    const QSize size = reader.readSize();
    if (size.isEmpty())
        return failure(PictureLoader::DamagedDataError, reader.errorString());
    if (std::optional<DecodedPicture> refused = tooManyPixels(size, bounds))
        return *refused;
    const QImage grey = reader.read();
    return grey.isNull() ? damaged(reader.errorString()) : success(grey);
}

QImageIOHandler::Transformations jpegOrientation(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer, "jpeg").transformation();
}

// Empty for the pictures libjpeg cannot turn into grey (CMYK), which Qt decodes.
std::optional<DecodedPicture> readJpeg(const QByteArray &bytes, const PictureBounds &bounds)
{
    JpegReader reader(bytes, bounds.progressiveJpegMegabytes);
    const QSize size = reader.readSize();
    if (size.isEmpty())
        return failure(PictureLoader::DamagedDataError, reader.errorString());
    if (!reader.convertsToGrey())
        return std::nullopt;
    if (std::optional<DecodedPicture> refused = tooManyPixels(size, bounds))
        return *refused;
    const QImage grey = reader.read();
    if (grey.isNull()) {
        return reader.exceededLimits() ? failure(PictureLoader::LimitExceededError, reader.errorString())
                                       : damaged(reader.errorString());
    }
    if (reader.truncated())
        return damaged(QStringLiteral("the file ends early"));
    return success(bounds.autoTransform ? oriented(grey, jpegOrientation(bytes)) : grey);
}

// The bytes Qt allocates to decode a picture of `size` in `format`. Most decoders name
// their format before decoding; those that do not decode into 32 bits a pixel.
qint64 wholeDecodeBytes(const QSize &size, QImage::Format format)
{
    const qint64 depth = format == QImage::Format_Invalid ? 32 : QImage::toPixelFormat(format).bitsPerPixel();
    return (size.width() * depth + 31) / 32 * 4 * size.height();
}

// Qt's allocation limit is one setting for the process, read by its decoders on every
// thread. The limit is ours, from the depth the decoder announces; Qt's stays a
// backstop against a decoder allocating more than it announced, set once. Its BMP
// decoder checks its allocation as if for 32 bits a pixel whatever the depth it
// decodes to, so the backstop leaves room for that at the largest picture read.
void setQtAllocationBackstop()
{
    static const bool set = [] {
        QImageReader::setAllocationLimit(int((4 * PictureBounds().maximumPixels >> 20) + 1));
        return true;
    }();
    Q_UNUSED(set);
}

DecodedPicture decodesTooLarge(const QSize &size, const QByteArray &format, qint64 bytes,
                               const PictureBounds &bounds)
{
    return failure(
        PictureLoader::LimitExceededError,
        QStringLiteral("decoding the %1x%2 %3 image takes %4 MB, more than the %5 MB allowed for it "
                       "(PNG and JPEG pictures take one byte a pixel)")
            .arg(size.width())
            .arg(size.height())
            .arg(QString::fromLatin1(format.toUpper()))
            .arg((bytes + (1 << 20) - 1) >> 20)
            .arg(bounds.decodeBufferMegabytes));
}

// By content first, so that a picture with the wrong suffix is still read; then by
// the hint, for the formats without a signature.
QByteArray chooseFormat(QBuffer &buffer, const QByteArray &formatHint)
{
    QByteArray chosen = QImageReader::imageFormat(&buffer);
    buffer.seek(0);
    if (chosen.isEmpty())
        chosen = formatHint.toLower();
    return chosen == "jpg" ? QByteArray("jpeg") : chosen == "tif" ? QByteArray("tiff") : chosen;
}

// The size Qt's decoder tells, checked against the bounds before it decodes; a BMP
// file stored top down tells a negative height.
std::optional<DecodedPicture> checkClaimedSize(QImageReader &reader, const QByteArray &bytes,
                                               const PictureBounds &bounds, QSize *claimed)
{
    const std::optional<GifLayout> gif = gifLayout(bytes);
    const std::optional<QSize> icon = iconClaimedSize(bytes);
    QSize &size = *claimed;
    size = gif ? gif->decodedSize : icon ? *icon : reader.size();
    size = QSize(qAbs(size.width()), qAbs(size.height()));
    if (size.isEmpty())
        return damaged(QStringLiteral("its header tells no size"));
    if (std::optional<DecodedPicture> refused = tooManyPixels(size, bounds))
        return refused;
    // Qt 6.4's JPEG decoder leaves the format it announces unset for some damaged
    // headers; it decodes into 32 bits a pixel, as an unannounced format counts, and so
    // do icons, whatever their directory says.
    const QImage::Format announced
        = reader.format() == "jpeg" || icon ? QImage::Format_Invalid : reader.imageFormat();
    const qint64 needed = wholeDecodeBytes(size, announced);
    if (needed > qint64(bounds.decodeBufferMegabytes) << 20)
        return decodesTooLarge(size, reader.format(), needed, bounds);
    if ((gif && !gif->firstFrameComplete) || !bmpPixelDataComplete(bytes))
        return damaged(QStringLiteral("the file ends before its pixel data"));
    return std::nullopt;
}

DecodedPicture readWithQt(const QByteArray &bytes, const QByteArray &formatHint, const PictureBounds &bounds)
{
    setQtAllocationBackstop();
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const QByteArray chosen = chooseFormat(buffer, formatHint);
    if (chosen.isEmpty())
        return failure(PictureLoader::UnsupportedFormatError, QStringLiteral("Unsupported image format"));
    if (!isBounded(chosen))
        return failure(PictureLoader::UnsupportedFormatError, refusal(chosen));
    QImageReader reader(&buffer, chosen);
    reader.setAutoTransform(bounds.autoTransform);
    if (!reader.canRead()) {
        // A reader for the hint's format that finds other content says no more.
        return failure(PictureLoader::UnsupportedFormatError,
                       reader.error() == QImageReader::UnknownError
                           ? QStringLiteral("Unsupported image format")
                           : reader.errorString());
    }
    QSize size;
    if (std::optional<DecodedPicture> refused = checkClaimedSize(reader, bytes, bounds, &size))
        return *refused;
    QImage image;
    // Qt's BMP decoder leaves the pixels that RLE data skips as it found them, in a
    // buffer it never clears; given a cleared one of the size and format it announces,
    // it decodes into that, and skipped pixels take the palette's first colour.
    if (chosen == "bmp") {
        image = QImage(size, reader.imageFormat());
        image.fill(0);
    }
    if (!reader.read(&image))
        return damaged(reader.errorString());
    if (image.sizeInBytes() > qint64(bounds.decodeBufferMegabytes) << 20)
        return decodesTooLarge(image.size(), chosen, image.sizeInBytes(), bounds);
    // The scanner would convert these to grey beside them; converted here, the
    // picture's own pixels are gone before the scan begins. The library's conversion
    // maps the palette, where Qt's goes through a 32-bit copy of every pixel.
    switch (image.format()) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
    case QImage::Format_Indexed8:
        image = toGrayscale8(image);
        break;
    default:
        break;
    }
    return image.isNull() ? failure(PictureLoader::LimitExceededError, QStringLiteral("out of memory"))
                          : success(image);
}

} // namespace

DecodedPicture decodePicture(const QByteArray &bytes, const QByteArray &formatHint,
                             const PictureBounds &bounds)
{
    if (PngReader::canRead(bytes))
        return readPng(bytes, bounds);
    if (JpegReader::canRead(bytes)) {
        if (std::optional<DecodedPicture> picture = readJpeg(bytes, bounds))
            return *picture;
    }
    return readWithQt(bytes, formatHint, bounds);
}

QList<QByteArray> readableFormats()
{
    const QList<QByteArray> available = QImageReader::supportedImageFormats();
    QList<QByteArray> formats;
    for (const char *format : boundedFormats) {
        if (available.contains(format))
            formats << format;
    }
    return formats;
}

} // namespace Tarvik
