#include "videoscanner.h"
#include "videoscanner_p.h"

#include <QDeadlineTimer>
#include <QVideoFrame>
#include <QVideoFrameFormat>

namespace Tarvik {

/*!
    \class Tarvik::VideoScanner
    \inmodule tarvikscanner
    \ingroup tarvikqml
    \brief Scans the frames of a QVideoSink for barcodes on a worker thread.

    Attach a sink with setVideoSink() and the scanner decodes its frames on a
    thread of its own, named "Tarvik Barcode Scanner Worker", one frame at a
    time: frames that arrive while a scan runs are dropped rather than queued,
    so scanning never falls behind the camera, and the thread that delivers
    the frames does no decoding. Frames held in graphics memory are downloaded
    on the scanner's own thread before they are handed to the worker.

    Every scan ends in a result. #result changes, and resultChanged() is
    emitted, whenever a result differs from the last one published, also when
    a symbol in view only moves. resultContentChanged() is emitted only when
    the content differs from the last content announced. Losing the symbol is
    such a change: the empty result is announced, and finding the same symbol
    again announces it again.

    \code
    auto *scanner = new Tarvik::VideoScanner(this);
    scanner->setFormats(Tarvik::Format::QRCode);
    scanner->setVideoSink(videoWidget->videoSink());
    connect(scanner, &Tarvik::VideoScanner::resultContentChanged, this,
            [](const Tarvik::ScanResult &result) {
                if (result.hasText())
                    qDebug() << "scanned" << result.text();
            });
    \endcode

    In QML the type is \c VideoScanner of the module
    \c org.velora.tarvik.scanner, whose \c Format names the symbologies:

    \code{.qml}
    import QtQuick
    import QtMultimedia
    import org.velora.tarvik.scanner

    Item {
        CaptureSession {
            camera: Camera { active: true }
            videoOutput: output
        }
        VideoOutput {
            id: output
            anchors.fill: parent
        }
        VideoScanner {
            videoSink: output.videoSink
            formats: Format.QRCode | Format.EAN13
            onResultContentChanged: (scanResult) => {
                if (scanResult.hasText)
                    console.log(scanResult.text)
            }
        }
    }
    \endcode

    Frames in every pixel format of QVideoFrameFormat are read: RGB formats in
    place, YUV, Y8 and Y16 formats through their luma, and JPEG and external
    textures through a conversion to an image. The result's bounding
    rectangle is in the coordinates of the picture as it is displayed:
    upright also for frames stored bottom to top, and turned by the frame's
    QVideoFrame::rotationAngle() and then mirrored about its vertical axis when
    QVideoFrame::mirrored() is set, as a VideoOutput shows the frame. A phone
    camera's frame turned by 90 degrees thus gives rectangles that can be
    drawn over the video output as they are. Invalid frames are dropped;
    frames that cannot be read give an empty result.

    Set #regionOfInterest to read only a part of the picture, for example the
    inside of a viewfinder drawn over the video: the rest of the frame is not
    looked at, which also makes each scan faster.

    Use the scanner on the thread it lives in, normally the GUI thread; its
    signals are emitted there.
*/

/*!
    \property Tarvik::VideoScanner::result
    \brief The result of the last scan that differed from the one before;
    empty until a scan has found something. Read-only.
    \sa resultChanged(), resultContentChanged()
*/

/*!
    \property Tarvik::VideoScanner::formats
    \brief The symbologies looked for; Format::NoFormat, the default, looks for
    every symbology.

    A change applies to the frames admitted after it; a frame being scanned
    keeps the filter it was admitted with.
*/

/*!
    \property Tarvik::VideoScanner::videoSink
    \brief The sink whose frames are scanned, or null.

    The sink is not owned. A sink destroyed while attached is detached, and
    videoSinkChanged() is emitted.
*/

/*!
    \property Tarvik::VideoScanner::regionOfInterest
    \brief The part of the displayed picture that is read, as fractions of
    its width and height: <tt>QRectF(0.25, 0.25, 0.5, 0.5)</tt> reads the middle
    quarter. An empty rectangle (QRectF::isEmpty()), the default, reads the
    whole picture.

    The region is that of the picture as displayed, turned and mirrored as
    the frame says, and is widened to whole pixels. A region reaching out of
    the picture is cut to it; a region entirely outside, or one with a
    coordinate that is not a finite number, reads nothing, and such frames
    give empty results. Results keep the coordinates of the whole picture.

    Like #formats, a change applies to the frames admitted after it.

    \code{.qml}
    VideoScanner {
        videoSink: output.videoSink
        regionOfInterest: Qt.rect(0.2, 0.3, 0.6, 0.4)
    }
    \endcode
*/

/*!
    \property Tarvik::VideoScanner::thorough
    \brief Whether a frame in which the single read finds nothing is retried
    as a thorough scan of a still picture retries it (ScanOptions::thorough):
    downscaled, with a fixed threshold, inverted for light-on-dark symbols and
    upscaled. Off by default.

    Live video is best served by the single read: the next frame comes soon,
    and most frames of a camera show no symbol, each of which the retries
    make several times as costly. Turn it on for scenes that change little,
    such as a document held under a fixed camera, or for symbols printed light
    on dark. Like #formats, a change applies to the frames admitted after it.
*/

/*!
    \property Tarvik::VideoScanner::code39FullAscii
    \brief Whether Code 39 full-ASCII pairs are expanded, as
    ScanOptions::code39FullAscii describes; true by default. Off, every Code 39
    symbol reads as its plain characters. Like #formats, a change applies to
    the frames admitted after it.
*/

/*!
    \fn void VideoScanner::resultChanged(const Tarvik::ScanResult &scanResult)
    Emitted when a scan gives \a scanResult, which differs from the previous
    #result in its content, its bounding rectangle or its format.
*/

/*!
    \fn void VideoScanner::resultContentChanged(const Tarvik::ScanResult &scanResult)
    Emitted after resultChanged() when the content of \a scanResult differs
    from the last content announced, including when the symbol was lost and
    \a scanResult is empty.
*/

/*!
    \fn void VideoScanner::formatsChanged()
    Emitted when #formats changes.
*/

/*!
    \fn void VideoScanner::videoSinkChanged()
    Emitted when #videoSink changes.
*/

/*!
    \fn void VideoScanner::regionOfInterestChanged()
    Emitted when #regionOfInterest changes.
*/

/*!
    \fn void VideoScanner::thoroughChanged()
    Emitted when #thorough changes.
*/

/*!
    \fn void VideoScanner::code39FullAsciiChanged()
    Emitted when #code39FullAscii changes.
*/

/*!
    Constructs a scanner with \a parent and starts its worker thread.
*/
VideoScanner::VideoScanner(QObject *parent)
    : QObject(parent)
    , d(std::make_unique<VideoScannerPrivate>(this))
{
    qRegisterMetaType<VideoScannerFrame>("Tarvik::VideoScannerFrame");
    qRegisterMetaType<QVideoSink *>("QVideoSink*");

    d->worker.moveToThread(&d->thread);
    connect(
        &d->worker, &VideoScannerWorker::result, this,
        [this](const ScanResult &result) { d->handleResult(result); }, Qt::QueuedConnection);
    d->thread.setObjectName(QStringLiteral("Tarvik Barcode Scanner Worker"));
    d->thread.start(QThread::InheritPriority);
}

/*!
    Stops the worker thread and destroys the scanner. Waits for a scan in
    progress to finish; frames not yet scanned and results not yet delivered
    are discarded.
*/
VideoScanner::~VideoScanner()
{
    // Requests still queued for the worker and results still queued for us are
    // discarded with the objects they were posted to.
    d->thread.quit();
    d->thread.wait(QDeadlineTimer(QDeadlineTimer::Forever));
}

/*!
    Returns the #result property.
*/
ScanResult VideoScanner::result() const
{
    return d->result;
}

/*!
    Returns the #formats property.
*/
Format::BarcodeFormats VideoScanner::formats() const
{
    return d->formats;
}

/*!
    Sets the #formats property to \a formats.
*/
void VideoScanner::setFormats(Format::BarcodeFormats formats)
{
    if (d->formats == formats)
        return;
    d->formats = formats;
    Q_EMIT formatsChanged();
}

/*!
    Returns the #videoSink property.
*/
QVideoSink *VideoScanner::videoSink() const
{
    return d->sink;
}

/*!
    Attaches \a sink, detaching the sink attached before; null detaches only.
*/
void VideoScanner::setVideoSink(QVideoSink *sink)
{
    if (d->sink == sink)
        return;
    if (d->sink)
        disconnect(d->sink, nullptr, this, nullptr);
    d->sink = sink;
    if (sink) {
        connect(sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame &frame) {
            d->admitFrame(frame, frame.surfaceFormat().scanLineDirection() == QVideoFrameFormat::BottomToTop);
        });
        connect(sink, &QObject::destroyed, this, [this] { d->sinkDestroyed(); });
    }
    Q_EMIT videoSinkChanged();
}

