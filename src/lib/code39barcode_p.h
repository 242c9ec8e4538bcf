#pragma once

#include "encoder_p.h"

#include <QList>
#include <QStringView>

namespace Tarvik {

// Code 39 (ISO/IEC 16388): digits, capital letters, space and - . $ / + %; small
// letters are written as capitals.
Encoded encodeCode39(const QVariant &data, const SymbolOptions &options);

// The first nine characters of a pattern of '0' and '1' as booleans, true for '1'.
QList<bool> sequenceFromPattern(QStringView pattern);

} // namespace Tarvik
