#pragma once

#include "barcode.h"
#include "modulegrid_p.h"
#include "symboltext_p.h"

#include <QString>
#include <QVariant>

namespace Tarvik {

// What an encoder makes of a payload: the symbol's modules with the symbology's quiet
// zone as the grid's margins, and the human-readable text a linear symbol prints under
// its bars; or no grid, the kind of refusal and its reason.
struct Encoded
{
    ModuleGrid grid;
    SymbolText text;
    Barcode::Error error = Barcode::NoError;
    QString errorString;

    bool isRefused() const { return grid.isEmpty(); }
    static Encoded refusal(Barcode::Error error, const QString &reason)
    {
        Encoded encoded;
        encoded.error = error;
        encoded.errorString = reason;
        return encoded;
    }
};

// An encoder: a function, without state, from a payload (a QString or a QByteArray,
// never empty) and the options the symbology honours to a symbol or a refusal. The
// barcode checks the options against its symbology's row before it calls one.
using EncodeFunction = Encoded (*)(const QVariant &data, const SymbolOptions &options);

} // namespace Tarvik
