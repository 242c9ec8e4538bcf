#pragma once

#include "encoder_p.h"

namespace Tarvik {

// Data Matrix ECC 200 (ISO/IEC 16022) through libdmtx.
Encoded encodeDataMatrix(const QVariant &data, const SymbolOptions &options);

} // namespace Tarvik
