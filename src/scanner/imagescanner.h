#pragma once

#include "format.h"
#include "scanresult.h"
#include "tarvikscanner_export.h"

#include <QImage>

namespace Tarvik {

namespace ImageScanner {

// Finds and decodes one barcode of `formats` (NoFormat: any symbology) in `image`, on
// the caller's thread. The result's rectangle is in the image's pixel coordinates;
// it is empty when nothing was found.
TARVIKSCANNER_EXPORT ScanResult scan(const QImage &image, Format::BarcodeFormats formats = Format::NoFormat);

} // namespace ImageScanner

} // namespace Tarvik
