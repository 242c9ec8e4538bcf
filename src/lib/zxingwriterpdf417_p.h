#pragma once

#include <ZXing/BitMatrix.h>

#include <QString>

#include <string>

namespace Tarvik {

// The PDF417 symbol of `contents` in exactly `columns` data columns (1 to 30), rows
// horizontal, one cell per module, rows four modules high and no margin; `binary`
// announces bytes as binary data (ECI 899), and `errorCorrectionLevel` is 0 to 8 or -1
// for the writer's choice. An empty matrix, with the reason in `error`, when the
// contents do not fit 3 to 90 rows of that many columns.
ZXing::BitMatrix writePdf417Columns(const std::wstring &contents, bool binary, int errorCorrectionLevel,
                                    int columns, QString *error);

// The PDF417 symbol of `contents` with as many columns as the writer finds best for
// `width` against `height`, in 3 to 30 rows; throws std::invalid_argument where the
// contents do not fit.
ZXing::BitMatrix writePdf417(const std::wstring &contents, bool binary, int errorCorrectionLevel, int width,
                             int height);

} // namespace Tarvik
