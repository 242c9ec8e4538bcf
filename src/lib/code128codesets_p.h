#pragma once

#include "code128barcode_p.h"

#include <QByteArrayView>

#include <optional>
#include <vector>

namespace Tarvik {

// The code sets of a Code 128 symbol with the fewest symbols, found by dynamic
// programming over the payload, for the payloads where the look-ahead rules of
// Code128Barcode::selectCodeSet write more: an odd digit run at the end of the data
// after other characters keeps its last digit for code set B or A and pays for the
// switch there, where writing its first digit before the switch to C needs none
// ("9999999a999999999": 15 symbols against 14). Everywhere else the rules stay.
class Code128CodeSetPlan
{
public:
    using CodeSet = Code128Barcode::CodeSet;
    using Selection = Code128Barcode::Selection;

    // The plan when it writes fewer symbols (start, operations, data and check) than
    // `ruleSymbols`. In GS1 data (`gs1`) every group separator is FNC1, in any code
    // set. The payload holds no byte from 128 up.
    static std::optional<Code128CodeSetPlan> shorterThan(QByteArrayView payload, bool gs1,
                                                         qsizetype ruleSymbols);

    // The start symbol and its code set.
    Selection start() const { return m_start; }
    // What selectCodeSet would answer at a position where a character is written.
    Selection at(qsizetype position) const { return m_selections[position]; }

private:
    Selection m_start {};
    std::vector<Selection> m_selections;
};

} // namespace Tarvik
