#pragma once

#include <QByteArrayView>

#include <dmtx.h>

namespace Tarvik {

// libdmtx keeps one encodation scheme for the whole payload unless asked to search.
// Its ASCII scheme, the default, spends an Upper Shift and a codeword on every byte
// from 0x80 up, where Base 256 spends one codeword a byte after a header of two or
// three. Its search over every scheme and their mixes (DmtxSchemeAutoBest) finds
// smaller symbols still for text that mixes such bytes with ASCII, but takes ten to
// twenty times as long as one scheme; it runs only where a mix of ASCII and Base 256,
// counted optimistically, might fit a smaller symbol.

bool hasHighBytes(QByteArrayView bytes);

// Whether ASCII might fit `bytes` into the symbol that `encode` holds, or a smaller one.
bool asciiMightFit(QByteArrayView bytes, const DmtxEncode &encode);

// Whether a mix of ASCII and Base 256 might fit `bytes` into a symbol smaller than
// the one `encode` holds, of its shape; never with a size requested (`sizeRequest`
// from 0).
bool smallerSymbolMightHold(QByteArrayView bytes, const DmtxEncode &encode, int sizeRequest);

int symbolArea(const DmtxEncode &encode);

// The encoding by `encode(scheme)` (a pointer-like result, null on failure) that gives
// the smallest symbol: ASCII alone for payloads without bytes from 0x80 up; for the
// others Base 256, ASCII where it might do as well, and the search where it might do
// better. ASCII wins a tie, so a symbol that does not shrink stays as it was.
template<typename Encode> auto encodeInSmallestScheme(QByteArrayView bytes, int sizeRequest, Encode &&encode)
{
    if (!hasHighBytes(bytes))
        return encode(DmtxSchemeAscii);
    auto best = encode(DmtxSchemeBase256);
    if (!best || asciiMightFit(bytes, *best)) {
        auto ascii = encode(DmtxSchemeAscii);
        if (ascii && (!best || symbolArea(*ascii) <= symbolArea(*best)))
            best = std::move(ascii);
    }
    if (!best || smallerSymbolMightHold(bytes, *best, sizeRequest)) {
        auto searched = encode(DmtxSchemeAutoBest);
        if (searched && (!best || symbolArea(*searched) < symbolArea(*best)))
            best = std::move(searched);
    }
    return best;
}

} // namespace Tarvik
