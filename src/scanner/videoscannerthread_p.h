#pragma once

#include <QThread>

namespace Tarvik {

// The video scanner's worker thread: an event loop that runs until it is told to quit.
class VideoScannerThread : public QThread
{
protected:
    void run() override;
};

} // namespace Tarvik
