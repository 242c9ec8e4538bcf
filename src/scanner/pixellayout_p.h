#pragma once

#include <ZXing/ImageView.h>

#include <QImage>
#include <QVideoFrameFormat>

#include <optional>

namespace Tarvik {

// Where the reader finds the pixels of a still image, or of plane 0 of a video frame,
// so that it can read them in place.
struct PixelLayout
{
    ZXing::ImageFormat readerFormat;
    // The bytes from one pixel to the next.
    int pixelStride;
    // The bytes before the first one the reader takes of a pixel.
    int offset = 0;
    // 10-bit luma in the low bits of little-endian 16-bit words, which the reader cannot
    // take in place.
    bool tenBitLuma = false;
};

// Empty for the image formats the reader cannot take in place.
std::optional<PixelLayout> pixelLayout(QImage::Format format);
// Empty for the frame formats that are read through an image or not at all.
std::optional<PixelLayout> pixelLayout(QVideoFrameFormat::PixelFormat format);

} // namespace Tarvik
