#pragma once

#include "format.h"
#include "scanoptions.h"
#include "scanresult.h"
#include "tarvikscanner_export.h"

#include <QImage>
#include <QList>

namespace Tarvik {

namespace ImageScanner {

// Finds and decodes one barcode of `formats` (NoFormat: any symbology) in `image`, on
// the caller's thread. The result's rectangle is in the image's pixel coordinates;
// it is empty when nothing was found.
TARVIKSCANNER_EXPORT ScanResult scan(const QImage &image, Format::BarcodeFormats formats = Format::NoFormat);

// As above, looking as hard as `options` asks (the default options: as above).
TARVIKSCANNER_EXPORT ScanResult scan(const QImage &image, Format::BarcodeFormats formats,
                                     const ScanOptions &options);

// Every barcode of `formats` found in `image`, top to bottom, then left to right.
TARVIKSCANNER_EXPORT QList<ScanResult> scanAll(const QImage &image,
                                               Format::BarcodeFormats formats = Format::NoFormat,
                                               const ScanOptions &options = ScanOptions());

} // namespace ImageScanner

} // namespace Tarvik
