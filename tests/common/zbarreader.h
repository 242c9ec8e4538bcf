#pragma once

#include <QByteArray>
#include <QImage>
#include <QStringList>

#include <optional>

namespace TestSupport {

// Decodes an image with zbarimg, a reader independent of ZXing: the content of the
// one symbol it finds as the bytes zbarimg prints, or nothing when it finds none.
std::optional<QByteArray> readWithZbar(const QImage &image);
// The same with zbarimg's `settings` ("-Sean2.enable"); each symbol it finds on a line.
std::optional<QByteArray> readWithZbar(const QImage &image, const QStringList &settings);

} // namespace TestSupport
