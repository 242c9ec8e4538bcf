#include "pixellayout_p.h"
#include "zxingbridge_p.h"

#include <QSysInfo>

namespace Tarvik {

namespace {

constexpr ZXing::ImageFormat Lum = ZXing::ImageFormat::Lum;
// QImage's 32-bit RGB formats hold each pixel as a native-endian 0xAARRGGBB word, so
// the order of the bytes in memory depends on the machine.
constexpr ZXing::ImageFormat nativeXrgb
    = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? ReaderPixelLayout::BGRX : ReaderPixelLayout::XRGB;
// Grayscale16 samples are native-endian too; the reader takes their more significant byte.
constexpr int grey16HighByte = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? 1 : 0;

} // namespace

std::optional<PixelLayout> pixelLayout(QImage::Format format)
{
    switch (format) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return PixelLayout {nativeXrgb, 4};
    case QImage::Format_RGB888:
        return PixelLayout {ZXing::ImageFormat::RGB, 3};
    case QImage::Format_RGBX8888:
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied:
        return PixelLayout {ReaderPixelLayout::RGBX, 4};
    case QImage::Format_BGR888:
        return PixelLayout {ZXing::ImageFormat::BGR, 3};
    case QImage::Format_Grayscale8:
        return PixelLayout {Lum, 1};
    case QImage::Format_Grayscale16:
        return PixelLayout {Lum, 2, grey16HighByte};
    default:
        return std::nullopt;
    }
}

std::optional<PixelLayout> pixelLayout(QVideoFrameFormat::PixelFormat format)
{
    switch (format) {
    case QVideoFrameFormat::Format_ARGB8888:
    case QVideoFrameFormat::Format_ARGB8888_Premultiplied:
    case QVideoFrameFormat::Format_XRGB8888:
        return PixelLayout {ReaderPixelLayout::XRGB, 4};
    case QVideoFrameFormat::Format_BGRA8888:
    case QVideoFrameFormat::Format_BGRA8888_Premultiplied:
    case QVideoFrameFormat::Format_BGRX8888:
        return PixelLayout {ReaderPixelLayout::BGRX, 4};
    case QVideoFrameFormat::Format_ABGR8888:
    case QVideoFrameFormat::Format_XBGR8888:
        return PixelLayout {ReaderPixelLayout::XBGR, 4};
    case QVideoFrameFormat::Format_RGBA8888:
    case QVideoFrameFormat::Format_RGBX8888:
        return PixelLayout {ReaderPixelLayout::RGBX, 4};
    case QVideoFrameFormat::Format_AYUV:
    case QVideoFrameFormat::Format_AYUV_Premultiplied:
        return PixelLayout {Lum, 4, 1};
    case QVideoFrameFormat::Format_UYVY:
        return PixelLayout {Lum, 2, 1};
    case QVideoFrameFormat::Format_YUYV:
        return PixelLayout {Lum, 2};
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
        return PixelLayout {Lum, 1};
    // P010 and P016 keep their samples in the high bits of little-endian 16-bit words,
    // like Y16, so the more significant byte is the 8-bit luma.
    case QVideoFrameFormat::Format_Y16:
    case QVideoFrameFormat::Format_P010:
    case QVideoFrameFormat::Format_P016:
        return PixelLayout {Lum, 2, 1};
    case QVideoFrameFormat::Format_YUV420P10:
        return PixelLayout {Lum, 2, 0, true};
    default:
        return std::nullopt;
    }
}

} // namespace Tarvik
