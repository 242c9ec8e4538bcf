#pragma once

#include "encoder_p.h"

namespace Tarvik {

// ITF-14, the GS1 shipping container symbol: 14 digits in Interleaved 2 of 5 at a
// wide-to-narrow ratio of 3:1, between bearer bars above and below the bars.
Encoded encodeItf14(const QVariant &data, const SymbolOptions &options);

} // namespace Tarvik
