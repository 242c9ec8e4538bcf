#pragma once

#include "format.h"
#include "zxingbridge_p.h"

#include <QImage>

namespace Tarvik {

// Reads one symbol from a still image, in place where the reader understands its
// pixel layout and from an 8-bit grey copy otherwise.
ReaderResult readBarcodeFromImage(const QImage &image, const ReadRequest &request);

} // namespace Tarvik
