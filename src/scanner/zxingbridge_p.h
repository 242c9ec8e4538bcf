#pragma once

// The scanner's only meeting point with the ZXing reader: every scan, of a still
// image or of a video frame, builds its options, reads and converts its answer here.
// ZXing-C++ 1.4 to 3.x are read; what differs between them stays in this file pair.

#include "format.h"
#include "readrequest_p.h"
#include "scanresult.h"

#if __has_include(<ZXing/Version.h>)
#include <ZXing/Version.h>
#else
#include <ZXing/ZXVersion.h>
#endif
#include <ZXing/ReadBarcode.h>

#include <QImage>
#include <QList>
#include <QPoint>
#include <QString>
#include <QTransform>
#include <QVariant>

#include <array>
#include <optional>

// 2.3 renamed the reader's options and results and its 32-bit pixel layouts, keeping
// the old names as deprecated ones until 3.0; and of the 2.x readers, 2.3 is the one
// whose abilities the workarounds below were measured against, so they stay for older
// ones.
#define TARVIK_ZXING_AT_LEAST_2_3                                                                            \
    (ZXING_VERSION_MAJOR > 2 || (ZXING_VERSION_MAJOR == 2 && ZXING_VERSION_MINOR >= 3))

namespace Tarvik {

#if TARVIK_ZXING_AT_LEAST_2_3
using ReaderOptions = ZXing::ReaderOptions;
using ReaderResult = ZXing::Barcode;
#else
using ReaderOptions = ZXing::DecodeHints;
using ReaderResult = ZXing::Result;
#endif

// The reader's 32-bit pixel layouts, named by the order of their bytes in memory; X is
// the byte it skips.
namespace ReaderPixelLayout {
#if TARVIK_ZXING_AT_LEAST_2_3
inline constexpr ZXing::ImageFormat XRGB = ZXing::ImageFormat::ARGB;
inline constexpr ZXing::ImageFormat BGRX = ZXing::ImageFormat::BGRA;
inline constexpr ZXing::ImageFormat XBGR = ZXing::ImageFormat::ABGR;
inline constexpr ZXing::ImageFormat RGBX = ZXing::ImageFormat::RGBA;
#else
inline constexpr ZXing::ImageFormat XRGB = ZXing::ImageFormat::XRGB;
inline constexpr ZXing::ImageFormat BGRX = ZXing::ImageFormat::BGRX;
inline constexpr ZXing::ImageFormat XBGR = ZXing::ImageFormat::XBGR;
inline constexpr ZXing::ImageFormat RGBX = ZXing::ImageFormat::RGBX;
#endif
} // namespace ReaderPixelLayout

ZXing::BarcodeFormats readerFormatsFor(Format::BarcodeFormats formats);
Format::BarcodeFormat formatFromReader(ZXing::BarcodeFormat readerFormat);
// The keys of the symbols that a read of `readerFormats` may report.
Format::BarcodeFormats formatsFromReader(const ZXing::BarcodeFormats &readerFormats);

// The reader's default options with what `request` asks: its formats (NoFormat: every
// format the reader supports) and its binarization. Empty when the formats name no
// symbology the reader knows, since the reader would take an empty set to mean every
// format.
std::optional<ReaderOptions> readerOptionsFor(const ReadRequest &request);

// Reads one symbol from `view`; an invalid result when nothing was found or when the
// request's formats name no symbology the reader knows.
ReaderResult readBarcode(const ZXing::ImageView &view, const ReadRequest &request);

// The linear and the two-dimensional symbologies among `formats` (NoFormat: all).
Format::BarcodeFormats linearFormats(Format::BarcodeFormats formats);
Format::BarcodeFormats matrixFormats(Format::BarcodeFormats formats);
Format::BarcodeFormats dataBarFormatsOf(Format::BarcodeFormats formats);
// Whether a single read of `formats` reads twice when the first pass finds nothing:
// once for DataBar and once for the others (see readBarcode).
bool readsInTwoPasses(Format::BarcodeFormats formats);
// The groups of linear symbologies among `formats` that a search for several symbols
// reads in turn, each only when those before found nothing: as the single read does,
// DataBar apart and last where it reads in two passes, otherwise all at once.
QList<Format::BarcodeFormats> linearPasses(Format::BarcodeFormats formats);

// What a ScanResult takes from a reader's result: the content, a QString for text and
// for GS1 data of printable ASCII, a QByteArray of the reader's exact bytes for every
// other content type (null when nothing was read) beside the reader's text of them; the corners in the
// reader's pixel coordinates and order (top left, top right, bottom right, bottom left of the symbol
// upright); the format; the symbology identifier (such as "]Q1") and, for GS1 data, its parenthesised form.
struct ReaderSymbol
{
    QVariant content;
    std::array<QPoint, 4> corners;
    Format::BarcodeFormat format = Format::NoFormat;
    QString identifier;
    QString gs1ElementString;
    QString decodedText; // the reader's text of binary content
};

// With 1.4, the request's Code 39 rule is applied here.
ReaderSymbol readerSymbol(const ReaderResult &readerResult, const ReadRequest &request = ReadRequest());

// `transform` maps the reader's pixel coordinates into picture coordinates: the
// rectangle is mapped with it, each corner as the centre of its pixel.
ScanResult scanResultFromReader(const ReaderSymbol &symbol, const QTransform &transform);
ScanResult scanResultFromReader(const ReaderResult &readerResult, const QTransform &transform,
                                const ReadRequest &request = ReadRequest());

// Reads one symbol from an 8-bit grey picture (QImage::Format_Grayscale8) that
// `toPicture` maps into the coordinates the result is given in.
ScanResult readGreyPicture(const QImage &grey, const ReadRequest &request, const QTransform &toPicture);

// Every symbol of the two-dimensional symbologies among the request's formats that one
// search of the grey picture finds. Linear formats are never searched this way: ZXing
// 1.4's search for several symbols compares linear results with an assertion that
// aborts the process on many photographs.
QList<ScanResult> readMatrixSymbols(const QImage &grey, const ReadRequest &request,
                                    const QTransform &toPicture);

// The grey picture the reader would make of `view` before reading it: a copy with the
// view's lines in the view's order.
QImage readerGrey(const ZXing::ImageView &view);

} // namespace Tarvik
