#pragma once

// The scans of still pictures beyond the single read: the retries of the thorough
// mode and the search for every symbol in a picture.

#include "readrequest_p.h"
#include "scanresult.h"

#include <QImage>
#include <QList>
#include <QStringList>
#include <QTransform>

#include <optional>

namespace Tarvik {

// One symbol, retried as the request asks, from `grey` (the reader's grey picture of
// the image scanned, see toReaderGrey), which `toPicture` maps into the coordinates
// the result is given in.
ScanResult scanGreyPicture(const QImage &grey, const ReadRequest &request,
                           const QTransform &toPicture = QTransform());
// The thorough mode's retries alone, for a picture whose first read found nothing.
ScanResult retryGreyPicture(const QImage &grey, const ReadRequest &request,
                            const QTransform &toPicture = QTransform());

// The thorough mode's retries by name, in the order they are tried, and what one of
// them (by its index there) reads alone, for measuring each, and what it asks of the
// reader there (empty where it does not apply).
QStringList retryNames();
ScanResult readWithRetry(const QImage &grey, const ReadRequest &request, int index);
std::optional<ReadRequest> retryRequest(const QImage &grey, const ReadRequest &request, int index);

// A linear symbol framed over its bars, followed in `grey` from the lines that read
// it; `toPicture` maps `grey` into the result's coordinates. Other symbols, and a
// linear one whose bars do not hold those lines, are left as they are.
ScanResult framedOverBars(const ScanResult &result, const QImage &grey,
                          const QTransform &toPicture = QTransform());

// Every symbol found in `grey`, top to bottom, then left to right.
QList<ScanResult> scanAllInGreyPicture(const QImage &grey, const ReadRequest &request);

} // namespace Tarvik
