#pragma once

#include "encoder_p.h"

namespace Tarvik {

// Codabar: a start character A to D, the digits and - $ : / . +, and a stop character
// A to D, at a wide-to-narrow ratio of 3:1.
Encoded encodeCodabar(const QVariant &data, const SymbolOptions &options);

} // namespace Tarvik
