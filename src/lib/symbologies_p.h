#pragma once

#include "barcode.h"
#include "symboloptions_p.h"

#include <memory>
#include <span>

namespace Tarvik {

class AbstractBarcodePrivate;

// One row per symbology that Barcode::create() builds. The factory, the command
// line, the demo and the tests read this table, so that another symbology is one row
// here and its encoder.
struct Symbology
{
    BarcodeType type;
    const char *name; // on the command line: "qrcode"
    const char *displayName; // in messages and lists: "QR Code"
    Barcode::Dimensions dimensions;
    std::unique_ptr<AbstractBarcodePrivate> (*makeEncoder)();
    const char *readerFormat; // the ZXing reader's name of the symbology, for round trips
    const char *example; // a payload it encodes, for the demo
    const char *contentRule; // what a payload must keep to where that is more than its length, or null
    SymbolOptionSet options; // the symbol options it honours; any other set refuses the payload
};

// Every row, in the order of BarcodeType.
std::span<const Symbology> symbologies();

// The row of `type`, or null.
const Symbology *findSymbology(BarcodeType type);

} // namespace Tarvik
