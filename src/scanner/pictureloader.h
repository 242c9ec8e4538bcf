#pragma once

#include "tarvikscanner_export.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

#include <memory>

namespace Tarvik {

class PictureLoaderPrivate;

// Loads still pictures for scanning within bounds of memory and time that a hostile
// file cannot escape: the file's size and the pixels its header claims are checked
// before a pixel is decoded, PNG and JPEG pictures are decoded row by row straight
// into 8-bit grey, and the formats whose size cannot be known beforehand are refused.
class TARVIKSCANNER_EXPORT PictureLoader
{
public:
    enum Error {
        NoError,
        FileError,
        UnsupportedFormatError,
        LimitExceededError,
        DamagedDataError,
    };

    PictureLoader();
    ~PictureLoader();
    PictureLoader(const PictureLoader &) = delete;
    PictureLoader &operator=(const PictureLoader &) = delete;

    qint64 maximumPixels() const;
    void setMaximumPixels(qint64 pixels);
    qint64 maximumFileSize() const;
    void setMaximumFileSize(qint64 bytes);
    int decodeBufferMegabytes() const;
    void setDecodeBufferMegabytes(int megabytes);
    int progressiveJpegMegabytes() const;
    void setProgressiveJpegMegabytes(int megabytes);
    bool autoTransform() const;
    void setAutoTransform(bool enabled);

    QImage load(const QString &fileName);
    QImage load(const QByteArray &data, const QByteArray &formatHint = QByteArray());

    Error error() const;
    QString errorString() const;

    static QList<QByteArray> supportedFormats();

private:
    std::unique_ptr<PictureLoaderPrivate> d;
};

} // namespace Tarvik
