#pragma once

#include <ZXing/BarcodeFormat.h>
#include <ZXing/Result.h>

#include <QByteArray>
#include <QImage>
#include <QString>

namespace TestSupport {

// Decodes a symbol rendered at one pixel per module with the ZXing reader, after
// enlarging it (linear symbols also in height) and surrounding it with a light
// margin, as a printed symbol would be.
ZXing::Result readSymbol(const QImage &symbol, ZXing::BarcodeFormat format);

// Decodes an image as it is, converted to 8-bit grey.
ZXing::Result readImage(const QImage &image, ZXing::BarcodeFormat format);

QByteArray resultBytes(const ZXing::Result &result);
QString resultText(const ZXing::Result &result);

} // namespace TestSupport
