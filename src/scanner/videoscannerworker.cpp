#include "videoscannerworker_p.h"

namespace Tarvik {

VideoScannerWorker::VideoScannerWorker()
{
    // Queued whatever thread emits the request, so the scan always runs on ours.
    connect(this, &VideoScannerWorker::scanFrameRequest, this, &VideoScannerWorker::slotScanFrame,
            Qt::QueuedConnection);
}

void VideoScannerWorker::slotScanFrame(VideoScannerFrame frame)
{
    Q_EMIT result(scanVideoFrame(frame));
}

} // namespace Tarvik
