#pragma once

#include "content_p.h"

namespace Tarvik {

// Wi-Fi networks: WIFI: records.
const ContentKind &wifiContent();

} // namespace Tarvik
