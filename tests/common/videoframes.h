#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <QVideoFrame>
#include <QVideoFrameFormat>

namespace TestSupport {

// A light grey-scale picture with a QR Code of `text` whose top-left module lies at
// `position`, `moduleSize` pixels per module; `symbolRect` is where the modules are.
struct SymbolPicture
{
    QImage image;
    QRect symbolRect;
};

SymbolPicture qrCodePicture(const QString &text, QSize size, QPoint position, int moduleSize = 3);

// A picture without any symbol in it.
QImage blankPicture(QSize size);

// A frame in CPU memory showing `picture` in `format`. The luma, or the colour, goes
// where the format keeps it; every other byte of the frame (chroma, alpha, padding) is
// noise, so that a reader looking in the wrong place sees no symbol. A bottom-to-top
// frame stores the picture's last line first.
QVideoFrame videoFrame(const QImage &picture, QVideoFrameFormat::PixelFormat format,
                       bool bottomToTop = false);

// A frame whose picture, turned clockwise by `rotation` degrees and then mirrored about
// its vertical axis when `mirrored` (as Qt Multimedia displays it), shows `displayed`;
// the frame carries the rotation and the mirror flag.
QVideoFrame orientedFrame(const QImage &displayed, QVideoFrameFormat::PixelFormat format, int rotation,
                          bool mirrored, bool bottomToTop = false);

// The bytes one pixel takes in plane 0.
int bytesPerPixel(QVideoFrameFormat::PixelFormat format);

// Writes `picture` into plane 0 of a frame of `format`, touching only the bytes that
// hold luma or colour.
void writePicture(uchar *plane, int bytesPerLine, const QImage &picture,
                  QVideoFrameFormat::PixelFormat format, bool bottomToTop = false);

// A frame of its own with the same pixels, rotation and mirror flag: a QVideoSink
// ignores the frame it already holds.
QVideoFrame copyOf(const QVideoFrame &frame);

// The pixel formats a frame in CPU memory can be built in by videoFrame().
QList<QVideoFrameFormat::PixelFormat> cpuPixelFormats();

} // namespace TestSupport
