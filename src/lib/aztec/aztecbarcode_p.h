#pragma once

#include "bitvector_p.h"
#include "encoder_p.h"
#include "symboloptions.h"

#include <optional>

namespace Tarvik {

// What the painter needs of one Aztec symbol. The layers hold exactly their capacity
// in bits: `padding` zero bits, the data words, the check words. The painter reads
// the three parts in turn rather than a copy of them in one stream.
struct AztecSymbol
{
    bool compact = true;
    int layers = 0;
    int dataWords = 0;
    int padding = 0; // capacity mod word size
    BitVector data; // the stuffed stream, `dataWords` whole words
    BitVector check; // Reed-Solomon check words of `data`
    BitVector modeMessage; // 28 bits (compact) or 40 bits (full), check words included
};

// How to choose the symbol's form and size.
struct AztecSizing
{
    // The least share of codewords for error correction, in percent; 0 keeps the
    // encoder's own rule, that the stream before stuffing fill at most 77 % of the
    // layers' bits.
    int checkPercent = 0;
    SymbolOptions::SymbolForm form = SymbolOptions::AnyForm; // AnyForm, CompactForm or FullRangeForm
    int layers = 0; // 0: the fewest that hold the stream
};

// Aztec Code (ISO/IEC 24778), Latin-1 text or bytes.
Encoded encodeAztec(const QVariant &data, const SymbolOptions &options);

// The steps of the Aztec encoder, each open to tests.
struct AztecBarcode
{
    // The high-level bit stream of the payload in the Aztec code sets (ISO/IEC 24778,
    // 7.3), before stuffing; empty for an empty payload.
    static BitVector encode(const QByteArray &payload);

    // Splits the stream into words of `wordSize` bits, none of them all zeros or all
    // ones, padding the last word with 1-bits.
    static BitVector stuffBits(const BitVector &stream, int wordSize);

    // Chooses the smallest form and layer count allowed by `sizing` whose capacity
    // holds the stream with its share of check words, and builds its layer stream
    // and mode message. Nothing, and why in `reason` when given, when no allowed
    // symbol is large enough or `sizing` is out of range.
    static std::optional<AztecSymbol> buildSymbol(const BitVector &stream, const AztecSizing &sizing = {},
                                                  QString *reason = nullptr);
};

} // namespace Tarvik
