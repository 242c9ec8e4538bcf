#include "bitvector_p.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace Tarvik {

namespace {

// The first storage: enough for a linear symbol or an Aztec mode message without
// growing again.
constexpr qsizetype minimumBytes = 64;

} // namespace

char *BitVector::growStorage(int bits)
{
    const qsizetype needed = (qsizetype(m_size) + bits + 7) / 8 + 8;
    // resize() with a fill byte, not append(): QByteArray's append of repeated bytes
    // goes through its general insert. Storage reserved is taken whole; beyond it,
    // doubling keeps appends amortised.
    const qsizetype size = needed <= m_bytes.capacity()
        ? m_bytes.capacity()
        : std::max({needed, 2 * m_bytes.size(), minimumBytes});
    m_bytes.resize(size, '\0');
    return m_bytes.data();
}

void BitVector::appendBit(bool bit)
{
    char *data = grow(1);
    if (bit)
        data[m_size / 8] |= char(1 << (m_size % 8));
    ++m_size;
}

void BitVector::append(const BitVector &other)
{
    // A word at a time; the count is taken first, as `other` may be this vector.
    const int count = other.size();
    int i = 0;
    for (; i + 32 <= count; i += 32)
        appendMSB(other.valueAtMSB(i, 32), 32);
    appendMSB(other.valueAtMSB(i, count - i), count - i);
}

void BitVector::reserve(int bits)
{
    m_bytes.reserve(bits / 8 + 9);
}

} // namespace Tarvik
