/*
 * Stateless entry points for decoding barcodes in a still picture: the two scan() overloads return
 * one symbol, scanAll() a list.
 */
#pragma once

#include "format.h"
#include "scanoptions.h"
#include "scanresult.h"
#include "tarvikscanner_export.h"

#include <QImage>
#include <QList>

namespace Tarvik {

namespace ImageScanner {

// Forwards to the overload below with default ScanOptions.
TARVIKSCANNER_EXPORT ScanResult scan(const QImage &image, Format::BarcodeFormats formats = Format::NoFormat);

// `options` has no default here, since one would make two-argument calls ambiguous.
TARVIKSCANNER_EXPORT ScanResult scan(const QImage &image, Format::BarcodeFormats formats,
                                     const ScanOptions &options);

// Unlike a plain scan(), this goes through the grey conversion whatever the options.
TARVIKSCANNER_EXPORT QList<ScanResult> scanAll(const QImage &image,
                                               Format::BarcodeFormats formats = Format::NoFormat,
                                               const ScanOptions &options = ScanOptions());

} // namespace ImageScanner

} // namespace Tarvik
