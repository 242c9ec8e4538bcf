#include "videoscanner.h"
#include "videoscanner_p.h"

#include <QDeadlineTimer>
#include <QVideoFrame>
#include <QVideoFrameFormat>

namespace Tarvik {

VideoScanner::VideoScanner(QObject *parent)
    : QObject(parent)
    , d(std::make_unique<VideoScannerData>())
{
    qRegisterMetaType<ScanResult>("Tarvik::ScanResult");
    qRegisterMetaType<VideoScannerFrame>("Tarvik::VideoScannerFrame");
    qRegisterMetaType<QVideoSink *>("QVideoSink*");

    d->worker.moveToThread(&d->thread);
    connect(
        &d->worker, &VideoScannerWorker::result, this,
        [this](const ScanResult &result) { handleResult(result); }, Qt::QueuedConnection);
    d->thread.setObjectName(QStringLiteral("Tarvik Barcode Scanner Worker"));
    d->thread.start(QThread::InheritPriority);
}

VideoScanner::~VideoScanner()
{
    // Requests still queued for the worker and results still queued for us are
    // discarded with the objects they were posted to.
    d->thread.quit();
    d->thread.wait(QDeadlineTimer(QDeadlineTimer::Forever));
}

ScanResult VideoScanner::result() const
{
    return d->result;
}

Format::BarcodeFormats VideoScanner::formats() const
{
    return d->formats;
}

void VideoScanner::setFormats(Format::BarcodeFormats formats)
{
    if (d->formats == formats)
        return;
    d->formats = formats;
    Q_EMIT formatsChanged();
}

QVideoSink *VideoScanner::videoSink() const
{
    return d->sink;
}

void VideoScanner::setVideoSink(QVideoSink *sink)
{
    if (d->sink == sink)
        return;
    if (d->sink)
        disconnect(d->sink, nullptr, this, nullptr);
    d->sink = sink;
    if (sink) {
        connect(sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame &frame) {
            admitFrame(frame, frame.surfaceFormat().scanLineDirection() == QVideoFrameFormat::BottomToTop);
        });
        connect(sink, &QObject::destroyed, this, [this] { sinkDestroyed(); });
    }
    Q_EMIT videoSinkChanged();
}

void VideoScanner::admitFrame(const QVideoFrame &frame, bool bottomToTop)
{
    if (d->frameInFlight || !frame.isValid())
        return;
    d->frameInFlight = true;
    VideoScannerFrame record(frame, bottomToTop, d->formats);
    record.prepare(d->copyBuffer);
    Q_EMIT d->worker.scanFrameRequest(record);
}

void VideoScanner::handleResult(const ScanResult &result)
{
    d->frameInFlight = false;
    if (result == d->result)
        return;
    d->result = result;
    Q_EMIT resultChanged(d->result);
    if (d->lastContent == result.content())
        return;
    d->lastContent = result.content();
    Q_EMIT resultContentChanged(d->result);
}

void VideoScanner::sinkDestroyed()
{
    // The guard has already cleared the pointer, unless another sink was attached
    // before a destruction on another thread reached us.
    if (!d->sink)
        Q_EMIT videoSinkChanged();
}

} // namespace Tarvik
