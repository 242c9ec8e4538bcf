#include "frameorientation_p.h"

#include <QVideoFrame>

#include <algorithm>
#include <cmath>

namespace Tarvik {

FrameOrientation::FrameOrientation(int rotation, bool mirrored)
    : m_rotation(((rotation / 90) % 4 + 4) % 4 * 90)
    , m_mirrored(mirrored)
{
}

FrameOrientation FrameOrientation::of(const QVideoFrame &frame)
{
    return FrameOrientation(int(frame.rotationAngle()), frame.mirrored());
}

QSize FrameOrientation::displayedSize(QSize stored) const
{
    return m_rotation % 180 ? stored.transposed() : stored;
}

QTransform FrameOrientation::toDisplayed(QSize stored) const
{
    const qreal width = stored.width();
    const qreal height = stored.height();
    // Row-vector matrices: (x, y) becomes (m11 x + m21 y + dx, m12 x + m22 y + dy).
    QTransform turn;
    switch (m_rotation) {
    case 90: // the top-left corner goes to the top right
        turn = QTransform(0, 1, -1, 0, height, 0);
        break;
    case 180:
        turn = QTransform(-1, 0, 0, -1, width, height);
        break;
    case 270: // the top-left corner goes to the bottom left
        turn = QTransform(0, -1, 1, 0, 0, width);
        break;
    default:
        break;
    }
    if (!m_mirrored)
        return turn;
    const QSize shown = displayedSize(stored);
    return turn * QTransform(-1, 0, 0, 1, shown.width(), 0);
}

QRect pixelRegion(const QRectF &region, QSize size)
{
    if (size.isEmpty())
        return {};
    if (region.isEmpty())
        return QRect(QPoint(0, 0), size);
    const qreal edges[] = {region.left(), region.top(), region.right(), region.bottom()};
    for (const qreal edge : edges) {
        if (!std::isfinite(edge))
            return {};
    }
    // Clamped in the fraction domain, so that no product can overflow an int.
    const auto clamped = [](qreal value) { return std::clamp(value, qreal(0), qreal(1)); };
    const int left = int(std::floor(clamped(region.left()) * size.width()));
    const int top = int(std::floor(clamped(region.top()) * size.height()));
    const int right = int(std::ceil(clamped(region.right()) * size.width()));
    const int bottom = int(std::ceil(clamped(region.bottom()) * size.height()));
    if (right <= left || bottom <= top)
        return {};
    return QRect(left, top, right - left, bottom - top);
}

} // namespace Tarvik