/*!
    Returns the #regionOfInterest property.
*/
QRectF VideoScanner::regionOfInterest() const
{
    return d->regionOfInterest;
}

/*!
    Sets the #regionOfInterest property to \a region.
*/
void VideoScanner::setRegionOfInterest(const QRectF &region)
{
    if (d->regionOfInterest == region)
        return;
    d->regionOfInterest = region;
    Q_EMIT regionOfInterestChanged();
}

/*!
    Returns the #thorough property.
*/
bool VideoScanner::thorough() const
{
    return d->thorough;
}

/*!
    Sets the #thorough property to \a thorough.
*/
void VideoScanner::setThorough(bool thorough)
{
    if (d->thorough == thorough)
        return;
    d->thorough = thorough;
    Q_EMIT thoroughChanged();
}

/*!
    Returns the #code39FullAscii property.
*/
bool VideoScanner::code39FullAscii() const
{
    return d->code39FullAscii;
}

/*!
    Sets the #code39FullAscii property to \a fullAscii.
*/
void VideoScanner::setCode39FullAscii(bool fullAscii)
{
    if (d->code39FullAscii == fullAscii)
        return;
    d->code39FullAscii = fullAscii;
    Q_EMIT code39FullAsciiChanged();
}

//! \cond internal
VideoScannerPrivate::VideoScannerPrivate(VideoScanner *q)
    : q(q)
{
}

void VideoScannerPrivate::admitFrame(const QVideoFrame &frame, bool bottomToTop)
{
    if (frameInFlight || !frame.isValid())
        return;
    frameInFlight = true;
    VideoScannerFrame record(frame, bottomToTop, formats);
    record.setRegionOfInterest(regionOfInterest);
    record.setThorough(thorough);
    record.setCode39FullAscii(code39FullAscii);
    if (record.isTextureBacked())
        record.download(copyBuffer);
    worker.requestScan(record);
}

void VideoScannerPrivate::handleResult(const ScanResult &scanned)
{
    frameInFlight = false;
    if (scanned == result)
        return;
    result = scanned;
    Q_EMIT q->resultChanged(result);
    if (lastContent == result.content())
        return;
    lastContent = result.content();
    Q_EMIT q->resultContentChanged(result);
}

void VideoScannerPrivate::sinkDestroyed()
{
    // The guard has already cleared the pointer, unless another sink was attached
    // before a destruction on another thread reached us.
    if (!sink)
        Q_EMIT q->videoSinkChanged();
}

//! \endcond

} // namespace Tarvik
