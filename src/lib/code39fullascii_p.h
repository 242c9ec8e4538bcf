#pragma once

#include <QByteArray>

#include <optional>

namespace Tarvik {

// Code 39 full ASCII (ISO/IEC 16388, annex F): each of the 128 ASCII characters as
// the Code 39 characters that stand for it, one or a shift character ($ % / +)
// and a letter. Nothing when a byte lies beyond ASCII; `beyond` then gives its index.
std::optional<QByteArray> code39FullAscii(const QByteArray &bytes, qsizetype *beyond);

} // namespace Tarvik
