#include "bitvector_p.h"

#include <QtEndian>

#include <algorithm>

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
    const qsizetype missing = (qsizetype(m_size) + bits + 7) / 8 - m_bytes.size();
    if (missing > 0)
        m_bytes.append(missing, '\0');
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
    unsigned value = 0;
    for (int i = 0; i < bits; ++i)
        value = (value << 1) | unsigned(at(index + i));
    return value;
}

} // namespace Tarvik
