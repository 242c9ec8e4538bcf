#include "reedsolomon_p.h"

#include <bit>

namespace Tarvik {

namespace {

// A stand-in logarithm for the element 0: it and any sum with it index the zeros at
// the end of the exp table, so products need no test for a zero factor.
int zeroLog(int order)
{
    return 2 * order;
}

} // namespace

ReedSolomon::ReedSolomon(int polynomial, int checkWordCount)
    : m_checkWords(checkWordCount)
    , m_wordSize(std::bit_width(unsigned(polynomial)) - 1)
    , m_order((1 << m_wordSize) - 1)
{
    m_log.assign(m_order + 1, 0);
    m_exp.assign(2 * zeroLog(m_order) + 1, 0);
    int x = 1;
    for (int j = 0; j < m_order; ++j) {
        m_exp[j] = m_exp[j + m_order] = Element(x);
        m_log[x] = Element(j);
        x <<= 1;
        if (x > m_order)
            x ^= polynomial;
    }
    m_log[0] = Element(zeroLog(m_order));

    // g(x) = (x - alpha^1)(x - alpha^2)...(x - alpha^n), multiplied out in place;
    // multiplying by alpha^i adds i to the logarithm.
    m_generator.assign(m_checkWords + 1, 0);
    Element *g = m_generator.data();
    const Element *exp = m_exp.data();
    const Element *log = m_log.data();
    g[0] = 1;
    for (int i = 1; i <= m_checkWords; ++i) {
        const int rootLog = i % m_order;
        g[i] = 1;
        for (int k = i - 1; k >= 1; --k)
            g[k] = exp[log[g[k]] + rootLog] ^ g[k - 1];
        g[0] = exp[log[g[0]] + rootLog];
    }
}

ReedSolomon::~ReedSolomon() = default;

BitVector ReedSolomon::encode(const BitVector &data) const
{
    const int n = m_checkWords;
    const Element *exp = m_exp.data();
    const Element *log = m_log.data();
    std::vector<Element> generatorLog(n);
    for (int k = 0; k < n; ++k)
        generatorLog[k] = log[m_generator[k]];
    const Element *gl = generatorLog.data();

    // The remainder register, r[k] the coefficient of x^k. Two data words go in per
    // pass: with f1 and f2 their feedback words, r[k] becomes
    // r[k - 2] + f1 g[k - 1] + f2 g[k], which reads and writes the register once.
    std::vector<Element> remainder(n + 2, 0);
    Element *r = remainder.data() + 2; // r[-1] and r[-2] stay zero
    const int words = data.size() / m_wordSize;
    int i = 0;
    for (; i + 1 < words; i += 2) {
        const int first = int(data.valueAtMSB(i * m_wordSize, m_wordSize)) ^ r[n - 1];
        const Element *power1 = exp + log[first];
        const int second
            = int(data.valueAtMSB((i + 1) * m_wordSize, m_wordSize)) ^ r[n - 2] ^ power1[gl[n - 1]];
        const Element *power2 = exp + log[second];
        for (int k = n - 1; k >= 1; --k)
            r[k] = r[k - 2] ^ power1[gl[k - 1]] ^ power2[gl[k]];
        r[0] = power2[gl[0]];
    }
    if (i < words) {
        const int feedback = int(data.valueAtMSB(i * m_wordSize, m_wordSize)) ^ r[n - 1];
        const Element *power = exp + log[feedback];
        for (int k = n - 1; k >= 1; --k)
            r[k] = r[k - 1] ^ power[gl[k]];
        r[0] = power[gl[0]];
    }

    BitVector check;
    check.reserve(n * m_wordSize);
    for (int k = n - 1; k >= 0; --k)
        check.appendMSB(r[k], m_wordSize);
    return check;
}

} // namespace Tarvik
