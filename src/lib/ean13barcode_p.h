#pragma once

#include "encoder_p.h"

namespace Tarvik {

// EAN-13 through the ZXing writer: 12 digits, to which the check digit is added, or 13
// with a correct check digit.
Encoded encodeEan13(const QVariant &data, const SymbolOptions &options);

} // namespace Tarvik
