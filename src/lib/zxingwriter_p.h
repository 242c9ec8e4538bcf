#pragma once

#include "encoder_p.h"

#include <string>

namespace ZXing {
class BitMatrix;
}

namespace Tarvik {

// Every call into the ZXing writer goes through here, so that another version of the
// writer changes this file pair alone.

// What the writer is asked for. The symbol comes without margins: its quiet zone is
// the grid's, set by the encoder.
struct WriterRequest
{
    BarcodeType symbology; // whose row names the writer's format
    // Bytes announced as binary data (ECI 899) rather than in the writer's default
    // character set.
    bool binary = false;
    // The size asked of the writer, which keeps its own proportions: for PDF417, a
    // width of 4 against a height of 1 keeps the rows horizontal.
    int width = 1;
    int height = 1;
    // PDF417 only: the error-correction level 0 to 8 and the number of data columns,
    // 1 to 30; -1 and 0 leave them to the writer.
    int errorCorrectionLevel = -1;
    int columns = 0;
};

// The payload as the ZXing writer's input: text as one wide character per
// Unicode code point, bytes as one wide character per byte value (0 to 255),
// anything else as an empty string. Nothing is trimmed.
std::wstring payloadToWString(const QVariant &payload);

// One module per matrix cell, dark where the cell is set.
ModuleGrid bitMatrixToGrid(const ZXing::BitMatrix &matrix);

// Encodes the payload with the writer; the refusal, in the writer's words, when the
// writer cannot represent the payload.
Encoded writeSymbol(const WriterRequest &request, const QVariant &payload);

} // namespace Tarvik
