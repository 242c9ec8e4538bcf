#pragma once

#include <QByteArrayView>

#include <dmtx.h>

namespace Tarvik {

// libdmtx keeps one encodation scheme for the whole payload unless asked to search.
// Its ASCII scheme, the default, spends an Upper Shift and a codeword on every byte
// from 0x80 up, where Base 256 spends one codeword a byte after a header of two or
// three. Its search over every scheme and their mixes (DmtxSchemeAutoBest) finds
// smaller symbols still for text that mixes such bytes with digits or capitals, but
// takes five to twenty times as long as one scheme; it runs only where the codewords
// that no mix can do without leave room for a smaller symbol.

bool hasHighBytes(QByteArrayView bytes);

// Whether some mix of schemes might fit `bytes` into a symbol smaller than the one
// `encode` holds, of its shape; never with a size requested (`sizeRequest` from 0).
bool smallerSymbolMightHold(QByteArrayView bytes, const DmtxEncode &encode, int sizeRequest);

int symbolArea(const DmtxEncode &encode);

// The encoding by `encode(scheme)` (a pointer-like result, null on failure) that gives
// the smallest symbol: ASCII alone for payloads without bytes from 0x80 up; for the
// others ASCII, Base 256, and the search where it might do better. ASCII wins a tie,
// so a symbol that does not shrink stays as it was.
template<typename Encode> auto encodeInSmallestScheme(QByteArrayView bytes, int sizeRequest, Encode &&encode)
{
    auto best = encode(DmtxSchemeAscii);
    if (!hasHighBytes(bytes))
        return best;
    const auto keepSmaller = [&best](auto &&candidate) {
        if (candidate && (!best || symbolArea(*candidate) < symbolArea(*best)))
            best = std::move(candidate);
    };
    keepSmaller(encode(DmtxSchemeBase256));
    if (!best || smallerSymbolMightHold(bytes, *best, sizeRequest))
        keepSmaller(encode(DmtxSchemeAutoBest));
    return best;
}

} // namespace Tarvik
