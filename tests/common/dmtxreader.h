#pragma once

#include <QByteArray>
#include <QImage>

#include <optional>

namespace TestSupport {

// Decodes a Data Matrix symbol with dmtxread (Debian's dmtx-utils), a reader
// independent of ZXing and of the libdmtx encoder options: the bytes of the one
// symbol it finds, or nothing when it finds none.
std::optional<QByteArray> readWithDmtxread(const QImage &image);

} // namespace TestSupport
