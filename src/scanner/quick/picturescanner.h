#pragma once

#include <Tarvik/Format>
#include <Tarvik/ScanResult>

#include <QFutureWatcher>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QVariantList>
#include <QtQml/qqml.h>

#include <memory>

namespace Tarvik {

// What one background scan of a still picture found, or why it found nothing.
struct PictureScan
{
    QList<ScanResult> results;
    QSize pictureSize;
    QString errorString;
};

// Scans still pictures, a local file or an image, for every symbol they hold, on a
// thread of Qt's global pool, so that the GUI thread never waits for the reader. Its
// properties describe the latest scan() call; the outcome of an earlier call that ends
// later is dropped.
class PictureScanner : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(PictureScanner)
    Q_PROPERTY(Tarvik::Format::BarcodeFormats formats READ formats WRITE setFormats NOTIFY formatsChanged)
    Q_PROPERTY(bool thorough READ thorough WRITE setThorough NOTIFY thoroughChanged)
    Q_PROPERTY(
        bool code39FullAscii READ code39FullAscii WRITE setCode39FullAscii NOTIFY code39FullAsciiChanged)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    Q_PROPERTY(QVariantList results READ results NOTIFY finished)
    Q_PROPERTY(QSize pictureSize READ pictureSize NOTIFY finished)
    Q_PROPERTY(QString errorString READ errorString NOTIFY finished)

public:
    enum Status { Null, Scanning, Ready, Error };
    Q_ENUM(Status)

    explicit PictureScanner(QObject *parent = nullptr);
    ~PictureScanner() override;

    Format::BarcodeFormats formats() const;
    void setFormats(Format::BarcodeFormats formats);
    bool thorough() const;
    void setThorough(bool thorough);
    bool code39FullAscii() const;
    void setCode39FullAscii(bool fullAscii);

    Status status() const;
    QVariantList results() const;
    QSize pictureSize() const;
    QString errorString() const;

    // `picture`: a URL or path of a local file (relative ones are resolved against the
    // calling QML file), an image, or an object with an `image` property such as the
    // result of Item.grabToImage().
    Q_INVOKABLE void scan(const QVariant &picture);

Q_SIGNALS:
    void formatsChanged();
    void thoroughChanged();
    void code39FullAsciiChanged();
    void statusChanged();
    // The latest scan has ended; `results` is empty when it found nothing or failed.
    void finished(const QVariantList &results);

private:
    void start(const std::function<PictureScan()> &job);
    void fail(const QString &errorString);
    void complete(const PictureScan &outcome);
    void setStatus(Status status);

    Format::BarcodeFormats m_formats = Format::NoFormat;
    bool m_thorough = true;
    bool m_code39FullAscii = true;
    Status m_status = Null;
    PictureScan m_outcome;
    // The watcher of the latest scan; replacing it disconnects the one before.
    std::unique_ptr<QFutureWatcher<PictureScan>> m_watcher;
};

} // namespace Tarvik
