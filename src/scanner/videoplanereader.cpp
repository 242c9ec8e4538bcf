/*
 * Turns the bytes of a video plane into views for the barcode reader, copying only 10-bit luma.
 * readPlane() goes through readPlaneRegion(), which checks viewExtent() against the plane's size
 * before it builds a view.
 */
#include "videoplanereader_p.h"
#include "zxingbridge_p.h"

#include <algorithm>

namespace Tarvik {

qsizetype viewExtent(const PixelLayout &layout, int width, int height, int rowStride)
{
    const int bytesPerSample = layout.tenBitLuma ? 2 : ZXing::PixStride(layout.readerFormat);
    // The last row counts only up to its last pixel, as its padding may be absent: at offset 0, 4
    // x 2 one-byte pixels with a stride of 8 need 8 + 3 + 1 = 12 bytes, not 16.
    return layout.offset + qsizetype(height - 1) * rowStride + qsizetype(width - 1) * layout.pixelStride
        + bytesPerSample;
}

std::vector<uint8_t> eightBitLuma(const uchar *data, int width, int height, int rowStride)
{
    std::vector<uint8_t> luma(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) {
        const uchar *row = data + qsizetype(y) * rowStride;
        uint8_t *out = luma.data() + size_t(y) * size_t(width);
        for (int x = 0; x < width; ++x) {
            const unsigned sample = row[2 * x] | unsigned(row[2 * x + 1]) << 8;
            // Clamped first, since 1024 >> 2 = 256 would wrap to 0 in a byte.
            out[x] = uint8_t(std::min(sample, 1023u) >> 2);
        }
    }
    return luma;
}

ZXing::ImageView uprightView(const uchar *start, int width, int height, ZXing::ImageFormat format,
                             int rowStride, int pixelStride, bool bottomToTop)
{
    if (!bottomToTop)
        return ZXing::ImageView(start, width, height, format, rowStride, pixelStride);
    // With 3 rows of stride 10 the view starts at byte 20, then steps to 10 and 0.
    return ZXing::ImageView(start + qsizetype(height - 1) * rowStride, width, height, format, -rowStride,
                            pixelStride);
}

ReaderResult readPlane(const uchar *data, qsizetype size, QSize frameSize, int bytesPerLine,
                       QVideoFrameFormat::PixelFormat format, bool bottomToTop, const ReadRequest &request,
                       const QRect &region)
{
    return readPlaneRegion(data, size, frameSize, bytesPerLine, format, bottomToTop, region,
                           [&request](const ZXing::ImageView &view) { return readBarcode(view, request); });
}

} // namespace Tarvik
