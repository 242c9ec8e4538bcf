#pragma once

#include "code128barcode_p.h"

#include <QByteArrayView>

#include <optional>
#include <vector>

namespace Tarvik {

// The code sets of a Code 128 symbol with the fewest symbols, found by dynamic
// programming over the payload, for the payloads where the look-ahead rules of
// Code128Barcode::selectCodeSet write more. Over random payloads of digits, letters
// and control characters those are digit runs the rules leave a symbol too long:
// - an odd run of five digits or more that ends the data after other characters: the
//   rules keep its last digit for code set A or B and switch back for it, where its
//   first digit written before the switch to C needs no switch back
//   ("9999999a999999999": 15 symbols against 14);
// - a run of four or five digits inside the data after which the code set changes
//   between A and B anyway: through C, the switch out of C is the one that was due.
// Everywhere else the rules' symbols stay.
//
// Without control characters code set A holds nothing that B lacks, and a digit run
// inside the data saves no symbol in C that the switch back does not cost; so there
// only the trailing odd run leaves the rules behind, and the search, which costs more
// than the rules themselves, runs only where the rules might lose.
class Code128CodeSetPlan
{
public:
    using CodeSet = Code128Barcode::CodeSet;
    using Selection = Code128Barcode::Selection;

    // Whether the rules might write more symbols than the fewest for the look-ahead's
    // payload: GS1 data (`gs1`), payloads with control characters, and payloads
    // ending in an odd run of five digits or more after other characters.
    static bool mayWriteFewer(const Code128Barcode::LookAhead &lookAhead, bool gs1)
    {
        const QByteArrayView payload = lookAhead.payload();
        if (gs1 || lookAhead.setB(0) < payload.size())
            return true;
        qsizetype runStart = payload.size();
        while (runStart > 0 && payload[runStart - 1] >= '0' && payload[runStart - 1] <= '9')
            --runStart;
        const qsizetype trailingDigits = payload.size() - runStart;
        return runStart > 0 && trailingDigits >= 5 && trailingDigits % 2 == 1;
    }

    // The plan when it writes fewer symbols (start, operations, data and check) than
    // the rules for the look-ahead's payload, which holds no byte from 128 up. In GS1
    // data (`gs1`) every group separator is FNC1, in any code set.
    static std::optional<Code128CodeSetPlan> fewerThanRules(const Code128Barcode::LookAhead &lookAhead,
                                                            bool gs1);

    // The start symbol and its code set.
    Selection start() const { return m_start; }
    // What selectCodeSet would answer at a position where a character is written.
    Selection at(qsizetype position) const { return m_selections[position]; }

private:
    Selection m_start {};
    std::vector<Selection> m_selections;
};

} // namespace Tarvik
