#pragma once

#include <QImage>

namespace Tarvik {

// The image as QImage::Format_Grayscale8, byte for byte what
// image.convertToFormat(QImage::Format_Grayscale8) gives, but for palette images
// (Mono, MonoLSB, Indexed8) mapped through one grey value per palette entry, with an
// index beyond the palette read as opaque black, where Qt reads memory it never set.
QImage toGrayscale8(const QImage &image);

// The 8-bit grey picture the reader itself would make of `image` before reading it,
// value for value, so that several reads can share one conversion. Colour pixels get
// the reader's integer luminance, Grayscale16 its more significant byte, and every
// format the reader cannot take in place Qt's grey conversion (toGrayscale8). Null for
// images the scanner does not read (null, Alpha8).
QImage toReaderGrey(const QImage &image);

} // namespace Tarvik
