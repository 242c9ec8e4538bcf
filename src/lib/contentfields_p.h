#pragma once

#include "content_p.h"

namespace Tarvik {

// Fields as callers give them (strings from a command line, numbers and arrays
// from JavaScript) in the types the kind's check and writer read: strings,
// booleans, doubles and string lists. Empty strings and lists are left out. On a
// field that is unknown or cannot be converted, nothing and the reason.
std::optional<QVariantMap> normalizedFields(const ContentKind &kind, const QVariantMap &fields,
                                            QString *errorString);

} // namespace Tarvik
