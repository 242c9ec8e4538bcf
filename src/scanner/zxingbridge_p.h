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
#include <QList>
#include <QTransform>

#include <optional>

namespace Tarvik {

ZXing::BarcodeFormats readerFormatsFor(Format::BarcodeFormats formats);
Format::BarcodeFormat formatFromReader(ZXing::BarcodeFormat readerFormat);

// The reader's default options, restricted to `formats` (NoFormat: every format the
// reader supports). Empty when `formats` names no symbology the reader knows, since
// the reader would take an empty set to mean every format.
std::optional<ZXing::DecodeHints> decodeHintsFor(Format::BarcodeFormats formats);

// How the reader tells dark from light: by the neighbourhood of each pixel (its
// default), or against the fixed threshold of mid grey, which reads some evenly lit
// symbols whose modules the local average blurs together.
enum class Binarization { LocalAverage, FixedThreshold };

// Reads one symbol from `view`; an invalid result when nothing was found or when
// `formats` names no symbology the reader knows.
ZXing::Result readBarcode(const ZXing::ImageView &view, Format::BarcodeFormats formats,
                          Binarization binarization = Binarization::LocalAverage);

// The linear and the two-dimensional symbologies among `formats` (NoFormat: all).
Format::BarcodeFormats linearFormats(Format::BarcodeFormats formats);
Format::BarcodeFormats matrixFormats(Format::BarcodeFormats formats);
Format::BarcodeFormats dataBarFormatsOf(Format::BarcodeFormats formats);
// Whether a single read of `formats` reads twice when the first pass finds nothing:
// once for DataBar and once for the others.
bool readsInTwoPasses(Format::BarcodeFormats formats);

// `transform` maps the reader's pixel coordinates into picture coordinates: the
// rectangle is mapped with it, each corner as the centre of its pixel.
ScanResult scanResultFromReader(const ZXing::Result &readerResult, const QTransform &transform);

// Reads one symbol from an 8-bit grey picture (QImage::Format_Grayscale8) that
// `toPicture` maps into the coordinates the result is given in.
ScanResult readGreyPicture(const QImage &grey, Format::BarcodeFormats formats, const QTransform &toPicture,
                           Binarization binarization = Binarization::LocalAverage);

// Every symbol of the two-dimensional symbologies among `formats` that one search of
// the grey picture finds. Linear formats are never searched this way: ZXing 1.4's
// search for several symbols compares linear results with an assertion that aborts
// the process on many photographs.
QList<ScanResult> readMatrixSymbols(const QImage &grey, Format::BarcodeFormats formats,
                                    const QTransform &toPicture,
                                    Binarization binarization = Binarization::LocalAverage);

// The grey picture the reader would make of `view` before reading it: a copy with the
// view's lines in the view's order.
QImage readerGrey(const ZXing::ImageView &view);

// Reads one symbol from a still image, in place where the reader understands its
// pixel layout and from an 8-bit grey copy otherwise.
ZXing::Result readBarcodeFromImage(const QImage &image, Format::BarcodeFormats formats);

} // namespace Tarvik
