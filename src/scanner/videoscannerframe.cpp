/*
 * Reads one barcode from a video frame by the path that suits its pixels. Formats with a known
 * layout are read from plane 0, mapped in place or copied into a caller's buffer; JPEG and sampler
 * formats go through a QImage. A frame downloaded beforehand carries its copy or image along, and
 * the accessors answer from that instead of the mapping. scanVideoFrame() picks the path, limits
 * it to the region and supplies the transform that takes corners back to the displayed picture.
 */
#include "frameorientation_p.h"
#include "greyconversion_p.h"
#include "imagescanner_p.h"
#include "pixellayout_p.h"
#include "stillscan_p.h"
#include "videoplanereader_p.h"
#include "videoscannerframe_p.h"
#include "zxingbridge_p.h"

#include <QTransform>

#include <cstring>
#include <optional>

namespace Tarvik {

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

ReadRequest VideoScannerFrame::readRequest() const
{
    // The first read uses the local average; the fixed threshold is left to the thorough retries.
    return {m_formats, Binarization::LocalAverage, m_thorough, m_code39FullAscii};
}

void VideoScannerFrame::setThorough(bool thorough)
{
    m_thorough = thorough;
}

void VideoScannerFrame::setCode39FullAscii(bool fullAscii)
{
    m_code39FullAscii = fullAscii;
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
    // A second call keeps the first mapping, so one unmap is enough.
    if (!m_mapped)
        m_mapped = m_videoFrame.map(QVideoFrame::ReadOnly);
    return m_mapped;
}

void VideoScannerFrame::unmapIfMapped()
{
    // Another copy of the frame may have ended the shared mapping already.
    if (m_mapped && m_videoFrame.isMapped())
        m_videoFrame.unmap();
    m_mapped = false;
}

const uchar *VideoScannerFrame::pixelData() const
{
    // The copy comes before the image and the image before the mapping. pixelDataSize() tests in
    // the same order, so that pointer and length describe the same bytes.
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

qsizetype VideoScannerFrame::copyLength() const
{
    const std::optional<PixelLayout> layout = pixelLayout(pixelFormat());
    if (!layout || width() <= 0 || height() <= 0)
        return 0;
    // Widening the first factor keeps the whole product out of int. At one byte per pixel, 640 by
    // 480 gives 307200.
    return qsizetype(width()) * layout->pixelStride * height();
}

void VideoScannerFrame::copyPixelData(QByteArray &buffer)
{
    const std::optional<PixelLayout> layout = pixelLayout(pixelFormat());
    const qsizetype length = copyLength();
    const qsizetype rowBytes = length ? length / height() : 0;
    const uchar *source = m_mapped ? m_videoFrame.bits(0) : nullptr;
    // A frame that reports no stride is taken to have packed rows.
    const int sourceStride = m_videoFrame.bytesPerLine(0) ? m_videoFrame.bytesPerLine(0) : int(rowBytes);

    // Set before the checks, and not null even for an empty buffer, so a failed copy still counts
    // as one: mapForReading() then refuses, and the reader is given zero bytes.
    m_copiedData = reinterpret_cast<const uchar *>(buffer.constData());
    m_copiedLength = 0;
    m_copiedBytesPerLine = int(rowBytes);
    // The last row needs only its pixels, not a full stride: 480 rows of 640 bytes at stride 704
    // need 479 * 704 + 640 = 337856 bytes.
    if (!layout || !length || !source
        || qsizetype(height() - 1) * sourceStride + rowBytes > m_videoFrame.mappedBytes(0))
        return;

    if (buffer.size() != length)
        buffer.resize(length);
    uchar *target = reinterpret_cast<uchar *>(buffer.data()); // detaches
    for (int y = 0; y < height(); ++y)
        std::memcpy(target + y * rowBytes, source + qsizetype(y) * sourceStride, size_t(rowBytes));
    // resize() or data() may have moved the bytes, so the pointer taken above is replaced. The
    // record does not own them: the buffer must stay alive and unchanged until the scan is done.
    m_copiedData = target;
    m_copiedLength = length;
}

void VideoScannerFrame::ensureImage()
{
    // An image made by download() is kept for the scan; a conversion that failed leaves it null
    // and is tried again on the next call.
    if (m_image.isNull())
        m_image = m_videoFrame.toImage();
}

QImage VideoScannerFrame::image() const
{
    return m_image;
}

void VideoScannerFrame::download(QByteArray &buffer)
{
    if (needsImage()) {
        ensureImage();
        return;
    }
    if (!pixelLayout(pixelFormat()))
        return;
    // The outcome needs no test, because copyPixelData() leaves an empty copy when nothing is
    // mapped.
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
        // The image is already turned as displayed, so the region applies to it directly, unlike
        // in the plane path below.
        const QRect region = pixelRegion(frame.regionOfInterest(), image.size());
        if (region.isEmpty())
            return {};
        QImage read = region == image.rect() ? image : image.copy(region);
        QTransform toPicture = QTransform::fromTranslate(region.x(), region.y());
        if (frame.videoFrame().mirrored()) {
            read = read.mirrored(true, false);
            // Undoes the flip first, then adds the region's offset. With a region 200 wide
            // starting at x = 100, pixel 30 has its centre at 30.5, which goes to 169.5 and then
            // 269.5, so it marks pixel 269.
            toPicture = QTransform(-1, 0, 0, 1, region.width(), 0) * toPicture;
        }
        const ReadRequest request = frame.readRequest();
        const ScanResult result
            = scanResultFromReader(readBarcodeFromImage(read, request), toPicture, request);
        if (result.hasContent() || !request.thorough)
            return result;
        const QImage grey = toReaderGrey(read);
        return grey.isNull() ? ScanResult() : retryGreyPicture(grey, request, toPicture);
    }
    if (!pixelLayout(frame.pixelFormat()))
        return {};

    const QSize stored(frame.width(), frame.height());
    const FrameOrientation orientation = FrameOrientation::of(frame.videoFrame());
    const QTransform toDisplayed = orientation.toDisplayed(stored);
    // The region is given in the displayed picture but the pixels lie as stored, so it is mapped
    // back. For a 1920 by 1080 frame shown after a quarter turn, the upper half, 1080 by 960,
    // becomes a 960 by 1080 part of the stored frame.
    const QRect shown = pixelRegion(frame.regionOfInterest(), orientation.displayedSize(stored));
    if (shown.isEmpty())
        return {};
    // A quarter turn or a mirror maps pixel rectangles onto pixel rectangles exactly.
    const QRect region = toDisplayed.inverted().mapRect(shown);
    // The offset comes first because it is in stored pixels; after the turn it would shift along
    // the wrong axes.
    const QTransform toPicture = QTransform::fromTranslate(region.x(), region.y()) * toDisplayed;

    // False does not end the scan, since a frame with copied rows gives it too and is read from
    // those. If mapping failed, the data is null and its size zero.
    frame.mapForReading();
    const uchar *data = frame.pixelData();
    const qsizetype size = frame.pixelDataSize();
    const ReadRequest request = frame.readRequest();
    ScanResult result
        = scanResultFromReader(readPlane(data, size, stored, frame.bytesPerLine(), frame.pixelFormat(),
                                         frame.isBottomToTop(), request, region),
                               toPicture, request);
    if (!result.hasContent() && request.thorough) {
        // The retries read grey copies, made from the frame as the reader sees it.
        result = readPlaneRegion(data, size, stored, frame.bytesPerLine(), frame.pixelFormat(),
                                 frame.isBottomToTop(), region, [&](const ZXing::ImageView &view) {
                                     // The grey copy covers the same region as the view, so the
                                     // same transform fits the retries.
                                     return retryGreyPicture(readerGrey(view), request, toPicture);
                                 });
    }
    // Both reads use data, which may point into the mapping, so it cannot end sooner.
    frame.unmapIfMapped();
    return result;
}

} // namespace Tarvik
