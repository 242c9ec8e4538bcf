#pragma once

#include "format.h"
#include "scanresult.h"
#include "tarvikscanner_export.h"

#include <QObject>
#include <QRectF>

#include <memory>

QT_BEGIN_NAMESPACE
class QVideoFrame;
class QVideoSink;
QT_END_NAMESPACE

Q_MOC_INCLUDE(<QVideoSink>)

namespace Tarvik {

class VideoScannerPrivate;

// Scans the frames of a QVideoSink for barcodes on a worker thread of its own, one
// frame at a time: frames that arrive while a scan runs are dropped. `result` changes
// whenever the outcome of a scan differs from the last one published, including a
// symbol that only moved; resultContentChanged fires only when the content changes,
// and losing the symbol counts as such a change.
class TARVIKSCANNER_EXPORT VideoScanner : public QObject
{
    Q_OBJECT
    Q_PROPERTY(Tarvik::ScanResult result READ result NOTIFY resultChanged)
    Q_PROPERTY(Tarvik::Format::BarcodeFormats formats READ formats WRITE setFormats NOTIFY formatsChanged)
    Q_PROPERTY(QVideoSink *videoSink READ videoSink WRITE setVideoSink NOTIFY videoSinkChanged)
    Q_PROPERTY(QRectF regionOfInterest READ regionOfInterest WRITE setRegionOfInterest NOTIFY
                   regionOfInterestChanged)
    Q_PROPERTY(bool thorough READ thorough WRITE setThorough NOTIFY thoroughChanged)

public:
    explicit VideoScanner(QObject *parent = nullptr);
    // Waits for a scan in progress to finish.
    ~VideoScanner() override;

    ScanResult result() const;

    // The symbologies looked for in frames admitted from now on; NoFormat means all.
    Format::BarcodeFormats formats() const;
    void setFormats(Format::BarcodeFormats formats);

    // The sink is not owned; a sink destroyed while attached is detached.
    QVideoSink *videoSink() const;
    void setVideoSink(QVideoSink *sink);

    // The part of the displayed picture that is read, as fractions of its width and
    // height; an empty rectangle, the default, reads the whole picture. Results keep the
    // coordinates of the whole picture.
    QRectF regionOfInterest() const;
    void setRegionOfInterest(const QRectF &region);

    // Frames in which the single read finds nothing are retried as a thorough scan of a
    // still picture retries; off by default.
    bool thorough() const;
    void setThorough(bool thorough);

Q_SIGNALS:
    void resultChanged(const Tarvik::ScanResult &scanResult);
    void resultContentChanged(const Tarvik::ScanResult &scanResult);
    void formatsChanged();
    void videoSinkChanged();
    void regionOfInterestChanged();
    void thoroughChanged();

private:
    Q_DISABLE_COPY_MOVE(VideoScanner)
    std::unique_ptr<VideoScannerPrivate> d;
};

} // namespace Tarvik
