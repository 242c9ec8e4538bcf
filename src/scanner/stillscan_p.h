#pragma once

// The scans of still pictures beyond the single read: the retries of the thorough
// mode and the search for every symbol in a picture.

#include "format.h"
#include "scanoptions.h"
#include "scanresult.h"

#include <QImage>
#include <QList>

namespace Tarvik {

// One symbol, retried as the options ask, from `grey` (the reader's grey picture of
// the image scanned, see toReaderGrey).
ScanResult scanGreyPicture(const QImage &grey, Format::BarcodeFormats formats, const ScanOptions &options);

// Every symbol found in `grey`, top to bottom, then left to right.
QList<ScanResult> scanAllInGreyPicture(const QImage &grey, Format::BarcodeFormats formats,
                                       const ScanOptions &options);

} // namespace Tarvik
