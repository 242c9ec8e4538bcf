#pragma once

#include <QByteArrayView>

#include <dmtx.h>

#include <algorithm>
#include <initializer_list>

namespace Tarvik {

// libdmtx keeps one encodation scheme for the whole payload. Its ASCII scheme, the
// default, spends an Upper Shift and a codeword on every byte from 0x80 up, where
// Base 256 spends one codeword a byte after a header of two or three: for payloads
// with such bytes the smaller of the two symbols is the one to write. libdmtx's own
// search over every scheme seldom does better for them (a digit run amid such text)
// and takes ten to twenty times as long.
inline bool hasHighBytes(QByteArrayView bytes)
{
    return std::any_of(bytes.begin(), bytes.end(), [](char byte) { return uchar(byte) >= 0x80; });
}

inline int symbolArea(const DmtxEncode &encode)
{
    return dmtxGetSymbolAttribute(DmtxSymAttribSymbolRows, encode.region.sizeIdx)
        * dmtxGetSymbolAttribute(DmtxSymAttribSymbolCols, encode.region.sizeIdx);
}

// The encoding by `encode(scheme)` (a pointer-like result, null on failure) that gives
// the smallest symbol: ASCII alone for payloads without high bytes, else ASCII and
// Base 256, ASCII winning a tie so that a symbol that does not shrink stays as it was.
template<typename Encode> auto encodeInSmallerScheme(QByteArrayView bytes, Encode &&encode)
{
    auto best = encode(DmtxSchemeAscii);
    if (!hasHighBytes(bytes))
        return best;
    auto base256 = encode(DmtxSchemeBase256);
    if (base256 && (!best || symbolArea(*base256) < symbolArea(*best)))
        return base256;
    return best;
}

} // namespace Tarvik
