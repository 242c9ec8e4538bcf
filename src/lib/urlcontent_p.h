#pragma once

#include "content_p.h"

namespace Tarvik {

// Links: URIs of schemes no other kind claims, www. addresses and MEBKM: bookmarks.
const ContentKind &urlContent();

} // namespace Tarvik
