#pragma once

#include "encoder_p.h"

#include <string>

namespace Tarvik {

// The PDF417 symbol of `contents` in exactly `columns` data columns (1 to 30), rows
// horizontal, one module per grid cell, rows four modules high and no margin; `binary`
// announces bytes as binary data (ECI 899), and `errorCorrectionLevel` is 0 to 8 or -1
// for the writer's choice. The refusal of columns out of range, or of contents that do
// not fit 3 to 90 rows of that many columns.
Encoded writePdf417Columns(const std::wstring &contents, bool binary, int errorCorrectionLevel, int columns);

// The PDF417 symbol of `contents` with as many columns as the writer finds best for
// `width` against `height`, in 3 to 30 rows, or the writer's refusal.
Encoded writePdf417(const std::wstring &contents, bool binary, int errorCorrectionLevel, int width,
                    int height);

} // namespace Tarvik
