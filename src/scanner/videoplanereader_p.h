#pragma once

// Reading plane 0 of a video frame in place, as its pixel layout describes it.

#include "format.h"
#include "pixellayout_p.h"
#include "zxingbridge_p.h"

#include <ZXing/ImageView.h>

#include <QRect>
#include <QSize>
#include <QVideoFrameFormat>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace Tarvik {

// The bytes from the start of the plane up to the last one the reader touches.
qsizetype viewExtent(const PixelLayout &layout, int width, int height, int rowStride);

// 10-bit samples scaled to 8 bits, one byte per pixel, lines in the plane's order.
std::vector<uint8_t> eightBitLuma(const uchar *data, int width, int height, int rowStride);

// A view of the picture upright: for lines stored bottom to top it starts at the last
// line and steps back, so the reader never sees a mirrored symbol and its coordinates
// are picture coordinates.
ZXing::ImageView uprightView(const uchar *start, int width, int height, ZXing::ImageFormat format,
                             int rowStride, int pixelStride, bool bottomToTop);

// Hands `read` the view of `region` of plane 0 (the whole frame when it is empty),
// upright; the default value of `read`'s result when the plane cannot be read. The
// view never reaches beyond `size` bytes.
template<typename Read>
auto readPlaneRegion(const uchar *data, qsizetype size, QSize frameSize, int bytesPerLine,
                     QVideoFrameFormat::PixelFormat format, bool bottomToTop, const QRect &region, Read read)
    -> decltype(read(std::declval<ZXing::ImageView>()))
{
    const std::optional<PixelLayout> layout = pixelLayout(format);
    const int width = frameSize.width();
    const int height = frameSize.height();
    if (!layout || !data || width <= 0 || height <= 0)
        return {};
    const int rowStride = bytesPerLine ? bytesPerLine : width * layout->pixelStride;
    // The reader gets no bounds: a view reaching past the mapped plane or the copied
    // rows would make it read memory that is not the frame's.
    if (rowStride < 0 || viewExtent(*layout, width, height, rowStride) > size)
        return {};
    const QRect frameRect(QPoint(0, 0), frameSize);
    const QRect part = region.isEmpty() ? frameRect : region & frameRect;
    if (part.isEmpty())
        return {};

    // The view of the whole frame stays within the plane, and so does any part of it.
    const auto cropped = [&part](const ZXing::ImageView &view) {
        return view.cropped(part.x(), part.y(), part.width(), part.height());
    };
    if (layout->tenBitLuma) {
        const std::vector<uint8_t> luma = eightBitLuma(data, width, height, rowStride);
        return read(
            cropped(uprightView(luma.data(), width, height, ZXing::ImageFormat::Lum, width, 1, bottomToTop)));
    }
    return read(cropped(uprightView(data + layout->offset, width, height, layout->readerFormat, rowStride,
                                    layout->pixelStride, bottomToTop)));
}

// Reads one symbol from plane 0's bytes as `format` lays them out, upright also when its
// lines run bottom to top; nothing beyond `size` bytes is read. Only the pixels of
// `region` (in upright picture coordinates, within the frame) are read, and the
// reader's coordinates are relative to its top-left corner; an empty region reads the
// whole frame. An invalid result for the formats that are read through an image or
// not at all.
ReaderResult readPlane(const uchar *data, qsizetype size, QSize frameSize, int bytesPerLine,
                       QVideoFrameFormat::PixelFormat format, bool bottomToTop, const ReadRequest &request,
                       const QRect &region = QRect());

} // namespace Tarvik
