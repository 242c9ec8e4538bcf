#pragma once

// Picture files built byte by byte: small files that claim large pictures, and files
// cut short, in the formats the scan command reads.

#include <QByteArray>
#include <QList>
#include <QRgb>
#include <QSize>

#include <functional>

namespace TestSupport {

// A PNG file whose header claims an 8-bit grey picture of the given size; its pixel
// data is an empty zlib stream.
QByteArray pngHeader(quint32 width, quint32 height);

// A whole PNG file whose samples are all zero: a picture of `size` in `bitDepth` bits
// and PNG colour type `colourType` (0 grey, 2 RGB, 6 RGB with alpha) in a few hundred
// bytes a megapixel.
QByteArray zeroPng(QSize size, int bitDepth, int colourType);

struct PngLayout
{
    int bitDepth; // 1, 2, 4, 8 or 16
    int colourType; // 0 grey, 2 RGB, 3 palette, 4 grey with alpha, 6 RGB with alpha
    bool interlaced = false; // Adam7
};

// The sample of channel `channel` of the pixel at (x, y), below 2^bitDepth: the grey,
// red, green or blue level, the alpha, or for a palette picture the index.
using PngSample = std::function<int(int x, int y, int channel)>;

// A PNG file of `size` in `layout` with the samples `sample`, and for colour type 3
// the palette `palette`, whose alpha values go into a tRNS chunk.
QByteArray encodePng(QSize size, const PngLayout &layout, const PngSample &sample,
                     const QList<QRgb> &palette = {});

// A GIF file whose logical screen is `screen` and whose one frame is one pixel at the
// origin; not `complete`, it ends inside the frame's data.
QByteArray onePixelGif(QSize screen, bool complete = true);

// An 8-bit RLE BMP file of `size` whose rows are runs of one grey; not `complete`, it
// ends in its last row, before the end-of-bitmap mark.
QByteArray rleBmp(QSize size, bool complete = true);

// An 8-bit RLE BMP file of `size` whose rows hold one pixel of grey 200 each, then end:
// the rest of each row is skipped, which leaves those pixels to the colour table's
// first entry, grey 50.
QByteArray rleBmpSkippingPixels(QSize size);

// An uncompressed 8-bit BMP file of `size` whose colour table holds `tableEntries`
// greys (entry i the grey i) and whose every pixel is `index`; `topDown`, it stores
// its rows from the top, with a negative height. With `complete` false it holds no
// pixel data at all.
QByteArray indexedBmp(QSize size, int tableEntries, int index, bool topDown, bool complete = true);

// An ICO file whose one entry, 16 x 16 pixels by its directory, holds `data` (a PNG or
// BMP picture).
QByteArray iconHolding(const QByteArray &data);

// An MNG file whose header tells `frame` as the frame size and whose first picture
// claims `picture`, as a decoder allocates for it.
QByteArray mngClaiming(QSize frame, QSize picture);

// A JPEG file written by Qt whose header is made to claim `size` and whose data ends a
// few bytes into its first scan.
QByteArray jpegClaiming(QSize size, bool progressive);

// A progressive grey JPEG file of 64 x 64 pixels with its last scan repeated `repeats`
// times more.
QByteArray progressiveJpegWithRepeatedScan(int repeats);

} // namespace TestSupport
