#pragma once

#include "encoder_p.h"

namespace Tarvik {

// QR Code (ISO/IEC 18004) through libqrencode, GS1 QR Code through the ZXing writer.
Encoded encodeQRCode(const QVariant &data, const SymbolOptions &options);

} // namespace Tarvik
