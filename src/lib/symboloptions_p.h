#pragma once

#include "symboloptions.h"

#include <QFlags>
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

// The options an encoder reads; any other that is set makes it refuse the payload.
enum class SymbolOption {
    ErrorCorrectionLevel = 0x1,
    Version = 0x2,
    Layers = 0x4,
    Form = 0x8,
    MatrixSize = 0x10,
    Columns = 0x20,
    Gs1 = 0x40,
    FullAscii = 0x80,
};
Q_DECLARE_FLAGS(SymbolOptionSet, SymbolOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(SymbolOptionSet)

// The options that `options` sets.
SymbolOptionSet setOptions(const SymbolOptions &options);

// Why `options` cannot be honoured by `symbology` (its display name), which reads
// only `supported`: the first option set outside them, or an empty string.
QString unsupportedOption(const SymbolOptions &options, SymbolOptionSet supported,
                          QLatin1StringView symbology);

// Why the error-correction level is outside [minimum, maximum], or an empty string;
// `scale` names the symbology's scale in the message.
QString levelOutOfRange(int level, int minimum, int maximum, const QString &scale);

} // namespace Tarvik
