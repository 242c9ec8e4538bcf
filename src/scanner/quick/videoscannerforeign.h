#pragma once

#include <Tarvik/VideoScanner>

#include <QObject>
#include <QtQml/qqml.h>

// Registers the scanner library's own class as the creatable QML type VideoScanner;
// the plugin adds no code to it.
struct VideoScannerForeign
{
    Q_GADGET
    QML_NAMED_ELEMENT(VideoScanner)
    QML_FOREIGN(Tarvik::VideoScanner)
};
