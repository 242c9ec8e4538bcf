/*
 * Reference-counted store of symbol settings; errorCorrectionLevel starts at -1 rather than 0, and
 * matrixSize starts invalid, not 0 x 0.
 */
#pragma once

#include "symboloptions.h"

#include <QSharedData>
#include <QString>

namespace Tarvik {

class SymbolOptionsPrivate : public QSharedData
{
public:
    int errorCorrectionLevel = -1;
    int version = 0;
    int layers = 0;
    QSize matrixSize;
    int columns = 0;
    SymbolOptions::SymbolForm form = SymbolOptions::AnyForm;
    bool gs1 = false;
    bool fullAscii = false;
};

} // namespace Tarvik
