#pragma once

#if __has_include(<ZXing/Version.h>)
#include <ZXing/Version.h>
#else
#include <ZXing/ZXVersion.h>
#endif
#include <ZXing/BarcodeFormat.h>
#include <ZXing/ReadBarcode.h>

#include <QByteArray>
#include <QImage>
#include <QString>

namespace TestSupport {

// The reader's result, named Barcode since ZXing-C++ 2.3.
#if ZXING_VERSION_MAJOR > 2 || (ZXING_VERSION_MAJOR == 2 && ZXING_VERSION_MINOR >= 3)
using ReaderResult = ZXing::Barcode;
#else
using ReaderResult = ZXing::Result;
#endif

// Decodes a symbol rendered at one pixel per module with the ZXing reader, after
// enlarging it (linear symbols also in height) and surrounding it with a light
// margin, as a printed symbol would be.
ReaderResult readSymbol(const QImage &symbol, ZXing::BarcodeFormat format);

// As readSymbol() of an EAN/UPC symbol that must carry an EAN-2 or EAN-5 add-on;
// the result's text is the number, a space and the add-on.
ReaderResult readSymbolWithAddOn(const QImage &symbol, ZXing::BarcodeFormat format);

// Decodes an image as it is, converted to 8-bit grey; None reads every format.
ReaderResult readImage(const QImage &image, ZXing::BarcodeFormat format);
// As readImage() of every format, in the two passes that ZXing 1.4 needs not to abort
// on photographs of DataBar: every other format first, then DataBar alone, taking the
// first line it finds.
ReaderResult readImageWithDataBarApart(const QImage &image);

QByteArray resultBytes(const ReaderResult &result);
QString resultText(const ReaderResult &result);

} // namespace TestSupport
