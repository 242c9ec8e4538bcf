/*
 * Builds video frames from grey pictures. videoFrame() fills a mapped frame with noise and then
 * lets writePicture() put the luma or colour over it, line by line through writeLine().
 * orientedFrame() first undoes the rotation and mirroring that the display will apply, then passes
 * the result to videoFrame(). The layout of a pixel is described in byteOrder(), writeLine() and
 * bytesPerPixel(), which have to agree when a format is added.
 */
#include "videoframes.h"

#include <Tarvik/Barcode>

#include <QRandomGenerator>
#include <QTransform>

namespace TestSupport {

namespace {

// Where a 32-bit format keeps red, green, blue and the alpha or unused byte.
struct ByteOrder
{
    // Byte offsets within a four-byte pixel. writeLine() never uses `other`, so that byte keeps
    // its noise.
    int red, green, blue, other;
};

// Offsets follow the order in memory: BGRA8888 starts with blue, hence red at 2 and blue at 0. The
// default is right only because writeLine() calls this for the RGB formats alone.
ByteOrder byteOrder(QVideoFrameFormat::PixelFormat format)
{
    switch (format) {
    case QVideoFrameFormat::Format_ARGB8888:
    case QVideoFrameFormat::Format_ARGB8888_Premultiplied:
    case QVideoFrameFormat::Format_XRGB8888:
        return {1, 2, 3, 0};
    case QVideoFrameFormat::Format_BGRA8888:
    case QVideoFrameFormat::Format_BGRA8888_Premultiplied:
    case QVideoFrameFormat::Format_BGRX8888:
        return {2, 1, 0, 3};
    case QVideoFrameFormat::Format_ABGR8888:
    case QVideoFrameFormat::Format_XBGR8888:
        return {3, 2, 1, 0};
    default: // RGBA8888, RGBX8888
        return {0, 1, 2, 3};
    }
}

// Stores the low byte first whatever the host's byte order: 0x1234 becomes 0x34, 0x12.
void writeLe16(uchar *target, unsigned value)
{
    target[0] = uchar(value);
    target[1] = uchar(value >> 8);
}

// Writes one line of 8-bit grey `luma` in the layout of `format`.
void writeLine(uchar *target, const uchar *luma, int width, QVideoFrameFormat::PixelFormat format)
{
    for (int x = 0; x < width; ++x) {
        const unsigned y = luma[x];
        // Widens 8 bits to 10 by repeating the top two bits at the bottom, so the full range is
        // kept: 0 stays 0, 128 becomes 514 and 255 becomes 1023.
        const unsigned y10 = y << 2 | y >> 6;
        switch (format) {
        case QVideoFrameFormat::Format_AYUV:
        case QVideoFrameFormat::Format_AYUV_Premultiplied:
            // Byte 0 of the pixel is alpha and bytes 2 and 3 are chroma; they are left alone.
            target[4 * x + 1] = uchar(y);
            break;
        case QVideoFrameFormat::Format_UYVY:
            target[2 * x + 1] = uchar(y);
            break;
        case QVideoFrameFormat::Format_YUYV:
            target[2 * x] = uchar(y);
            break;
        case QVideoFrameFormat::Format_Y16:
        case QVideoFrameFormat::Format_P016:
            // Multiplying by 257 repeats the byte in both halves: 128 becomes 0x8080 and 255
            // becomes 0xFFFF.
            writeLe16(target + 2 * x, y * 257);
            break;
        case QVideoFrameFormat::Format_P010: // 10 bits in the high bits, the low 6 bits clear
            // White, 1023, is stored as 0xFFC0.
            writeLe16(target + 2 * x, y10 << 6);
            break;
        case QVideoFrameFormat::Format_YUV420P10: // 10 bits in the low bits
            writeLe16(target + 2 * x, y10);
            break;
        case QVideoFrameFormat::Format_ARGB8888:
        case QVideoFrameFormat::Format_ARGB8888_Premultiplied:
        case QVideoFrameFormat::Format_XRGB8888:
        case QVideoFrameFormat::Format_BGRA8888:
        case QVideoFrameFormat::Format_BGRA8888_Premultiplied:
        case QVideoFrameFormat::Format_BGRX8888:
        case QVideoFrameFormat::Format_ABGR8888:
        case QVideoFrameFormat::Format_XBGR8888:
        case QVideoFrameFormat::Format_RGBA8888:
        case QVideoFrameFormat::Format_RGBX8888: {
            const ByteOrder order = byteOrder(format);
            target[4 * x + order.red] = uchar(y);
            target[4 * x + order.green] = uchar(y);
            target[4 * x + order.blue] = uchar(y);
            break;
        }
        // Any format not listed above lands here, which matches the default of 1 in
        // bytesPerPixel().
        default: // one luma byte per pixel in plane 0
            target[x] = uchar(y);
            break;
        }
    }
}

} // namespace

// `position` places the first module, not the quiet zone around it, so the quiet zone extends to
// the left of and above that point.
SymbolPicture qrCodePicture(const QString &text, QSize size, QPoint position, int moduleSize)
{
    std::optional<Tarvik::Barcode> barcode = Tarvik::Barcode::create(Tarvik::QRCode);
    barcode->setData(text);
    // The loops below take each pixel of this image for one module.
    const QImage symbol = barcode->toImage(barcode->minimumSize());

    // The image carries its quiet zone; the modules are its dark pixels' bounds.
    QRect modules;
    // The finder patterns in three corners reach all four sides of a QR Code, so the bounds of the
    // dark pixels are those of the whole module grid. Uniting with the initial null rectangle
    // gives the other rectangle.
    for (int y = 0; y < symbol.height(); ++y) {
        for (int x = 0; x < symbol.width(); ++x) {
            if (qGray(symbol.pixel(x, y)) < 128)
                modules |= QRect(x, y, 1, 1);
        }
    }

    // Drawn module by module: painting it scaled would start Qt's thread pool, whose
    // start-up the thread sanitizer takes for a race.
    SymbolPicture picture {blankPicture(size), {}};
    // Steps back by the quiet zone: with modules starting at (4, 4), 3 pixels each, and a position
    // of (50, 40), drawing starts at (38, 28).
    const QPoint origin = position - modules.topLeft() * moduleSize;
    for (int y = 0; y < symbol.height() * moduleSize; ++y) {
        for (int x = 0; x < symbol.width() * moduleSize; ++x) {
            const QPoint target = origin + QPoint(x, y);
            // Whatever falls outside the picture is dropped, so the quiet zone may be cut off at
            // an edge.
            if (picture.image.rect().contains(target))
                picture.image.scanLine(target.y())[target.x()]
                    = uchar(qGray(symbol.pixel(x / moduleSize, y / moduleSize)));
        }
    }
    // Not clipped to the picture: the caller chooses a size and position that leave room for the
    // modules. A grid of 21 modules at 3 pixels takes 63 x 63.
    picture.symbolRect = QRect(position, modules.size() * moduleSize);
    return picture;
}

QImage blankPicture(QSize size)
{
    QImage image(size, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    return image;
}

// UYVY and YUYV count two bytes because each luma byte has a chroma byte beside it. videoFrame()
// relies on these values to tell whether a line has room for what writeLine() stores.
int bytesPerPixel(QVideoFrameFormat::PixelFormat format)
{
    switch (format) {
    case QVideoFrameFormat::Format_UYVY:
    case QVideoFrameFormat::Format_YUYV:
    case QVideoFrameFormat::Format_Y16:
    case QVideoFrameFormat::Format_P010:
    case QVideoFrameFormat::Format_P016:
    case QVideoFrameFormat::Format_YUV420P10:
        return 2;
    case QVideoFrameFormat::Format_ARGB8888:
    case QVideoFrameFormat::Format_ARGB8888_Premultiplied:
    case QVideoFrameFormat::Format_XRGB8888:
    case QVideoFrameFormat::Format_BGRA8888:
    case QVideoFrameFormat::Format_BGRA8888_Premultiplied:
    case QVideoFrameFormat::Format_BGRX8888:
    case QVideoFrameFormat::Format_ABGR8888:
    case QVideoFrameFormat::Format_XBGR8888:
    case QVideoFrameFormat::Format_RGBA8888:
    case QVideoFrameFormat::Format_RGBX8888:
    case QVideoFrameFormat::Format_AYUV:
    case QVideoFrameFormat::Format_AYUV_Premultiplied:
        return 4;
    default:
        return 1;
    }
}

void writePicture(uchar *plane, int bytesPerLine, const QImage &picture,
                  QVideoFrameFormat::PixelFormat format, bool bottomToTop)
{
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    for (int row = 0; row < grey.height(); ++row) {
        const int line = bottomToTop ? grey.height() - 1 - row : row;
        writeLine(plane + qsizetype(row) * bytesPerLine, grey.constScanLine(line), grey.width(), format);
    }
}

QVideoFrame videoFrame(const QImage &picture, QVideoFrameFormat::PixelFormat pixelFormat, bool bottomToTop)
{
    // The scan line direction has to be set before the frame is constructed from this format.
    QVideoFrameFormat format(picture.size(), pixelFormat);
    if (bottomToTop)
        format.setScanLineDirection(QVideoFrameFormat::BottomToTop);
    QVideoFrame frame(format);
    if (!frame.map(QVideoFrame::WriteOnly))
        return {};

    // Seeded with the format's number, so a format gets the same noise in each run and a failure
    // can be repeated.
    QRandomGenerator noise {quint32(pixelFormat)};
    // The noise covers all mapped bytes, line padding included, and must come before the picture,
    // which it would otherwise overwrite.
    for (int plane = 0; plane < frame.planeCount(); ++plane) {
        for (int i = 0; i < frame.mappedBytes(plane); ++i)
            frame.bits(plane)[i] = uchar(noise.bounded(256));
    }

    // Qt may allocate fewer bytes per line than a format's samples take (10-bit YUV 4:2:0
    // gets one byte per pixel in Qt 6.4): such a frame keeps its noise.
    if (frame.bytesPerLine(0) >= picture.width() * bytesPerPixel(pixelFormat))
        writePicture(frame.bits(0), frame.bytesPerLine(0), picture, pixelFormat, bottomToTop);
    // Ends the write access, so that a reader can map the frame for itself.
    frame.unmap();
    return frame;
}

QVideoFrame orientedFrame(const QImage &displayed, QVideoFrameFormat::PixelFormat format, int rotation,
                          bool mirrored, bool bottomToTop)
{
    // Undoes the display's steps in reverse order; QImage turns by quarter turns exactly.
    const QImage stored = displayed.mirrored(mirrored, false).transformed(QTransform().rotate(-rotation));
    // After a quarter turn the frame's sides are swapped: a displayed 640 x 480 is stored as 480 x
    // 640.
    QVideoFrame frame = videoFrame(stored, format, bottomToTop);
    // The cast expects `rotation` to be one of the enum's angles: 0, 90, 180 or 270.
    frame.setRotationAngle(QVideoFrame::RotationAngle(rotation));
    frame.setMirrored(mirrored);
    return frame;
}

QVideoFrame copyOf(const QVideoFrame &frame)
{
    // map() is not const, so the frame is mapped through a second handle, which shares the pixels
    // instead of duplicating them.
    QVideoFrame source = frame;
    QVideoFrame copy(frame.surfaceFormat());
    copy.setRotationAngle(frame.rotationAngle());
    copy.setMirrored(frame.mirrored());
    if (!source.map(QVideoFrame::ReadOnly))
        return {};
    if (copy.map(QVideoFrame::WriteOnly)) {
        // Copies whole planes, padding included, and no more than the smaller of the two mappings
        // holds.
        for (int plane = 0; plane < source.planeCount(); ++plane)
            std::copy_n(source.bits(plane), std::min(source.mappedBytes(plane), copy.mappedBytes(plane)),
                        copy.bits(plane));
        copy.unmap();
    }
    source.unmap();
    return copy;
}

QList<QVideoFrameFormat::PixelFormat> cpuPixelFormats()
{
    QList<QVideoFrameFormat::PixelFormat> formats;
    // Depends on the order of Qt's enum: only formats from ARGB8888 up to YUV420P10 are
    // considered.
    for (int format = QVideoFrameFormat::Format_ARGB8888; format <= QVideoFrameFormat::Format_YUV420P10;
         ++format) {
        switch (format) {
        case QVideoFrameFormat::Format_SamplerExternalOES: // textures only
        case QVideoFrameFormat::Format_SamplerRect:
        case QVideoFrameFormat::Format_Jpeg: // compressed
            break;
        default:
            formats.append(QVideoFrameFormat::PixelFormat(format));
        }
    }
    return formats;
}

} // namespace TestSupport
