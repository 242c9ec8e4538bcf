#pragma once

#include "content_p.h"

namespace Tarvik {

// Places: geo: URIs.
const ContentKind &geoContent();

} // namespace Tarvik
