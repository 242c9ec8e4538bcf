#pragma once

#include <QImage>

namespace Tarvik {

// The image as QImage::Format_Grayscale8, byte for byte what
// image.convertToFormat(QImage::Format_Grayscale8) gives, but for palette images
// (Mono, MonoLSB, Indexed8) mapped through one grey value per palette entry.
QImage toGrayscale8(const QImage &image);

} // namespace Tarvik
