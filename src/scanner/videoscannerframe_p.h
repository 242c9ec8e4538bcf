#pragma once

#include "format.h"
#include "readrequest_p.h"
#include "scanresult.h"

#include <QByteArray>
#include <QImage>
#include <QMetaType>
#include <QRectF>
#include <QVideoFrame>
#include <QVideoFrameFormat>

namespace Tarvik {

// One video frame on its way from the scanner's thread to the worker. A texture-backed
// frame is downloaded on the scanner's thread (download) and carries either a copy of
// its pixel rows, held in the scanner's buffer, or an image; a frame in CPU memory is
// mapped and read in place by the worker.
class VideoScannerFrame
{
public:
    VideoScannerFrame() = default;
    VideoScannerFrame(const QVideoFrame &videoFrame, bool bottomToTop, Format::BarcodeFormats formats);

    int width() const;
    int height() const;
    // Plane 0's row stride, or that of the copied rows once they have been copied.
    int bytesPerLine() const;
    QVideoFrameFormat::PixelFormat pixelFormat() const;
    Format::BarcodeFormats formats() const;
    bool isBottomToTop() const;

    // The part of the displayed picture to read, as fractions of its width and height;
    // empty for the whole picture.
    QRectF regionOfInterest() const;
    void setRegionOfInterest(const QRectF &region);
    // Retry a frame in which the single read finds nothing.
    bool isThorough() const;
    void setThorough(bool thorough);
    void setCode39FullAscii(bool fullAscii);
    // What the reader is asked for this frame: its formats, retried when thorough.
    ReadRequest readRequest() const;

    // Maps the frame for this record unless it already carries copied rows or an image;
    // false when the pixels are not readable through the mapping.
    bool mapForReading();
    // Undoes this record's own mapping only: copies of a frame share its mapping state.
    void unmapIfMapped();

    const uchar *pixelData() const;
    // The number of bytes readable from pixelData().
    qsizetype pixelDataSize() const;

    // The frame as received, for its rotation and mirroring.
    QVideoFrame videoFrame() const;

    bool isTextureBacked() const;
    bool needsImage() const;

    // Copies the rows from the mapped plane 0 into `buffer`, keeping its allocation while
    // the frame size stays the same. A plane too short for them leaves the copy empty.
    void copyPixelData(QByteArray &buffer);

    void ensureImage();
    QImage image() const;

    // Copies the frame's rows into `buffer`, or converts it to an image, and leaves it
    // unmapped: run by the scanner on its own thread for a texture-backed frame, which
    // the worker's thread cannot map.
    void download(QByteArray &buffer);

private:
    // The bytes the copy of the rows holds: every row the reader needs, at width × pixel
    // stride, which is also the stride the reader is given for it.
    qsizetype copyLength() const;

    QVideoFrame m_videoFrame;
    const uchar *m_copiedData = nullptr;
    qsizetype m_copiedLength = 0;
    int m_copiedBytesPerLine = 0;
    QImage m_image;
    Format::BarcodeFormats m_formats;
    QRectF m_regionOfInterest;
    bool m_bottomToTop = false;
    bool m_thorough = false;
    bool m_code39FullAscii = true;
    bool m_mapped = false;
};

// Decodes one symbol in the frame's region of interest, with its rectangle in the
// coordinates of the whole picture as displayed: lines top to bottom, turned and
// mirrored as the frame says. Empty when the region holds none or the frame cannot be
// read.
ScanResult scanVideoFrame(VideoScannerFrame &frame);

} // namespace Tarvik

Q_DECLARE_METATYPE(Tarvik::VideoScannerFrame)
