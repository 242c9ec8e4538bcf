#pragma once

#include "encoder_p.h"

#include <QByteArrayView>
#include <QList>

#include <limits>

namespace Tarvik {

// Full-ASCII Code 93 (AIM USS Code 93) with both check characters.
Encoded encodeCode93(const QVariant &data, const SymbolOptions &options);

// The steps of the Code 93 encoder, each open to tests.
struct Code93Barcode
{
    // Each byte takes at most two symbols of 9 modules; a longer payload would not fit
    // the image width into an int.
    static constexpr qsizetype maximumPayload = (std::numeric_limits<int>::max() - 100) / 18;

    // The nine modules of a symbol ID (0 to 46 characters and shifts, 47 start/stop),
    // true for a bar; empty, with a warning, for any other ID.
    static QList<bool> sequenceForID(int id);

    // The symbol IDs of the payload followed by the check characters C and K. Empty
    // when the payload is empty, holds a byte from 128 up (full ASCII writes only the
    // bytes below), or is longer than maximumPayload.
    static QList<int> symbolIDs(QByteArrayView payload);
};

} // namespace Tarvik
