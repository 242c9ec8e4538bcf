#include "frameorientation_p.h"
#include "greyconversion_p.h"
#include "stillscan_p.h"
#include "videoscannerframe_p.h"
#include "zxingbridge_p.h"

#include <QTransform>

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace Tarvik {

namespace {

// Where the reader finds a frame's pixels in plane 0.
struct FrameLayout
{
    ZXing::ImageFormat readerFormat;
    int offset;
    int pixelStride;
    // Plane 0 holds 10-bit luma in the low bits of little-endian 16-bit words, which
    // the reader cannot take in place.
    bool tenBitLuma = false;
};

std::optional<FrameLayout> frameLayout(QVideoFrameFormat::PixelFormat format)
{
    constexpr ZXing::ImageFormat Lum = ZXing::ImageFormat::Lum;
    switch (format) {
    case QVideoFrameFormat::Format_ARGB8888:
    case QVideoFrameFormat::Format_ARGB8888_Premultiplied:
    case QVideoFrameFormat::Format_XRGB8888:
        return FrameLayout {ZXing::ImageFormat::XRGB, 0, 4};
    case QVideoFrameFormat::Format_BGRA8888:
    case QVideoFrameFormat::Format_BGRA8888_Premultiplied:
    case QVideoFrameFormat::Format_BGRX8888:
        return FrameLayout {ZXing::ImageFormat::BGRX, 0, 4};
    case QVideoFrameFormat::Format_ABGR8888:
    case QVideoFrameFormat::Format_XBGR8888:
        return FrameLayout {ZXing::ImageFormat::XBGR, 0, 4};
    case QVideoFrameFormat::Format_RGBA8888:
    case QVideoFrameFormat::Format_RGBX8888:
        return FrameLayout {ZXing::ImageFormat::RGBX, 0, 4};
    case QVideoFrameFormat::Format_AYUV:
    case QVideoFrameFormat::Format_AYUV_Premultiplied:
        return FrameLayout {Lum, 1, 4};
    case QVideoFrameFormat::Format_UYVY:
        return FrameLayout {Lum, 1, 2};
    case QVideoFrameFormat::Format_YUYV:
        return FrameLayout {Lum, 0, 2};
    case QVideoFrameFormat::Format_YUV420P:
    case QVideoFrameFormat::Format_YUV422P:
    case QVideoFrameFormat::Format_YV12:
    case QVideoFrameFormat::Format_NV12:
    case QVideoFrameFormat::Format_NV21:
    case QVideoFrameFormat::Format_IMC1:
    case QVideoFrameFormat::Format_IMC2:
    case QVideoFrameFormat::Format_IMC3:
    case QVideoFrameFormat::Format_IMC4:
    case QVideoFrameFormat::Format_Y8:
        return FrameLayout {Lum, 0, 1};
    // P010 and P016 keep their samples in the high bits of little-endian 16-bit words,
    // like Y16, so the more significant byte is the 8-bit luma.
    case QVideoFrameFormat::Format_Y16:
    case QVideoFrameFormat::Format_P010:
    case QVideoFrameFormat::Format_P016:
        return FrameLayout {Lum, 1, 2};
    case QVideoFrameFormat::Format_YUV420P10:
        return FrameLayout {Lum, 0, 2, true};
    default:
        return std::nullopt;
    }
}

// The bytes from the start of the plane up to the last one the reader touches.
qsizetype viewExtent(const FrameLayout &layout, int width, int height, int rowStride)
{
    const int bytesPerSample = layout.tenBitLuma ? 2 : ZXing::PixStride(layout.readerFormat);
    return layout.offset + qsizetype(height - 1) * rowStride + qsizetype(width - 1) * layout.pixelStride
        + bytesPerSample;
}

// 10-bit samples scaled to 8 bits, one byte per pixel, lines in the plane's order.
std::vector<uint8_t> eightBitLuma(const uchar *data, int width, int height, int rowStride)
{
    std::vector<uint8_t> luma(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) {
        const uchar *row = data + qsizetype(y) * rowStride;
        uint8_t *out = luma.data() + size_t(y) * size_t(width);
        for (int x = 0; x < width; ++x) {
            const unsigned sample = row[2 * x] | unsigned(row[2 * x + 1]) << 8;
            out[x] = uint8_t(std::min(sample, 1023u) >> 2);
        }
    }
    return luma;
}

// A view of the picture upright: for lines stored bottom to top it starts at the last
// line and steps back, so the reader never sees a mirrored symbol and its coordinates
// are picture coordinates.
ZXing::ImageView uprightView(const uchar *start, int width, int height, ZXing::ImageFormat format,
                             int rowStride, int pixelStride, bool bottomToTop)
{
    if (!bottomToTop)
        return ZXing::ImageView(start, width, height, format, rowStride, pixelStride);
    return ZXing::ImageView(start + qsizetype(height - 1) * rowStride, width, height, format, -rowStride,
                            pixelStride);
}

// Hands `read` the view of `region` of plane 0 (the whole frame when it is empty),
// upright; the default value of `read`'s result when the plane cannot be read. The
// view never reaches beyond `size` bytes.
template<typename Read>
auto readPlaneRegion(const uchar *data, qsizetype size, QSize frameSize, int bytesPerLine,
                     QVideoFrameFormat::PixelFormat format, bool bottomToTop, const QRect &region, Read read)
    -> decltype(read(std::declval<ZXing::ImageView>()))
{
    const std::optional<FrameLayout> layout = frameLayout(format);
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

} // namespace

ZXing::Result readPlane(const uchar *data, qsizetype size, QSize frameSize, int bytesPerLine,
                        QVideoFrameFormat::PixelFormat format, bool bottomToTop,
                        Format::BarcodeFormats formats, const QRect &region)
{
    return readPlaneRegion(data, size, frameSize, bytesPerLine, format, bottomToTop, region,
                           [formats](const ZXing::ImageView &view) { return readBarcode(view, formats); });
}

VideoScannerFrame::VideoScannerFrame(const QVideoFrame &videoFrame, bool bottomToTop,
                                     Format::BarcodeFormats formats)
    : m_videoFrame(videoFrame)
    , m_formats(formats)
    , m_bottomToTop(bottomToTop)
{
}

int VideoScannerFrame::width() const
{
    return m_videoFrame.width();
}

int VideoScannerFrame::height() const
{
    return m_videoFrame.height();
}

int VideoScannerFrame::bytesPerLine() const
{
    return m_copiedData ? m_copiedBytesPerLine : m_videoFrame.bytesPerLine(0);
}

QVideoFrameFormat::PixelFormat VideoScannerFrame::pixelFormat() const
{
    return m_videoFrame.pixelFormat();
}

Format::BarcodeFormats VideoScannerFrame::formats() const
{
    return m_formats;
}

bool VideoScannerFrame::isBottomToTop() const
{
    return m_bottomToTop;
}

QRectF VideoScannerFrame::regionOfInterest() const
{
    return m_regionOfInterest;
}

void VideoScannerFrame::setRegionOfInterest(const QRectF &region)
{
    m_regionOfInterest = region;
}

bool VideoScannerFrame::isThorough() const
{
    return m_thorough;
}

void VideoScannerFrame::setThorough(bool thorough)
{
    m_thorough = thorough;
}

bool VideoScannerFrame::mapForReading()
{
    if (m_copiedData || !m_image.isNull())
        return false;
    // Qt Multimedia 6.4 derives the chroma planes of these layouts from half the frame's
    // height when it maps them, and divides by zero (SIGFPE) for a frame one line high.
    // Such a frame holds no readable symbol anyway.
    const QVideoFrameFormat::PixelFormat format = pixelFormat();
    if (height() < 2
        && (format == QVideoFrameFormat::Format_YUV420P || format == QVideoFrameFormat::Format_YV12
            || format == QVideoFrameFormat::Format_YUV420P10))
        return false;
    if (!m_mapped)
        m_mapped = m_videoFrame.map(QVideoFrame::ReadOnly);
    return m_mapped;
}

void VideoScannerFrame::unmapIfMapped()
{
    if (m_mapped && m_videoFrame.isMapped())
        m_videoFrame.unmap();
    m_mapped = false;
}

const uchar *VideoScannerFrame::pixelData() const
{
    if (m_copiedData)
        return m_copiedData;
    if (m_image.isNull())
        return m_mapped ? m_videoFrame.bits(0) : nullptr;
    return m_image.constBits();
}

qsizetype VideoScannerFrame::pixelDataSize() const
{
    if (m_copiedData)
        return m_copiedLength;
    if (m_image.isNull())
        return m_mapped ? m_videoFrame.mappedBytes(0) : 0;
    return m_image.sizeInBytes();
}

QVideoFrame VideoScannerFrame::videoFrame() const
{
    return m_videoFrame;
}

bool VideoScannerFrame::isTextureBacked() const
{
    return m_videoFrame.handleType() == QVideoFrame::RhiTextureHandle;
}

bool VideoScannerFrame::needsImage() const
{
    switch (pixelFormat()) {
    case QVideoFrameFormat::Format_SamplerExternalOES:
    case QVideoFrameFormat::Format_Jpeg:
    case QVideoFrameFormat::Format_SamplerRect:
        return true;
    default:
        return false;
    }
}

qsizetype VideoScannerFrame::pixelDataLength() const
{
    const std::optional<FrameLayout> layout = frameLayout(pixelFormat());
    if (!layout || width() <= 0 || height() <= 0)
        return 0;
    return qsizetype(width()) * layout->pixelStride * height();
}

void VideoScannerFrame::copyPixelData(QByteArray &buffer)
{
    const std::optional<FrameLayout> layout = frameLayout(pixelFormat());
    const qsizetype length = pixelDataLength();
    const qsizetype rowBytes = length ? length / height() : 0;
    const uchar *source = m_mapped ? m_videoFrame.bits(0) : nullptr;
    const int sourceStride = m_videoFrame.bytesPerLine(0) ? m_videoFrame.bytesPerLine(0) : int(rowBytes);

    m_copiedData = reinterpret_cast<const uchar *>(buffer.constData());
    m_copiedLength = 0;
    m_copiedBytesPerLine = int(rowBytes);
    if (!layout || !length || !source
        || qsizetype(height() - 1) * sourceStride + rowBytes > m_videoFrame.mappedBytes(0))
        return;

    if (buffer.size() != length)
        buffer.resize(length);
    uchar *target = reinterpret_cast<uchar *>(buffer.data()); // detaches
    for (int y = 0; y < height(); ++y)
        std::memcpy(target + y * rowBytes, source + qsizetype(y) * sourceStride, size_t(rowBytes));
    m_copiedData = target;
    m_copiedLength = length;
}

void VideoScannerFrame::ensureImage()
{
    if (m_image.isNull())
        m_image = m_videoFrame.toImage();
}

QImage VideoScannerFrame::image() const
{
    return m_image;
}

void VideoScannerFrame::prepare(QByteArray &buffer)
{
    if (isTextureBacked())
        download(buffer);
}

void VideoScannerFrame::download(QByteArray &buffer)
{
    if (needsImage()) {
        ensureImage();
        return;
    }
    if (!frameLayout(pixelFormat()))
        return;
    mapForReading();
    copyPixelData(buffer);
    unmapIfMapped();
}

ScanResult scanVideoFrame(VideoScannerFrame &frame)
{
    if (frame.needsImage()) {
        // The conversion already puts the lines in picture order and turns and mirrors
        // the picture as it is displayed. A mirrored one is read unmirrored, as the
        // camera took it: symbols cannot be read in a mirror.
        frame.ensureImage();
        const QImage image = frame.image();
        const QRect region = pixelRegion(frame.regionOfInterest(), image.size());
        if (region.isEmpty())
            return {};
        QImage read = region == image.rect() ? image : image.copy(region);
        QTransform toPicture = QTransform::fromTranslate(region.x(), region.y());
        if (frame.videoFrame().mirrored()) {
            read = read.mirrored(true, false);
            toPicture = QTransform(-1, 0, 0, 1, region.width(), 0) * toPicture;
        }
        const ScanResult result
            = scanResultFromReader(readBarcodeFromImage(read, frame.formats()), toPicture);
        if (result.hasContent() || !frame.isThorough())
            return result;
        const QImage grey = toReaderGrey(read);
        return grey.isNull() ? ScanResult() : retryGreyPicture(grey, frame.formats(), toPicture);
    }
    if (!frameLayout(frame.pixelFormat()))
        return {};

    const QSize stored(frame.width(), frame.height());
    const FrameOrientation orientation = FrameOrientation::of(frame.videoFrame());
    const QTransform toDisplayed = orientation.toDisplayed(stored);
    const QRect shown = pixelRegion(frame.regionOfInterest(), orientation.displayedSize(stored));
    if (shown.isEmpty())
        return {};
    // A quarter turn or a mirror maps pixel rectangles onto pixel rectangles exactly.
    const QRect region = toDisplayed.inverted().mapRect(shown);
    const QTransform toPicture = QTransform::fromTranslate(region.x(), region.y()) * toDisplayed;

    frame.mapForReading();
    const uchar *data = frame.pixelData();
    const qsizetype size = frame.pixelDataSize();
    ScanResult result
        = scanResultFromReader(readPlane(data, size, stored, frame.bytesPerLine(), frame.pixelFormat(),
                                         frame.isBottomToTop(), frame.formats(), region),
                               toPicture);
    if (!result.hasContent() && frame.isThorough()) {
        // The retries read grey copies, made from the frame as the reader sees it.
        result = readPlaneRegion(data, size, stored, frame.bytesPerLine(), frame.pixelFormat(),
                                 frame.isBottomToTop(), region, [&](const ZXing::ImageView &view) {
                                     return retryGreyPicture(readerGrey(view), frame.formats(), toPicture);
                                 });
    }
    frame.unmapIfMapped();
    return result;
}

} // namespace Tarvik
