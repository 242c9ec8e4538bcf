/*
 * Puts barcode scanning of a video sink behind a QObject whose settings are properties for C++ and
 * QML, with the state in a private object. Setters store a value and emit their change signal only
 * when it differs, and the next admitted frame picks the settings up. Results return through two
 * signals, one for any difference and one for content alone.
 */
#pragma once

#include "format.h"
#include "scanresult.h"
#include "tarvikscanner_export.h"

#include <QObject>
#include <QRectF>

#include <memory>

QT_BEGIN_NAMESPACE
class QVideoFrame;
// Only a pointer to the sink is needed here; the moc include below gives the generated code the
// full type.
class QVideoSink;
QT_END_NAMESPACE

Q_MOC_INCLUDE(<QVideoSink>)

namespace Tarvik {

class VideoScannerPrivate;

class TARVIKSCANNER_EXPORT VideoScanner : public QObject
{
    Q_OBJECT
    Q_PROPERTY(Tarvik::ScanResult result READ result NOTIFY resultChanged)
    Q_PROPERTY(Tarvik::Format::BarcodeFormats formats READ formats WRITE setFormats NOTIFY formatsChanged)
    Q_PROPERTY(QVideoSink *videoSink READ videoSink WRITE setVideoSink NOTIFY videoSinkChanged)
    Q_PROPERTY(QRectF regionOfInterest READ regionOfInterest WRITE setRegionOfInterest NOTIFY
                   regionOfInterestChanged)
    Q_PROPERTY(bool thorough READ thorough WRITE setThorough NOTIFY thoroughChanged)
    Q_PROPERTY(
        bool code39FullAscii READ code39FullAscii WRITE setCode39FullAscii NOTIFY code39FullAsciiChanged)

public:
    explicit VideoScanner(QObject *parent = nullptr);
    // Defined in the source file, where the private class is complete, as the unique_ptr needs to
    // delete it.
    ~VideoScanner() override;

    ScanResult result() const;

    Format::BarcodeFormats formats() const;
    void setFormats(Format::BarcodeFormats formats);

    QVideoSink *videoSink() const;
    void setVideoSink(QVideoSink *sink);

    QRectF regionOfInterest() const;
    void setRegionOfInterest(const QRectF &region);

    bool thorough() const;
    void setThorough(bool thorough);

    bool code39FullAscii() const;
    void setCode39FullAscii(bool fullAscii);

Q_SIGNALS:
    void resultChanged(const Tarvik::ScanResult &scanResult);
    void resultContentChanged(const Tarvik::ScanResult &scanResult);
    void formatsChanged();
    void videoSinkChanged();
    void regionOfInterestChanged();
    void thoroughChanged();
    void code39FullAsciiChanged();

private:
    Q_DISABLE_COPY_MOVE(VideoScanner)
    std::unique_ptr<VideoScannerPrivate> d;
};

} // namespace Tarvik
