#pragma once

#include "encoder_p.h"

#include <QString>
#include <QVariant>

#include <algorithm>

namespace Tarvik {

// Writes the modules of a linear symbol into a grid's row, left to right.
class ModuleWriter
{
public:
    explicit ModuleWriter(quint8 *modules)
        : m_module(modules)
    {
    }

    // The low `count` bits of `pattern`, the most significant first, 1 for a dark module.
    void put(unsigned pattern, int count)
    {
        for (int bit = count - 1; bit >= 0; --bit)
            *m_module++ = quint8((pattern >> bit) & 1);
    }
    void run(bool dark, int length) { m_module = std::fill_n(m_module, length, quint8(dark)); }
    void skip(int length) { m_module += length; }

private:
    quint8 *m_module;
};

inline bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The index of the first character of `text` at or after `from` that is not an
// ASCII digit, or -1.
inline qsizetype firstNonDigit(QStringView text, qsizetype from = 0)
{
    const auto found
        = std::find_if(text.begin() + from, text.end(), [](QChar c) { return !isAsciiDigit(c); });
    return found == text.end() ? -1 : found - text.begin();
}

} // namespace Tarvik
