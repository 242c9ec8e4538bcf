#pragma once

#include "bitvector_p.h"
#include "encoder_p.h"

#include <QByteArrayView>
#include <QList>

#include <limits>
#include <vector>

namespace Tarvik {

// Code 128 (ISO/IEC 15417) over the code sets A, B and C, without the function
// characters FNC2 to FNC4; FNC1 only for GS1-128, whose text under the bars is shown
// as GS1 labels print it, every identifier in parentheses.
Encoded encodeCode128(const QVariant &data, const SymbolOptions &options);

// The steps of the Code 128 encoder, each open to tests.
struct Code128Barcode
{
    enum class CodeSet { Start, A, B, C }; // Start: before the start symbol is chosen

    enum Operation {
        NoOperation = -1,
        Shift = 98,
        Fnc1 = 102,
        CodeC = 99,
        CodeB = 100,
        CodeA = 101,
        StartA = 103,
        StartB = 104,
        StartC = 105,
    };

    // The symbol to write before the character at a position, and the code set that
    // character is written in.
    struct Selection
    {
        Operation operation;
        CodeSet codeSet;
    };

    // Each byte takes at most two symbols of 11 modules; a longer payload would not fit
    // a symbol's module count and image width into an int.
    static constexpr qsizetype maximumPayload = (std::numeric_limits<int>::max() - 100) / 22;

    // The runs that the code-set choice looks ahead over, measured from every position
    // of a payload in one backward pass: counting them afresh for every symbol made a
    // long digit run take time quadratic in its length.
    class LookAhead
    {
    public:
        // `payload` must outlive the look-ahead and hold at most maximumPayload bytes.
        explicit LookAhead(QByteArrayView payload);

        QByteArrayView payload() const { return m_payload; }
        // The number of consecutive ASCII digits from `position` on.
        qsizetype digits(qsizetype position) const { return m_runs[position].digits; }
        // The number of consecutive bytes that code set A (0 to 95) and code set B (32
        // and above) hold from `position` on; 0 at the end of the payload.
        qsizetype setA(qsizetype position) const { return m_runs[position].setA; }
        qsizetype setB(qsizetype position) const { return m_runs[position].setB; }

    private:
        struct Runs
        {
            quint32 digits = 0;
            quint32 setA = 0;
            quint32 setB = 0;
        };
        QByteArrayView m_payload;
        std::vector<Runs> m_runs; // one per position and one for the end
    };

    // `position` must lie within the look-ahead's payload.
    static Selection selectCodeSet(const LookAhead &lookAhead, qsizetype position, CodeSet current);

    // One bit per module, 1 for a bar, quiet zones excluded. Empty when the payload is
    // empty, holds a byte from 128 up (the code sets here hold only the bytes below), or
    // is longer than maximumPayload.
    // With `gs1`, the payload is GS1 data (GS1-128): FNC1 follows the start symbol and
    // takes the place of each group separator.
    static BitVector encode(QByteArrayView payload, bool gs1 = false);

    // The values of the symbols that encode() writes before the stop pattern: start,
    // operations and data, check symbol.
    static QList<int> symbolValues(QByteArrayView payload, bool gs1 = false);
};

} // namespace Tarvik
