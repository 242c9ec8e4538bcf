#pragma once

// The scanner's only meeting point with the ZXing reader: every scan, of a still
// image or of a video frame, builds its options, reads and converts its answer here.

#include "format.h"
#include "scanresult.h"

#include <ZXing/BarcodeFormat.h>
#include <ZXing/DecodeHints.h>
#include <ZXing/ImageView.h>
#include <ZXing/Result.h>

#include <QImage>
#include <QTransform>

#include <optional>

namespace Tarvik {

ZXing::BarcodeFormats readerFormatsFor(Format::BarcodeFormats formats);
Format::BarcodeFormat formatFromReader(ZXing::BarcodeFormat readerFormat);

// The reader's default options, restricted to `formats` (NoFormat: every format the
// reader supports). Empty when `formats` names no symbology the reader knows, since
// the reader would take an empty set to mean every format.
std::optional<ZXing::DecodeHints> decodeHintsFor(Format::BarcodeFormats formats);

// Reads one symbol from `view`; an invalid result when nothing was found or when
// `formats` names no symbology the reader knows.
ZXing::Result readBarcode(const ZXing::ImageView &view, Format::BarcodeFormats formats);

// `transform` maps the reader's pixel coordinates into picture coordinates.
ScanResult scanResultFromReader(const ZXing::Result &readerResult, const QTransform &transform);

// Reads one symbol from a still image, in place where the reader understands its
// pixel layout and from an 8-bit grey copy otherwise.
ZXing::Result readBarcodeFromImage(const QImage &image, Format::BarcodeFormats formats);

} // namespace Tarvik
