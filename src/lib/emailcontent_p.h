#pragma once

#include "content_p.h"

namespace Tarvik {

// E-mail: mailto: URIs, MATMSG: and SMTP: records.
const ContentKind &emailContent();

} // namespace Tarvik
