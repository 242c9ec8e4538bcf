#include "videoscannerworker_p.h"

namespace Tarvik {

void VideoScannerWorker::requestScan(const VideoScannerFrame &frame)
{
    QMetaObject::invokeMethod(this, [this, frame] { scanFrame(frame); }, Qt::QueuedConnection);
}

void VideoScannerWorker::scanFrame(VideoScannerFrame frame)
{
    Q_EMIT result(scanVideoFrame(frame));
}

} // namespace Tarvik
