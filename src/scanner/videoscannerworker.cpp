#include "videoscannerworker_p.h"

namespace Tarvik {

void VideoScannerWorker::requestScan(const VideoScannerFrame &frame)
{
    // By name, so that Qt's meta-type machinery copies the frame into the queued call as
    // for a queued signal, inside Qt, rather than into a functor allocated here.
    QMetaObject::invokeMethod(this, "scanFrame", Qt::QueuedConnection,
                              Q_ARG(Tarvik::VideoScannerFrame, frame));
}

void VideoScannerWorker::scanFrame(VideoScannerFrame frame)
{
    Q_EMIT result(scanVideoFrame(frame));
}

} // namespace Tarvik
