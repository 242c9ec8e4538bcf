#pragma once

#include "barcode.h"
#include "encoder_p.h"
#include "symboltext_p.h"

#include <ZXing/BarcodeFormat.h>

#include <QMargins>

#include <span>

namespace Tarvik {

// The height of the bars on paper that a symbology's standard asks for: a fixed number of
// modules, or a share of the symbol's length (its modules without the quiet zones) but at
// least so many millimetres. None for two-dimensional symbols.
struct PrintHeight
{
    qreal modules = 0;
    qreal lengthShare = 0;
    qreal minimumMillimetres = 0;
};

// One row per symbology that Barcode::create() builds: the only place that knows a
// symbology. The facade, the command line, the QML module, the demo and the tests read
// this table, so that another symbology is one row here and its encoder.
struct Symbology
{
    BarcodeType type;
    const char *name; // on the command line: "qrcode"
    const char *displayName; // in messages and lists: "QR Code"
    Barcode::Dimensions dimensions;
    EncodeFunction encode;
    QMargins quietZone; // in modules, as the symbology's standard asks for it
    const TextLayout *textLayout; // the human-readable text's layout; null: centred
    // The pixels per module of the preferred size below a device pixel ratio of 2, half
    // as many from 2 on; the width's alone for linear symbols, which are at least 50
    // pixels high.
    int screenScale;
    const char *readerFormat; // the ZXing reader's name of the symbology, for round trips
    ZXing::BarcodeFormat writerFormat; // where the ZXing writer encodes it; None otherwise
    const char *example; // a payload it encodes, for the demo
    const char *contentRule; // what a payload must keep to where that is more than its length, or null
    SymbolOptions::Options options; // the symbol options it honours; any other set refuses the payload
    PrintHeight printHeight = {}; // the bars' height on paper
};

// Every row, in the order of BarcodeType.
std::span<const Symbology> symbologies();

// The row of `type`, or null.
const Symbology *findSymbology(BarcodeType type);

// The options that `options` sets.
SymbolOptions::Options optionsSetIn(const SymbolOptions &options);

// Why `options` cannot be honoured by `symbology`: the first option set that its row
// does not list, or an empty string.
QString unsupportedOption(const SymbolOptions &options, const Symbology &symbology);

} // namespace Tarvik
