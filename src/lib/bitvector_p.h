#pragma once

#include <QByteArray>

namespace Tarvik {

// A growable bit sequence. Bit i lives in byte i / 8 at position i % 8, position 0
// being the least significant bit; "MSB" operations concern the order in which the
// bits of a number enter the sequence, not the storage layout.
//
// The storage runs ahead of the bits, zero-filled, with at least eight bytes to spare,
// so that an append ORs a whole 64-bit word into it without growing it each time.
class BitVector
{
public:
    class iterator
    {
    public:
        iterator(const BitVector *vector, int index)
            : m_vector(vector)
            , m_index(index)
        {
        }
        bool operator*() const { return m_vector->at(m_index); }
        iterator &operator++()
        {
            ++m_index;
            return *this;
        }
        bool operator==(const iterator &other) const { return m_index == other.m_index; }
        int index() const { return m_index; }

    private:
        const BitVector *m_vector;
        int m_index;
    };

    BitVector() = default;

    void appendBit(bool bit);
    // Appends the low `bits` bits of `value`, the most significant of them first.
    void appendMSB(unsigned value, int bits);
    void append(const BitVector &other);
    void reserve(int bits);

    int size() const { return m_size; }
    bool at(int index) const
    {
        Q_ASSERT(index >= 0 && index < m_size);
        return (uchar(m_bytes.at(index / 8)) >> (index % 8)) & 1;
    }
    // Reads `bits` (at most 32) bits from `index` on, at(index) being the most significant.
    unsigned valueAtMSB(int index, int bits) const;

    iterator begin() const { return iterator(this, 0); }
    iterator end() const { return iterator(this, m_size); }

    // The (size() + 7) / 8 bytes that hold the bits.
    QByteArray bytes() const { return QByteArray(m_bytes.constData(), (qsizetype(m_size) + 7) / 8); }
    // The same bytes without a copy, valid until the next append.
    const uchar *constData() const { return reinterpret_cast<const uchar *>(m_bytes.constData()); }

private:
    // Makes room for `bits` more bits and the word an append writes past them.
    char *grow(int bits);

    QByteArray m_bytes;
    int m_size = 0;
};

} // namespace Tarvik
