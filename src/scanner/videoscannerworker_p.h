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
    VideoScannerWorker();

Q_SIGNALS:
    // Emitted from the scanner's thread; the request is queued to the worker's thread.
    void scanFrameRequest(const Tarvik::VideoScannerFrame &frame);
    // Exactly one per request, empty when the frame held no readable symbol.
    void result(const Tarvik::ScanResult &result);

public Q_SLOTS:
    void slotScanFrame(Tarvik::VideoScannerFrame frame);
};

} // namespace Tarvik
