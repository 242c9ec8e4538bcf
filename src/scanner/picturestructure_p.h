#pragma once

// What Qt's decoders do not tell about a file: the size a GIF decodes to, and whether
// the pixel data of a GIF or BMP file is all there. Qt returns the rows it could
// decode of a truncated GIF or BMP file as though the picture were whole.

#include <QByteArrayView>
#include <QSize>

#include <optional>

namespace Tarvik {

struct GifLayout
{
    // Qt decodes a GIF into a picture of its logical screen, however small its frame:
    // the larger of the screen and the first frame's extent.
    QSize decodedSize;
    bool firstFrameComplete = false;
};

// The layout of a GIF file; empty when `bytes` is no GIF file.
std::optional<GifLayout> gifLayout(QByteArrayView bytes);

// The largest picture an ICO or CUR file's entries claim, by the headers of the PNG or
// BMP data they hold rather than by its directory, which Qt tells but does not decode
// by; empty when `bytes` is no such file.
std::optional<QSize> iconClaimedSize(QByteArrayView bytes);

// False when `bytes` is a BMP file whose pixel data ends before its last row: the
// uncompressed rows its header promises, or the end-of-bitmap mark of RLE data.
bool bmpPixelDataComplete(QByteArrayView bytes);

} // namespace Tarvik
