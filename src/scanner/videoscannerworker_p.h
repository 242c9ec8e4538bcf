#pragma once

#include "scanresult.h"
#include "videoscannerframe_p.h"

#include <QObject>

namespace Tarvik {

// Decodes the frames the video scanner hands over, on the thread it has been moved to.
class VideoScannerWorker : public QObject
{
    Q_OBJECT

public:
    // Queues the scan of `frame` to the worker's thread, whatever thread calls it.
    void requestScan(const VideoScannerFrame &frame);

Q_SIGNALS:
    // Exactly one per request, empty when the frame held no readable symbol.
    void result(const Tarvik::ScanResult &result);

private Q_SLOTS:
    void scanFrame(Tarvik::VideoScannerFrame frame);
};

} // namespace Tarvik
