#include "bitvector_p.h"

namespace Tarvik {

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
    for (int k = bits - 1; k >= 0; --k)
        appendBit((value >> k) & 1u);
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
