#pragma once

// The scans of still pictures beyond the single read: the retries of the thorough
// mode and the search for every symbol in a picture.

#include "format.h"
#include "scanoptions.h"
#include "scanresult.h"

#include <QImage>
#include <QList>
#include <QTransform>

namespace Tarvik {

// One symbol, retried as the options ask, from `grey` (the reader's grey picture of
// the image scanned, see toReaderGrey), which `toPicture` maps into the coordinates
// the result is given in.
ScanResult scanGreyPicture(const QImage &grey, Format::BarcodeFormats formats, const ScanOptions &options,
                           const QTransform &toPicture = QTransform());
// The thorough mode's retries alone, for a picture whose first read found nothing.
ScanResult retryGreyPicture(const QImage &grey, Format::BarcodeFormats formats,
                            const QTransform &toPicture = QTransform());

// A linear symbol framed over its bars, followed in `grey` from the lines that read
// it; `toPicture` maps `grey` into the result's coordinates. Other symbols, and a
// linear one whose bars do not hold those lines, are left as they are.
ScanResult framedOverBars(const ScanResult &result, const QImage &grey,
                          const QTransform &toPicture = QTransform());

// Every symbol found in `grey`, top to bottom, then left to right.
QList<ScanResult> scanAllInGreyPicture(const QImage &grey, Format::BarcodeFormats formats,
                                       const ScanOptions &options);

} // namespace Tarvik
