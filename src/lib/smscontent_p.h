#pragma once

#include "content_p.h"

namespace Tarvik {

// Messages: sms: URIs, SMSTO: and MMSTO: records.
const ContentKind &smsContent();

} // namespace Tarvik
