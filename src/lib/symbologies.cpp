#include "symbologies_p.h"

#include "aztec/aztecbarcode_p.h"
#include "codabarbarcode_p.h"
#include "code128barcode_p.h"
#include "code39barcode_p.h"
#include "code93barcode_p.h"
#include "datamatrixbarcode_p.h"
#include "ean13barcode_p.h"
#include "eanupc_p.h"
#include "functionbarcode_p.h"
#include "itf14barcode_p.h"
#include "microqrbarcode_p.h"
#include "pdf417barcode_p.h"
#include "qrcodebarcode_p.h"

#include <algorithm>

namespace Tarvik {

namespace {

template<typename Encoder> std::unique_ptr<AbstractBarcodePrivate> makeEncoder()
{
    return std::make_unique<Encoder>();
}

constexpr Symbology table[] = {
    {QRCode, "qrcode", "QR Code", Barcode::TwoDimensions, &makeEncoder<QRCodeBarcode>, "QRCode",
     "https://example.org/tarvik?ref=demo", nullptr,
     SymbolOption::ErrorCorrectionLevel | SymbolOption::Version | SymbolOption::Gs1},
    {DataMatrix, "datamatrix", "Data Matrix", Barcode::TwoDimensions, &makeEncoder<DataMatrixBarcode>,
     "DataMatrix", "Tarvik Data Matrix 0123456789", nullptr,
     SymbolOption::Form | SymbolOption::MatrixSize | SymbolOption::Gs1},
    {Aztec, "aztec", "Aztec", Barcode::TwoDimensions, &makeEncoder<AztecBarcode>, "Aztec",
     "Tarvik Aztec Code, ISO/IEC 24778", "Latin-1 text or bytes, up to the largest symbol's capacity",
     SymbolOption::ErrorCorrectionLevel | SymbolOption::Layers | SymbolOption::Form},
    {Code39, "code39", "Code 39", Barcode::OneDimension, &makeEncoder<Code39Barcode>, "Code39", "TARVIK-39",
     "digits, letters, space and - . $ / + % only", SymbolOption::FullAscii},
    {Code93,
     "code93",
     "Code 93",
     Barcode::OneDimension,
     &makeEncoder<Code93Barcode>,
     "Code93",
     "Tarvik-93 full ASCII",
     "ASCII only",
     {}},
    {Code128, "code128", "Code 128", Barcode::OneDimension, &makeEncoder<Code128Barcode>, "Code128",
     "Tarvik 128: order 20240611", "ASCII only", SymbolOption::Gs1},
    {PDF417, "pdf417", "PDF417", Barcode::TwoDimensions, &makeEncoder<Pdf417Barcode>, "PDF417",
     "Tarvik PDF417 sample text", "Latin-1 text or bytes, up to the largest symbol's capacity",
     SymbolOption::ErrorCorrectionLevel | SymbolOption::Columns},
    {EAN13,
     "ean13",
     "EAN-13",
     Barcode::OneDimension,
     &makeEncoder<Ean13Barcode>,
     "EAN13",
     "4006381333931",
     "12 digits, or 13 with a correct check digit",
     {}},
    {EAN8,
     "ean8",
     "EAN-8",
     Barcode::OneDimension,
     &makeEncoder<FunctionBarcode<&encodeEan8, Barcode::OneDimension>>,
     "EAN8",
     "96385074",
     "7 digits, or 8 with a correct check digit; an EAN-2 or EAN-5 add-on after a +",
     {}},
    {UPCA,
     "upca",
     "UPC-A",
     Barcode::OneDimension,
     &makeEncoder<FunctionBarcode<&encodeUpcA, Barcode::OneDimension>>,
     "UPCA",
     "036000291452",
     "11 digits, or 12 with a correct check digit; an EAN-2 or EAN-5 add-on after a +",
     {}},
    {UPCE,
     "upce",
     "UPC-E",
     Barcode::OneDimension,
     &makeEncoder<FunctionBarcode<&encodeUpcE, Barcode::OneDimension>>,
     "UPCE",
     "01234565",
     "number system 0 or 1 and 6 digits, with or without the check digit, or a UPC-A number with a "
     "UPC-E form; an EAN-2 or EAN-5 add-on after a +",
     {}},
    {ITF14,
     "itf14",
     "ITF-14",
     Barcode::OneDimension,
     &makeEncoder<FunctionBarcode<&encodeItf14, Barcode::OneDimension>>,
     "ITF",
     "15400141288763",
     "13 digits, or 14 with a correct check digit",
     {}},
    {Codabar,
     "codabar",
     "Codabar",
     Barcode::OneDimension,
     &makeEncoder<FunctionBarcode<&encodeCodabar, Barcode::OneDimension>>,
     "Codabar",
     "A40156B",
     "a start character A-D, digits and - $ : / . +, a stop character A-D",
     {}},
    {MicroQRCode, "microqr", "Micro QR Code", Barcode::TwoDimensions,
     &makeEncoder<FunctionBarcode<&encodeMicroQr, Barcode::TwoDimensions>>, "MicroQRCode", "TARVIK M4",
     "up to 35 digits, 21 letters or 15 bytes (M4 at level L)",
     SymbolOption::ErrorCorrectionLevel | SymbolOption::Version},
};

} // namespace

std::span<const Symbology> symbologies()
{
    return table;
}

const Symbology *findSymbology(BarcodeType type)
{
    const auto row = std::find_if(std::begin(table), std::end(table),
                                  [type](const Symbology &symbology) { return symbology.type == type; });
    return row == std::end(table) ? nullptr : row;
}

} // namespace Tarvik
