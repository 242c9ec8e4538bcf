#include "bitvector_p.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace Tarvik {

namespace {

// The first storage: enough for a linear symbol or an Aztec mode message without
// growing again.
constexpr qsizetype minimumBytes = 64;

quint32 reverseBits(quint32 value)
{
    value = ((value >> 1) & 0x55555555u) | ((value & 0x55555555u) << 1);
    value = ((value >> 2) & 0x33333333u) | ((value & 0x33333333u) << 2);
    value = ((value >> 4) & 0x0F0F0F0Fu) | ((value & 0x0F0F0F0Fu) << 4);
    return qbswap(value);
}

} // namespace

char *BitVector::grow(int bits)
{
    const qsizetype needed = (qsizetype(m_size) + bits + 7) / 8 + 8;
    // resize() with a fill byte, not append(): QByteArray's append of repeated bytes
    // goes through its general insert. Storage reserved is taken whole; beyond it,
    // doubling keeps appends amortised.
    if (needed > m_bytes.size()) {
        const qsizetype size = needed <= m_bytes.capacity()
            ? m_bytes.capacity()
            : std::max({needed, 2 * m_bytes.size(), minimumBytes});
        m_bytes.resize(size, '\0');
    }
    return m_bytes.data();
}

void BitVector::appendBit(bool bit)
{
    char *data = grow(1);
    if (bit)
        data[m_size / 8] |= char(1 << (m_size % 8));
    ++m_size;
}

void BitVector::appendMSB(unsigned value, int bits)
{
    if (bits <= 0)
        return;
    char *data = grow(bits);
    // Bits beyond the 32 of the value are zeros, and the storage already holds them.
    const int zeros = std::max(bits - 32, 0);
    m_size += zeros;
    bits -= zeros;

    // Reversed, the bit to append first is the lowest: the value, shifted to the free
    // bits of the last byte (at most 39 bits then), is ORed in as one little-endian word.
    const quint64 reversed = quint64(reverseBits(value) >> (32 - bits)) << (m_size % 8);
    char *word = data + m_size / 8;
    quint64 stored;
    std::memcpy(&stored, word, sizeof stored);
    stored = qToLittleEndian(qFromLittleEndian(stored) | reversed);
    std::memcpy(word, &stored, sizeof stored);
    m_size += bits;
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

unsigned BitVector::valueAtMSB(int index, int bits) const
{
    Q_ASSERT(bits >= 0 && bits <= 32 && index >= 0 && index + bits <= m_size);
    if (bits == 0)
        return 0;
    // The bytes holding the bits, least significant first, so that at(index) lands at
    // bit index % 8 of `window`; reversed, it becomes the most significant of `bits`.
    const qsizetype first = index / 8;
    const qsizetype count = std::min<qsizetype>(8, m_bytes.size() - first); // the storage runs ahead
    quint64 window = 0;
    std::memcpy(&window, m_bytes.constData() + first, std::size_t(count));
    window = qFromLittleEndian(window) >> (index % 8);
    return reverseBits(quint32(window)) >> (32 - bits);
}

} // namespace Tarvik
