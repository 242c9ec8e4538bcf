#include "bitvector_p.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace Tarvik {

namespace {

quint32 reverseBits(quint32 value)
{
    value = ((value >> 1) & 0x55555555u) | ((value & 0x55555555u) << 1);
    value = ((value >> 2) & 0x33333333u) | ((value & 0x33333333u) << 2);
    value = ((value >> 4) & 0x0F0F0F0Fu) | ((value & 0x0F0F0F0Fu) << 4);
    return qbswap(value);
}

} // namespace

void BitVector::appendBit(bool bit)
{
    const int pos = m_size % 8;
    if (pos == 0)
        m_bytes.append('\0');
    if (bit)
        m_bytes.data()[m_bytes.size() - 1] |= char(1 << pos);
    ++m_size;
}

void BitVector::appendMSB(unsigned value, int bits)
{
    if (bits <= 0)
        return;
    // resize() with a fill byte, not append(): QByteArray's append of repeated bytes
    // goes through its general insert and cost a tenth of a small Aztec symbol.
    const qsizetype needed = (qsizetype(m_size) + bits + 7) / 8;
    if (needed > m_bytes.size())
        m_bytes.resize(needed, '\0');
    // Bits beyond the 32 of the value are zeros, and the new bytes already hold them.
    const int zeros = std::max(bits - 32, 0);
    m_size += zeros;
    bits -= zeros;

    // Reversed, the bit to append first is the lowest: the value can then be ORed into
    // the least-significant-first storage a byte at a time.
    quint64 reversed = reverseBits(value) >> (32 - bits);
    reversed <<= m_size % 8;
    char *data = m_bytes.data() + m_size / 8;
    for (; reversed; reversed >>= 8)
        *data++ |= char(reversed & 0xFF);
    m_size += bits;
}

void BitVector::append(const BitVector &other)
{
    for (int i = 0; i < other.size(); ++i)
        appendBit(other.at(i));
}

void BitVector::reserve(int bits)
{
    m_bytes.reserve(bits / 8 + 1);
}

unsigned BitVector::valueAtMSB(int index, int bits) const
{
    Q_ASSERT(bits >= 0 && bits <= 32 && index >= 0 && index + bits <= m_size);
    if (bits == 0)
        return 0;
    // The bytes holding the bits, least significant first, so that at(index) lands at
    // bit index % 8 of `window`; reversed, it becomes the most significant of `bits`.
    const qsizetype first = index / 8;
    const qsizetype count = std::min<qsizetype>(8, m_bytes.size() - first);
    quint64 window = 0;
    std::memcpy(&window, m_bytes.constData() + first, std::size_t(count));
    window = qFromLittleEndian(window) >> (index % 8);
    return reverseBits(quint32(window)) >> (32 - bits);
}

} // namespace Tarvik
