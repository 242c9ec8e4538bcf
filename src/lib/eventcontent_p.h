#pragma once

#include "content_p.h"

namespace Tarvik {

// Events: iCalendar VEVENTs.
const ContentKind &eventContent();

} // namespace Tarvik
