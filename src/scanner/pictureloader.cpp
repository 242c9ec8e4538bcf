#include "pictureloader.h"

#include "picturedecoding_p.h"

#include <QFile>
#include <QFileInfo>

namespace Tarvik {

class PictureLoaderPrivate
{
public:
    QImage fail(PictureLoader::Error code, const QString &reason)
    {
        error = code;
        errorString = reason;
        return QImage();
    }
    QImage finish(const DecodedPicture &picture)
    {
        error = picture.error;
        errorString = picture.errorString;
        return picture.image;
    }

    PictureBounds bounds;
    PictureLoader::Error error = PictureLoader::NoError;
    QString errorString;
};

/*!
    \class Tarvik::PictureLoader
    \inmodule tarvikscanner
    \brief Loads still pictures for ImageScanner within bounds of memory and time
    that a hostile file cannot escape.

    A file of a few hundred bytes can claim a picture of billions of pixels, and
    decoders allocate for what the header claims before they read a pixel.
    PictureLoader checks the file and the header first and decodes only what
    fits its bounds:

    - Only regular files are opened: a FIFO, a device or a socket might never
      end, or never start, and is refused at once. A file is mapped, not
      copied, and may hold at most maximumFileSize() bytes (1 GiB).
    - A picture claiming more than maximumPixels() (128 megapixels) is refused
      before it is decoded.
    - PNG and JPEG pictures are decoded row by row straight into 8-bit grey,
      one byte a pixel, whatever their depth (at most 128 MB); a progressive
      JPEG picture also keeps its coefficients, in at most
      progressiveJpegMegabytes() (192 MB), and may have at most 100 scans.
    - BMP, GIF, ICO and CUR, PBM, PGM and PPM, TGA, TIFF, WBMP, WebP and XBM
      pictures are decoded whole by Qt, at the depth Qt chooses, when that takes
      at most decodeBufferMegabytes() (128 MB); 1-bit and palette pictures are
      then turned into 8-bit grey through their palette, without a 32-bit copy,
      an index beyond the palette reading as opaque black.
    - Every other format is refused: SVG and SVGZ drawings, whose size in
      pixels is known only once they are drawn, MNG animations, whose frames
      may be larger than their header tells, ICNS icons, whose size Qt's
      decoder tells only once it has decoded them, and XPM pictures, text
      files that no scanner of photographs meets.

    So loading one picture takes at most about 300 MB with the default bounds
    besides the mapped file, and the decoders' work is bounded by the pixels
    allowed.

    \code
    Tarvik::PictureLoader loader;
    const QImage picture = loader.load(path);
    if (picture.isNull())
        qWarning() << "cannot read" << path << loader.errorString();
    else
        result = Tarvik::ImageScanner::scan(picture);
    \endcode

    A loader keeps its bounds and the outcome of its last load(); one loader
    should not be used on several threads at once, but loaders on different
    threads work independently.
*/

/*!
    \enum PictureLoader::Error
    Why the last load() gave no picture.
    \value NoError The picture was loaded.
    \value FileError The file is missing, no regular file, larger than
           maximumFileSize() or cannot be read.
    \value UnsupportedFormatError The data is in no format the loader reads.
    \value LimitExceededError The picture needs more pixels or memory than the
           bounds allow.
    \value DamagedDataError The picture's data is damaged or ends early.
*/

/*!
    Constructs a loader with the default bounds.
*/
PictureLoader::PictureLoader()
    : d(std::make_unique<PictureLoaderPrivate>())
{
}

/*!
    Destroys the loader.
*/
PictureLoader::~PictureLoader() = default;

/*!
    Returns the most pixels a picture may claim; 128 Mi (134,217,728) by default.
*/
qint64 PictureLoader::maximumPixels() const
{
    return d->bounds.maximumPixels;
}

/*!
    Sets the most pixels a picture may claim to \a pixels.
*/
void PictureLoader::setMaximumPixels(qint64 pixels)
{
    d->bounds.maximumPixels = pixels;
}

/*!
    Returns the largest file or byte array read, in bytes; 1 GiB by default.
*/
qint64 PictureLoader::maximumFileSize() const
{
    return d->bounds.maximumFileBytes;
}

/*!
    Sets the largest file or byte array read to \a bytes.
*/
void PictureLoader::setMaximumFileSize(qint64 bytes)
{
    d->bounds.maximumFileBytes = bytes;
}

/*!
    Returns the most memory, in megabytes, that Qt may take to decode a picture in
    a format other than PNG and JPEG; 128 by default.
*/
int PictureLoader::decodeBufferMegabytes() const
{
    return d->bounds.decodeBufferMegabytes;
}

/*!
    Sets the most memory Qt may take to decode a picture to \a megabytes.
*/
void PictureLoader::setDecodeBufferMegabytes(int megabytes)
{
    d->bounds.decodeBufferMegabytes = megabytes;
}

/*!
    Returns the most memory, in megabytes, for the coefficients of a progressive
    JPEG picture; 192 by default (about 64 megapixels in colour).
*/
int PictureLoader::progressiveJpegMegabytes() const
{
    return d->bounds.progressiveJpegMegabytes;
}

/*!
    Sets the most memory for a progressive JPEG picture's coefficients to
    \a megabytes.
*/
void PictureLoader::setProgressiveJpegMegabytes(int megabytes)
{
    d->bounds.progressiveJpegMegabytes = megabytes;
}

/*!
    Returns whether pictures are turned as their orientation tag asks (JPEG and
    TIFF photographs), as an Image item with autoTransform shows them; off by
    default, so that results lie in the file's own pixel coordinates.
*/
bool PictureLoader::autoTransform() const
{
    return d->bounds.autoTransform;
}

/*!
    Sets whether pictures are turned as their orientation tag asks to \a enabled.
*/
void PictureLoader::setAutoTransform(bool enabled)
{
    d->bounds.autoTransform = enabled;
}

/*!
    Loads the picture in the file \a fileName: in 8-bit grey for PNG, JPEG, 1-bit
    and palette pictures, otherwise as Qt decodes it. Returns a null image when the
    file cannot be read or the picture is outside the bounds; error() and
    errorString() then tell why. The file's suffix chooses the format only when its
    content does not tell.
*/
QImage PictureLoader::load(const QString &fileName)
{
    const QFileInfo info(fileName);
    if (!info.exists())
        return d->fail(FileError, QStringLiteral("File not found"));
    if (info.isDir())
        return d->fail(FileError, QStringLiteral("is a directory"));
    // Checked before opening it: opening a FIFO waits for a writer, and reading a
    // device may never end.
    if (!info.isFile())
        return d->fail(FileError, QStringLiteral("not a regular file"));
    if (info.size() > d->bounds.maximumFileBytes) {
        return d->fail(FileError,
                       QStringLiteral("the file holds %1 MB, more than the %2 MB of any picture read")
                           .arg(info.size() >> 20)
                           .arg(d->bounds.maximumFileBytes >> 20));
    }
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return d->fail(FileError, file.errorString());
    const QByteArray suffix = info.suffix().toLower().toLatin1();
    if (file.size() == 0)
        return d->finish(decodePicture(QByteArray(), suffix, d->bounds));
    // Mapped rather than copied: the decoders read it once, and the pages stay the
    // file's, which the system may drop and read again.
    if (const uchar *mapped = file.map(0, file.size())) {
        const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(mapped), file.size());
        return d->finish(decodePicture(bytes, suffix, d->bounds));
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return d->fail(FileError, file.errorString());
    return d->finish(decodePicture(bytes, suffix, d->bounds));
}

/*!
    Loads the picture held in \a data, as load(const QString &) loads a file;
    \a formatHint, a file name suffix such as \c "tga", chooses the format when the
    content does not tell it.
*/
QImage PictureLoader::load(const QByteArray &data, const QByteArray &formatHint)
{
    if (data.size() > d->bounds.maximumFileBytes) {
        return d->fail(FileError,
                       QStringLiteral("the data holds %1 MB, more than the %2 MB of any picture read")
                           .arg(data.size() >> 20)
                           .arg(d->bounds.maximumFileBytes >> 20));
    }
    return d->finish(decodePicture(data, formatHint, d->bounds));
}

/*!
    Returns why the last load() gave no picture, or NoError.
*/
PictureLoader::Error PictureLoader::error() const
{
    return d->error;
}

/*!
    Returns a sentence on why the last load() gave no picture, empty after a
    picture was loaded.
*/
QString PictureLoader::errorString() const
{
    return d->errorString;
}

/*!
    Returns the formats the loader reads, by the names Qt's image plugins give them
    (\c "png", \c "jpeg", \c "bmp", ...), as far as the plugins are installed.
*/
QList<QByteArray> PictureLoader::supportedFormats()
{
    return readableFormats();
}

} // namespace Tarvik
