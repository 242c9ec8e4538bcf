#include "pictureloader.h"

#include "jpegreader.h"
#include "picturestructure.h"
#include "pngreader.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>

#include <optional>

namespace {

Picture failure(const QString &error)
{
    return {QImage(), error};
}

QString damaged(const QString &reason)
{
    return QStringLiteral("damaged or truncated image data (%1)").arg(reason);
}

// The size in the header is checked before any pixel is decoded.
std::optional<QString> tooManyPixels(const QSize &size, const PictureLimits &limits)
{
    if (qint64(size.width()) * size.height() <= limits.maximumPixels)
        return std::nullopt;
    return QStringLiteral("the image claims %1x%2 pixels, more than the %3 megapixels this command reads")
        .arg(size.width())
        .arg(size.height())
        .arg(limits.maximumPixels >> 20);
}

Picture readPng(const QByteArray &bytes, const PictureLimits &limits)
{
    PngReader reader(bytes);
    const QSize size = reader.readSize();
    if (size.isEmpty())
        return failure(reader.errorString());
    if (const std::optional<QString> error = tooManyPixels(size, limits))
        return failure(*error);
    const QImage grey = reader.read();
    return grey.isNull() ? failure(damaged(reader.errorString())) : Picture {grey, {}};
}

// Empty for the pictures libjpeg cannot turn into grey (CMYK), which Qt decodes.
std::optional<Picture> readJpeg(const QByteArray &bytes, const PictureLimits &limits)
{
    JpegReader reader(bytes, limits.jpegBufferMegabytes);
    const QSize size = reader.readSize();
    if (size.isEmpty())
        return failure(reader.errorString());
    if (!reader.convertsToGrey())
        return std::nullopt;
    if (const std::optional<QString> error = tooManyPixels(size, limits))
        return failure(*error);
    const QImage grey = reader.read();
    if (grey.isNull())
        return failure(reader.exceededLimits() ? reader.errorString() : damaged(reader.errorString()));
    if (reader.truncated())
        return failure(damaged(QStringLiteral("the file ends early")));
    return Picture {grey, {}};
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
        QImageReader::setAllocationLimit(int((4 * PictureLimits().maximumPixels >> 20) + 1));
        return true;
    }();
    Q_UNUSED(set);
}

Picture decodesTooLarge(const QSize &size, const QByteArray &format, qint64 bytes,
                        const PictureLimits &limits)
{
    return failure(
        QStringLiteral("decoding the %1x%2 %3 image takes %4 MB, more than the %5 MB allowed for it "
                       "(PNG and JPEG pictures take one byte a pixel)")
            .arg(size.width())
            .arg(size.height())
            .arg(QString::fromLatin1(format.toUpper()))
            .arg((bytes + (1 << 20) - 1) >> 20)
            .arg(limits.wholeDecodeMegabytes));
}

Picture readWithQt(const QByteArray &bytes, const QByteArray &format, const PictureLimits &limits)
{
    setQtAllocationBackstop();
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // By content first, so that a picture with the wrong suffix is still read; then by
    // the suffix, for the formats without a signature.
    QByteArray chosen = QImageReader::imageFormat(&buffer);
    buffer.seek(0);
    if (chosen.isEmpty())
        chosen = format;
    QImageReader reader(&buffer, chosen);
    if (!reader.canRead()) {
        // A reader for the suffix's format that finds other content says no more.
        return failure(reader.error() == QImageReader::UnknownError
                           ? QStringLiteral("Unsupported image format")
                           : reader.errorString());
    }
    const std::optional<GifLayout> gif = gifLayout(bytes);
    const QSize size = gif ? gif->decodedSize : reader.size();
    if (size.isValid()) {
        if (const std::optional<QString> error = tooManyPixels(size, limits))
            return failure(*error);
        const qint64 needed = wholeDecodeBytes(size, reader.imageFormat());
        if (needed > qint64(limits.wholeDecodeMegabytes) << 20)
            return decodesTooLarge(size, reader.format(), needed, limits);
    }
    if ((gif && !gif->firstFrameComplete) || !bmpPixelDataComplete(bytes))
        return failure(damaged(QStringLiteral("the file ends before its pixel data")));
    QImage image = reader.read();
    if (image.isNull())
        return failure(size.isValid() ? damaged(reader.errorString()) : reader.errorString());
    // A decoder that did not tell its size or depth beforehand is held to the limit after.
    if (image.sizeInBytes() > qint64(limits.wholeDecodeMegabytes) << 20)
        return decodesTooLarge(image.size(), reader.format(), image.sizeInBytes(), limits);
    // The scanner would convert these to grey beside them; converted here, the
    // picture's own pixels are gone before the scan begins.
    switch (image.format()) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
    case QImage::Format_Indexed8:
        image.convertTo(QImage::Format_Grayscale8);
        break;
    default:
        break;
    }
    return {image, {}};
}

} // namespace

Picture loadPicture(const QByteArray &bytes, const QByteArray &format, const PictureLimits &limits)
{
    if (PngReader::canRead(bytes))
        return readPng(bytes, limits);
    if (JpegReader::canRead(bytes)) {
        if (std::optional<Picture> picture = readJpeg(bytes, limits))
            return *picture;
    }
    return readWithQt(bytes, format, limits);
}

Picture loadPicture(const QString &path, const PictureLimits &limits)
{
    const QFileInfo info(path);
    if (!info.exists())
        return failure(QStringLiteral("File not found"));
    if (info.isDir())
        return failure(QStringLiteral("is a directory"));
    // Checked before opening it: opening a FIFO waits for a writer, and reading a
    // device may never end.
    if (!info.isFile())
        return failure(QStringLiteral("not a regular file"));
    if (info.size() > limits.maximumFileBytes) {
        return failure(
            QStringLiteral("the file holds %1 MB, more than the %2 MB of any picture this command reads")
                .arg(info.size() >> 20)
                .arg(limits.maximumFileBytes >> 20));
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failure(file.errorString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return failure(file.errorString());
    return loadPicture(bytes, info.suffix().toLower().toLatin1(), limits);
}
