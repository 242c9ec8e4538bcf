#pragma once

#include "symbolreader.h"

#include <Tarvik/Barcode>

#include <QString>

namespace TestSupport {

// A symbol of each symbology for the print and vector-output tests, with the format
// the reader reports it as.
struct PrintSample
{
    Tarvik::BarcodeType type;
    const char *name;
    ZXing::BarcodeFormat format;
    const char *payload;
};

inline constexpr PrintSample printSamples[] = {
    {Tarvik::QRCode, "qrcode", ZXing::BarcodeFormat::QRCode, "https://example.org/print"},
    {Tarvik::DataMatrix, "datamatrix", ZXing::BarcodeFormat::DataMatrix, "Data Matrix 0042"},
    {Tarvik::Aztec, "aztec", ZXing::BarcodeFormat::Aztec, "Aztec on paper"},
    {Tarvik::PDF417, "pdf417", ZXing::BarcodeFormat::PDF417, "PDF417 on paper"},
    {Tarvik::Code39, "code39", ZXing::BarcodeFormat::Code39, "CODE-39"},
    {Tarvik::Code93, "code93", ZXing::BarcodeFormat::Code93, "Code 93"},
    {Tarvik::Code128, "code128", ZXing::BarcodeFormat::Code128, "Code 128 label"},
    {Tarvik::EAN13, "ean13", ZXing::BarcodeFormat::EAN13, "4006381333931"},
    {Tarvik::EAN8, "ean8", ZXing::BarcodeFormat::EAN8, "96385074"},
    {Tarvik::UPCA, "upca", ZXing::BarcodeFormat::UPCA, "036000291452"},
    {Tarvik::UPCE, "upce", ZXing::BarcodeFormat::UPCE, "01234565"},
    {Tarvik::ITF14, "itf14", ZXing::BarcodeFormat::ITF, "15400141288763"},
    {Tarvik::MicroQRCode, "microqr", ZXing::BarcodeFormat::MicroQRCode, "Micro 42"},
};

// The text the reader gives for the sample's symbol: its payload, or for UPC-A and
// UPC-E what the reader's version makes of their digits.
inline QString readerTextOf(const PrintSample &sample)
{
    const QString payload = QString::fromLatin1(sample.payload);
    const bool upc = sample.type == Tarvik::UPCA || sample.type == Tarvik::UPCE;
    return upc ? upcReaderText(payload) : payload;
}

} // namespace TestSupport
