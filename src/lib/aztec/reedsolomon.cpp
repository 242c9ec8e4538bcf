#include "reedsolomon_p.h"

#include <bit>

namespace Tarvik {

ReedSolomon::ReedSolomon(int polynomial, int checkWordCount)
    : m_checkWords(checkWordCount)
    , m_wordSize(std::bit_width(unsigned(polynomial)) - 1)
{
    const int order = (1 << m_wordSize) - 1; // multiplicative order of alpha
    m_log.assign(order + 1, 0);
    m_exp.resize(2 * order);
    int x = 1;
    for (int j = 0; j < order; ++j) {
        m_exp[j] = m_exp[j + order] = x;
        m_log[x] = j;
        x <<= 1;
        if (x > order)
            x ^= polynomial;
    }

    // g(x) = (x - alpha^1)(x - alpha^2)...(x - alpha^n), multiplied out in place.
    m_generator.assign(m_checkWords + 1, 0);
    m_generator[0] = 1;
    for (int i = 1; i <= m_checkWords; ++i) {
        const int root = m_exp[i % order];
        m_generator[i] = 1;
        for (int k = i - 1; k >= 1; --k)
            m_generator[k] = multiply(m_generator[k], root) ^ m_generator[k - 1];
        m_generator[0] = multiply(m_generator[0], root);
    }
}

ReedSolomon::~ReedSolomon() = default;

int ReedSolomon::multiply(int a, int b) const
{
    if (a == 0 || b == 0)
        return 0;
    return m_exp[m_log[a] + m_log[b]];
}

BitVector ReedSolomon::encode(const BitVector &data) const
{
    const int n = m_checkWords;
    // The generator in logarithms (-1 for a zero coefficient), so that each step of
    // the shift register costs one table look-up per check word.
    std::vector<int> generatorLog(n);
    for (int k = 0; k < n; ++k)
        generatorLog[k] = m_generator[k] ? m_log[m_generator[k]] : -1;

    std::vector<int> remainder(n, 0);
    const int words = data.size() / m_wordSize;
    for (int i = 0; i < words; ++i) {
        const int feedback = int(data.valueAtMSB(i * m_wordSize, m_wordSize)) ^ remainder[n - 1];
        if (feedback == 0) {
            for (int j = n - 1; j >= 1; --j)
                remainder[j] = remainder[j - 1];
            remainder[0] = 0;
            continue;
        }
        const int feedbackLog = m_log[feedback];
        for (int j = n - 1; j >= 1; --j)
            remainder[j]
                = remainder[j - 1] ^ (generatorLog[j] < 0 ? 0 : m_exp[feedbackLog + generatorLog[j]]);
        remainder[0] = generatorLog[0] < 0 ? 0 : m_exp[feedbackLog + generatorLog[0]];
    }

    BitVector check;
    check.reserve(n * m_wordSize);
    for (int j = n - 1; j >= 0; --j)
        check.appendMSB(unsigned(remainder[j]), m_wordSize);
    return check;
}

} // namespace Tarvik
