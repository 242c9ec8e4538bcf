#pragma once

#include "format.h"
#include "scanresult.h"
#include "videoscannerthread_p.h"
#include "videoscannerworker_p.h"

#include <QByteArray>
#include <QPointer>
#include <QRectF>
#include <QVariant>
#include <QVideoSink>

namespace Tarvik {

// Touched only on the scanner's thread; the worker sees copyBuffer's bytes through
// the frame in flight, and no frame is admitted until its result is back.
class VideoScannerData
{
public:
    // Guarded, so that a sink destroyed while attached never leaves a dangling pointer.
    QPointer<QVideoSink> sink;
    VideoScannerThread thread;
    VideoScannerWorker worker;
    QByteArray copyBuffer;
    ScanResult result;
    QVariant lastContent;
    Format::BarcodeFormats formats = Format::NoFormat;
    QRectF regionOfInterest;
    bool thorough = false;
    bool frameInFlight = false;
};

} // namespace Tarvik
