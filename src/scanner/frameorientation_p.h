#pragma once

#include <QRect>
#include <QRectF>
#include <QSize>
#include <QTransform>

QT_BEGIN_NAMESPACE
class QVideoFrame;
QT_END_NAMESPACE

namespace Tarvik {

// How a frame's picture is shown: turned clockwise by a multiple of 90°, then mirrored
// about the vertical axis of the turned picture. This is the order in which Qt
// Multimedia applies QVideoFrame::rotationAngle() and mirrored() when it displays a
// frame or converts it with toImage().
class FrameOrientation
{
public:
    FrameOrientation() = default;
    FrameOrientation(int rotation, bool mirrored);
    static FrameOrientation of(const QVideoFrame &frame);

    int rotation() const { return m_rotation; }
    bool isMirrored() const { return m_mirrored; }
    bool isIdentity() const { return m_rotation == 0 && !m_mirrored; }

    // The size of the displayed picture of a stored picture of `stored` pixels.
    QSize displayedSize(QSize stored) const;
    // Maps points of the stored picture (lines top to bottom) onto the displayed one.
    // Pixels are unit squares, so a pixel's rectangle maps onto the pixel it is shown as.
    QTransform toDisplayed(QSize stored) const;

private:
    int m_rotation = 0;
    bool m_mirrored = false;
};

// The pixels of a picture of `size` that `region` covers, given as a fraction of the
// picture's width and height, widened to whole pixels. A region without area
// (QRectF::isEmpty()) stands for the whole picture; one outside the picture or with a
// coordinate that is not finite covers no pixel and gives an empty rectangle.
QRect pixelRegion(const QRectF &region, QSize size);

} // namespace Tarvik
