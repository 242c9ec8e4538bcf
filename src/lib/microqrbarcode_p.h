#pragma once

#include "encoder_p.h"

namespace Tarvik {

// Micro QR Code through libqrencode: by default the smallest of M1 to M4 that holds
// the payload, M1 with error detection only and M2 to M4 at level L. A version (1 to
// 4) and an error-correction level (L, M, or Q on M4) narrow the choice.
Encoded encodeMicroQr(const QVariant &data, const SymbolOptions &options);

} // namespace Tarvik
