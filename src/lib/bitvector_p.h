#pragma once

#include <QByteArray>
#include <QtEndian>

#include <algorithm>
#include <cstring>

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
    void appendMSB(unsigned value, int bits)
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
    void append(const BitVector &other);
    void reserve(int bits);

    int size() const { return m_size; }
    bool at(int index) const
    {
        Q_ASSERT(index >= 0 && index < m_size);
        return (uchar(m_bytes.constData()[index / 8]) >> (index % 8)) & 1;
    }
    // Reads `bits` (at most 32) bits from `index` on, at(index) being the most significant.
    unsigned valueAtMSB(int index, int bits) const
    {
        Q_ASSERT(bits >= 0 && bits <= 32 && index >= 0 && index + bits <= m_size);
        if (bits == 0)
            return 0;
        // The eight bytes from the one holding at(index), least significant first, so
        // that at(index) lands at bit index % 8 of `window`; reversed, it becomes the
        // most significant of `bits`. The storage runs ahead far enough to hold them.
        quint64 window;
        std::memcpy(&window, m_bytes.constData() + index / 8, sizeof window);
        window = qFromLittleEndian(window) >> (index % 8);
        return reverseBits(quint32(window)) >> (32 - bits);
    }

    iterator begin() const { return iterator(this, 0); }
    iterator end() const { return iterator(this, m_size); }

    // The (size() + 7) / 8 bytes that hold the bits.
    QByteArray bytes() const { return QByteArray(m_bytes.constData(), (qsizetype(m_size) + 7) / 8); }
    // The same bytes without a copy, valid until the next append.
    const uchar *constData() const { return reinterpret_cast<const uchar *>(m_bytes.constData()); }

private:
    static quint32 reverseBits(quint32 value)
    {
        value = ((value >> 1) & 0x55555555u) | ((value & 0x55555555u) << 1);
        value = ((value >> 2) & 0x33333333u) | ((value & 0x33333333u) << 2);
        value = ((value >> 4) & 0x0F0F0F0Fu) | ((value & 0x0F0F0F0Fu) << 4);
        return qbswap(value);
    }

    // Makes room for `bits` more bits and the word an append writes past them.
    char *grow(int bits)
    {
        if ((qsizetype(m_size) + bits + 7) / 8 + 8 <= m_bytes.size())
            return m_bytes.data();
        return growStorage(bits);
    }
    char *growStorage(int bits);

    QByteArray m_bytes;
    int m_size = 0;
};

} // namespace Tarvik
