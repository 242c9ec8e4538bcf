#pragma once

#include "bitvector_p.h"

#include <QtGlobal>

#include <memory>
#include <vector>

namespace Tarvik {

// Reed-Solomon check words over GF(2^m), the fields of ISO/IEC 24778: the generator's
// roots are alpha^1 ... alpha^n, alpha being the element 2.
class ReedSolomon
{
public:
    // Elements and logarithms of the largest field, GF(4096), fit 16 bits.
    using Element = quint16;

    // The tables of one field, built once per primitive polynomial and shared.
    struct Field
    {
        std::vector<Element> log;
        // alpha^j for j = 0 ... 2(2^m - 1) - 1, twice the period so that the sum of two
        // logarithms indexes it without reduction, and then zeros (see zeroLog).
        std::vector<Element> exp;
        int order; // 2^m - 1, the multiplicative order of alpha
    };

    // `polynomial` is the field's primitive polynomial (0x13, 0x43, 0x12D, 0x409 or
    // 0x1069 for Aztec); `checkWordCount` is n, at least 1.
    ReedSolomon(int polynomial, int checkWordCount);
    ~ReedSolomon();

    ReedSolomon(const ReedSolomon &) = delete;
    ReedSolomon &operator=(const ReedSolomon &) = delete;

    // The n check words for the whole m-bit words of `data` (the first word being
    // the highest coefficient), highest power first, m bits each.
    BitVector encode(const BitVector &data) const;

    int wordSize() const { return m_wordSize; }

private:
    const Field *m_field;
    // Logarithms of the generator's coefficients, of x^k at index k + 3 (monic), after
    // three stand-ins for zero, shared by every coder of the same field and check word
    // count.
    std::shared_ptr<const std::vector<Element>> m_generatorLog;
    int m_checkWords;
    int m_wordSize;
};

} // namespace Tarvik
