#include "symbologies_p.h"

#include "aztec/aztecbarcode_p.h"
#include "codabarbarcode_p.h"
#include "code128barcode_p.h"
#include "code39barcode_p.h"
#include "code93barcode_p.h"
#include "datamatrixbarcode_p.h"
#include "eanupc_p.h"
#include "itf14barcode_p.h"
#include "microqrbarcode_p.h"
#include "pdf417barcode_p.h"
#include "qrcodebarcode_p.h"

#include <QStringList>

#include <iterator>

namespace Tarvik {

namespace {

using Option = SymbolOptions::Option;
using ZXing::BarcodeFormat;

// The quiet zones: QR Code's four modules (ISO/IEC 18004) and Micro QR Code's two,
// two for Data Matrix and PDF417 as their writers give them, none for Aztec, whose
// standard asks for none; ten at the sides of Code 39, Code 93, Code 128, Codabar and
// ITF-14, and GS1's for the EAN/UPC family (EAN-13 11 and 7, EAN-8 7 and 7, UPC-A 9
// and 9, UPC-E 9 and 7), which scanners at tills rely on.
constexpr QMargins around(int modules)
{
    return QMargins(modules, modules, modules, modules);
}
constexpr QMargins sides(int left, int right)
{
    return QMargins(left, 0, right, 0);
}

// GS1's layout of EAN-13: the first digit left of the start guard, six under each
// half, the start, centre and end guards reaching down.
constexpr TextLayout ean13Text {95, 1, {{{3, 6}, {50, 6}}}, {{{0, 3}, {45, 50}, {92, 95}}}, 0};
// EAN-8: two groups of four between the guards.
constexpr TextLayout ean8Text {67, 0, {{{3, 4}, {36, 4}}}, {{{0, 3}, {31, 36}, {64, 67}}}, 0};
// UPC-A: the number system left and the check digit right in smaller type, their bars
// reaching down with the guards, five digits under each half.
constexpr TextLayout upcAText {95, 1, {{{10, 5}, {50, 5}}}, {{{0, 10}, {45, 50}, {85, 95}}}, 1, true};
// UPC-E: the number system left and the check digit right in smaller type, six digits
// between the start guard and the six-module end guard.
constexpr TextLayout upcEText {51, 1, {{{3, 6}, {}}}, {{{0, 3}, {45, 51}, {}}}, 1, true};

// GS1 General Specifications, 5.2.3.4: at the nominal X dimension of 0.33 mm, EAN-13's,
// UPC-A's and UPC-E's bars are 22.85 mm high, EAN-8's 18.23 mm, and keep that
// proportion at other sizes. ISO/IEC 16388 (Code 39), AIM's Code 93, ISO/IEC 15417
// (Code 128), Codabar and ITF-14 (bearer bars included): 15 % of the symbol's length,
// at least 6.35 mm (a quarter inch).
constexpr PrintHeight gs1Retail {22.85 / 0.33, 0, 0};
constexpr PrintHeight gs1Ean8 {18.23 / 0.33, 0, 0};
constexpr PrintHeight linearLength {0, 0.15, 6.35};

constexpr Symbology table[] = {
    {QRCode, "qrcode", "QR Code", Barcode::TwoDimensions, &encodeQRCode, around(4), nullptr, 4, "QRCode",
     BarcodeFormat::None, "https://example.org/tarvik?ref=demo", nullptr,
     Option::ErrorCorrectionLevel | Option::Version | Option::Gs1},
    {DataMatrix, "datamatrix", "Data Matrix", Barcode::TwoDimensions, &encodeDataMatrix, around(2), nullptr,
     4, "DataMatrix", BarcodeFormat::None, "Tarvik Data Matrix 0123456789", nullptr,
     Option::Form | Option::MatrixSize | Option::Gs1},
    {Aztec, "aztec", "Aztec", Barcode::TwoDimensions, &encodeAztec, around(0), nullptr, 4, "Aztec",
     BarcodeFormat::None, "Tarvik Aztec Code, ISO/IEC 24778",
     "Latin-1 text or bytes, up to the largest symbol's capacity",
     Option::ErrorCorrectionLevel | Option::Layers | Option::Form},
    {Code39, "code39", "Code 39", Barcode::OneDimension, &encodeCode39, sides(10, 10), nullptr, 2, "Code39",
     BarcodeFormat::None, "TARVIK-39", "digits, letters, space and - . $ / + % only", Option::FullAscii,
     linearLength},
    {Code93,
     "code93",
     "Code 93",
     Barcode::OneDimension,
     &encodeCode93,
     sides(10, 10),
     nullptr,
     2,
     "Code93",
     BarcodeFormat::None,
     "Tarvik-93 full ASCII",
     "ASCII only",
     {},
     linearLength},
    {Code128, "code128", "Code 128", Barcode::OneDimension, &encodeCode128, sides(10, 10), nullptr, 2,
     "Code128", BarcodeFormat::None, "Tarvik 128: order 20240611", "ASCII only", Option::Gs1, linearLength},
    // Stacked rows are already four pixels high, so half the enlargement of other
    // two-dimensional symbols suffices.
    {PDF417, "pdf417", "PDF417", Barcode::TwoDimensions, &encodePdf417, around(2), nullptr, 2, "PDF417",
     BarcodeFormat::PDF417, "Tarvik PDF417 sample text",
     "Latin-1 text or bytes, up to the largest symbol's capacity",
     Option::ErrorCorrectionLevel | Option::Columns},
    {EAN13,
     "ean13",
     "EAN-13",
     Barcode::OneDimension,
     &encodeEan13,
     sides(11, 7),
     &ean13Text,
     2,
     "EAN13",
     BarcodeFormat::EAN13,
     "4006381333931",
     "12 digits, or 13 with a correct check digit; an EAN-2 or EAN-5 add-on after a +",
     {},
     gs1Retail},
    {EAN8,
     "ean8",
     "EAN-8",
     Barcode::OneDimension,
     &encodeEan8,
     sides(7, 7),
     &ean8Text,
     2,
     "EAN8",
     BarcodeFormat::None,
     "96385074",
     "7 digits, or 8 with a correct check digit; an EAN-2 or EAN-5 add-on after a +",
     {},
     gs1Ean8},
    {UPCA,
     "upca",
     "UPC-A",
     Barcode::OneDimension,
     &encodeUpcA,
     sides(9, 9),
     &upcAText,
     2,
     "UPCA",
     BarcodeFormat::None,
     "036000291452",
     "11 digits, or 12 with a correct check digit; an EAN-2 or EAN-5 add-on after a +",
     {},
     gs1Retail},
    {UPCE,
     "upce",
     "UPC-E",
     Barcode::OneDimension,
     &encodeUpcE,
     sides(9, 7),
     &upcEText,
     2,
     "UPCE",
     BarcodeFormat::None,
     "01234565",
     "number system 0 or 1 and 6 digits, with or without the check digit, or a UPC-A number that "
     "has a UPC-E form; an EAN-2 or EAN-5 add-on after a +",
     {},
     gs1Retail},
    {ITF14,
     "itf14",
     "ITF-14",
     Barcode::OneDimension,
     &encodeItf14,
     sides(10, 10),
     nullptr,
     2,
     "ITF",
     BarcodeFormat::None,
     "15400141288763",
     "13 digits, or 14 with a correct check digit",
     {},
     linearLength},
    {Codabar,
     "codabar",
     "Codabar",
     Barcode::OneDimension,
     &encodeCodabar,
     sides(10, 10),
     nullptr,
     2,
     "Codabar",
     BarcodeFormat::None,
     "A40156B",
     "a start character A-D, then digits and - $ : / . +, then a stop character A-D",
     {},
     linearLength},
    {MicroQRCode, "microqr", "Micro QR Code", Barcode::TwoDimensions, &encodeMicroQr, around(2), nullptr, 4,
     "MicroQRCode", BarcodeFormat::None, "TARVIK MICRO QR",
     "up to 35 digits, 21 letters or 15 bytes (M4 at level L)",
     Option::ErrorCorrectionLevel | Option::Version},
};

// BarcodeType numbers the rows: the facade and QML pass the number through, and
// Barcode::types() lists the rows in order.
constexpr bool rowsFollowTheEnum()
{
    for (std::size_t row = 0; row < std::size(table); ++row) {
        if (table[row].type != BarcodeType(row))
            return false;
    }
    return true;
}
static_assert(rowsFollowTheEnum(), "the rows of the symbology table must follow BarcodeType");

// The display names of the rows that honour `option`, in alphabetical order: "Code 128,
// Data Matrix and QR Code".
QString symbologiesWith(Option option)
{
    QStringList names;
    for (const Symbology &symbology : table) {
        if (symbology.options.testFlag(option))
            names.append(QString::fromUtf8(symbology.displayName));
    }
    names.sort();
    const QString last = names.isEmpty() ? QString() : names.takeLast();
    return names.isEmpty() ? last : QStringLiteral("%1 and %2").arg(names.join(QStringLiteral(", ")), last);
}

} // namespace

std::span<const Symbology> symbologies()
{
    return table;
}

const Symbology *findSymbology(BarcodeType type)
{
    return type >= 0 && std::size_t(type) < std::size(table) ? &table[type] : nullptr;
}

SymbolOptions::Options optionsSetIn(const SymbolOptions &options)
{
    SymbolOptions::Options set;
    set.setFlag(SymbolOptions::ErrorCorrectionLevel, options.errorCorrectionLevel() != -1);
    set.setFlag(SymbolOptions::Version, options.version() != 0);
    set.setFlag(SymbolOptions::Layers, options.layers() != 0);
    set.setFlag(SymbolOptions::Form, options.form() != SymbolOptions::AnyForm);
    set.setFlag(SymbolOptions::MatrixSize, !options.matrixSize().isEmpty());
    set.setFlag(SymbolOptions::Columns, options.columns() != 0);
    set.setFlag(SymbolOptions::Gs1, options.isGs1());
    set.setFlag(SymbolOptions::FullAscii, options.isFullAscii());
    return set;
}

QString unsupportedOption(const SymbolOptions &options, const Symbology &symbology)
{
    const SymbolOptions::Options unsupported = optionsSetIn(options) & ~symbology.options;
    const QString name = QString::fromUtf8(symbology.displayName);
    if (unsupported.testFlag(Option::ErrorCorrectionLevel))
        return QStringLiteral("%1 has no error-correction level to choose").arg(name);
    if (unsupported.testFlag(Option::Version))
        return QStringLiteral("a version applies to %1, not to %2")
            .arg(symbologiesWith(Option::Version), name);
    if (unsupported.testFlag(Option::Layers))
        return QStringLiteral("layers apply to %1, not to %2").arg(symbologiesWith(Option::Layers), name);
    if (unsupported.testFlag(Option::Form))
        return QStringLiteral("%1 has no choice of form").arg(name);
    if (unsupported.testFlag(Option::MatrixSize))
        return QStringLiteral("a matrix size applies to %1, not to %2")
            .arg(symbologiesWith(Option::MatrixSize), name);
    if (unsupported.testFlag(Option::Columns))
        return QStringLiteral("columns apply to %1, not to %2").arg(symbologiesWith(Option::Columns), name);
    if (unsupported.testFlag(Option::Gs1))
        return QStringLiteral("GS1 data is written in %1, not in %2").arg(symbologiesWith(Option::Gs1), name);
    if (unsupported.testFlag(Option::FullAscii))
        return QStringLiteral("full ASCII applies to %1, not to %2")
            .arg(symbologiesWith(Option::FullAscii), name);
    return {};
}

} // namespace Tarvik
