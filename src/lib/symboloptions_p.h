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
};

// The options that `options` sets.
SymbolOptions::Options optionsSetIn(const SymbolOptions &options);

// Why the error-correction level is outside [minimum, maximum], or an empty string;
// `scale` names the symbology's scale in the message.
QString levelOutOfRange(int level, int minimum, int maximum, const QString &scale);

} // namespace Tarvik
