#pragma once

#include <QByteArray>
#include <QImage>

#include <optional>

namespace TestSupport {

// Decodes an image with zbarimg, a reader independent of ZXing: the content of the
// one symbol it finds as the bytes zbarimg prints, or nothing when it finds none.
std::optional<QByteArray> readWithZbar(const QImage &image);

} // namespace TestSupport
