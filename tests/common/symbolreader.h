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
// The reader's options, named ReaderOptions since ZXing-C++ 2.3.
#if ZXING_VERSION_MAJOR > 2 || (ZXING_VERSION_MAJOR == 2 && ZXING_VERSION_MINOR >= 3)
using ReaderOptions = ZXing::ReaderOptions;
#else
using ReaderOptions = ZXing::DecodeHints;
#endif

// Decodes a symbol rendered at one pixel per module with the ZXing reader, after
// enlarging it (linear symbols also in height) and surrounding it with a light
// margin, as a printed symbol would be.
ReaderResult readSymbol(const QImage &symbol, ZXing::BarcodeFormat format);

// As readSymbol(), with the reader's options: an EAN/UPC add-on, Code 39 full ASCII.
ReaderResult readSymbol(const QImage &symbol, ZXing::BarcodeFormat format, const ReaderOptions &options);

// Decodes an image as it is, converted to 8-bit grey; None reads every format.
ReaderResult readImage(const QImage &image, ZXing::BarcodeFormat format);
// As readImage() of every format, in the two passes that ZXing 1.4 needs not to abort
// on photographs of DataBar: every other format first, then DataBar alone, taking the
// first line it finds.
ReaderResult readImageWithDataBarApart(const QImage &image);

// The text the reader gives for a UPC-A or UPC-E symbol of `digits`, check digit
// included: the digits themselves up to 2.x, from 3.0 the GTIN-13 they stand for (a
// UPC-E number expanded to its UPC-A number).
QString upcReaderText(const QString &digits);
// The text the reader gives for a retail symbol of `number` with an add-on: a space
// between them up to 2.x, none from 3.0.
QString addOnReaderText(const QString &number, const QString &addOn);

QByteArray resultBytes(const ReaderResult &result);
QString resultText(const ReaderResult &result);

} // namespace TestSupport
