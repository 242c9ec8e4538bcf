#pragma once

#include "abstractbarcode_p.h"
#include "bitvector_p.h"

#include <optional>

namespace Tarvik {

// What the painter needs of one Aztec symbol.
struct AztecSymbol
{
    bool compact = true;
    int layers = 0;
    int dataWords = 0;
    BitVector layerStream; // exactly the layers' capacity: zero padding, data words, check words
    BitVector modeMessage; // 28 bits (compact) or 40 bits (full), check words included
};

class AztecBarcode : public AbstractBarcodePrivate
{
public:
    AztecBarcode();
    QImage paintImage() override;

    // The high-level bit stream of the payload in the Aztec code sets (ISO/IEC 24778,
    // 7.3), before stuffing; empty for an empty payload.
    static BitVector encode(const QByteArray &payload);

    // Splits the stream into words of `wordSize` bits, none of them all zeros or all
    // ones, padding the last word with 1-bits.
    static BitVector stuffBits(const BitVector &stream, int wordSize);

    // Chooses the smallest form and layer count whose capacity holds the stream with
    // the fixed share of check words, and builds its layer stream and mode message.
    // Nothing when even the largest symbol is too small.
    static std::optional<AztecSymbol> buildSymbol(const BitVector &stream);
};

} // namespace Tarvik
