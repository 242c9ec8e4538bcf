#pragma once

// Helpers shared by the fuzz targets: a reader that takes typed values from the
// fuzzer's bytes, and a check that stops the run at the first broken invariant.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#define FUZZ_CHECK(condition)                                                                                \
    do {                                                                                                     \
        if (!(condition)) {                                                                                  \
            std::fprintf(stderr, "%s:%d: invariant broken: %s\n", __FILE__, __LINE__, #condition);           \
            std::abort();                                                                                    \
        }                                                                                                    \
    } while (false)

class FuzzInput
{
public:
    FuzzInput(const uint8_t *data, size_t size)
        : m_data(data)
        , m_size(size)
    {
    }

    // The next byte, or 0 once the input is used up.
    uint8_t byte() { return m_position < m_size ? m_data[m_position++] : 0; }

    uint16_t uint16()
    {
        const uint16_t low = byte();
        return uint16_t(low | byte() << 8);
    }

    // A value in [0, count), count > 0.
    int below(int count) { return int(uint16() % unsigned(count)); }

    size_t remaining() const { return m_size - m_position; }

    QByteArray rest()
    {
        const QByteArray bytes(reinterpret_cast<const char *>(m_data + m_position), qsizetype(remaining()));
        m_position = m_size;
        return bytes;
    }

    // The rest as UTF-16 code units, unpaired surrogates and all.
    QString restAsUtf16()
    {
        QString text(qsizetype(remaining() / 2), Qt::Uninitialized);
        std::memcpy(text.data(), m_data + m_position, size_t(text.size()) * 2);
        m_position = m_size;
        return text;
    }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_position = 0;
};
