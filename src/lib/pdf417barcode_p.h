#pragma once

#include "encoder_p.h"

namespace Tarvik {

// PDF417 (ISO/IEC 15438) through the ZXing writer.
Encoded encodePdf417(const QVariant &data, const SymbolOptions &options);

} // namespace Tarvik
