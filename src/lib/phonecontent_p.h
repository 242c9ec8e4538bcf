#pragma once

#include "content_p.h"

namespace Tarvik {

// Phone calls: tel: URIs.
const ContentKind &phoneContent();

} // namespace Tarvik
