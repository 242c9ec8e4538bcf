#pragma once

#include "content_p.h"

namespace Tarvik {

// SEPA credit transfers: EPC QR Codes (GiroCode).
const ContentKind &paymentContent();

} // namespace Tarvik
