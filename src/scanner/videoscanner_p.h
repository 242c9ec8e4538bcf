#pragma once

#include "format.h"
#include "scanresult.h"
#include "videoscannerworker_p.h"

#include <QByteArray>
#include <QPointer>
#include <QRectF>
#include <QThread>
#include <QVariant>
#include <QVideoSink>

namespace Tarvik {

class VideoScanner;

// Touched only on the scanner's thread; the worker sees copyBuffer's bytes through
// the frame in flight, and no frame is admitted until its result is back.
class VideoScannerPrivate
{
public:
    explicit VideoScannerPrivate(VideoScanner *q);

    void admitFrame(const QVideoFrame &frame, bool bottomToTop);
    void handleResult(const ScanResult &scanned);
    void sinkDestroyed();

    VideoScanner *const q;
    // Guarded, so that a sink destroyed while attached never leaves a dangling pointer.
    QPointer<QVideoSink> sink;
    // Its event loop runs the worker's scans until it is told to quit.
    QThread thread;
    VideoScannerWorker worker;
    QByteArray copyBuffer;
    ScanResult result;
    QVariant lastContent;
    Format::BarcodeFormats formats = Format::NoFormat;
    QRectF regionOfInterest;
    bool thorough = false;
    bool code39FullAscii = true;
    bool frameInFlight = false;
};

} // namespace Tarvik
