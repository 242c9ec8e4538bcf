#pragma once

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <QColor>
#include <QImage>
#include <QVariant>

#include <string>

namespace Tarvik {

// The payload as the ZXing writer's input: text as one wide character per
// Unicode code point, bytes as one wide character per byte value (0 to 255),
// anything else as an empty string. Nothing is trimmed.
std::wstring payloadToWString(const QVariant &payload);

// One opaque pixel per matrix cell: set cells in the foreground colour, the
// others in the background colour (the colours' alpha is dropped).
QImage bitMatrixToImage(const ZXing::BitMatrix &matrix, const QColor &foreground, const QColor &background);

// One opaque pixel per matrix cell: set cells in the foreground colour, the
// others in the background colour (the colours' alpha is dropped), with columns of
// the background colour added at the left and the right.
QImage bitMatrixToImage(const ZXing::BitMatrix &matrix, const QColor &foreground, const QColor &background,
                        int leftMargin, int rightMargin);

// Encodes the payload with the writer, asking for the given size; a null image
// when the writer cannot represent the payload.
QImage writeSymbol(const ZXing::MultiFormatWriter &writer, const QVariant &payload, int width, int height,
                   const QColor &foreground, const QColor &background);

// Encodes a linear symbol one module per pixel, without the writer's margins and
// between quiet zones of the given widths; a null image when the writer cannot
// represent the payload.
QImage writeLinearSymbol(ZXing::MultiFormatWriter writer, const QVariant &payload, int leftQuietZone,
                         int rightQuietZone, const QColor &foreground, const QColor &background);

} // namespace Tarvik
