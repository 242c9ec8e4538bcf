/*
 * The event loop delivers calls queued to objects on this thread.
 */
#include "videoscannerthread_p.h"

namespace Tarvik {

void VideoScannerThread::run()
{
    exec();
}

} // namespace Tarvik
