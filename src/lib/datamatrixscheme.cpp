#include "datamatrixscheme_p.h"

#include <algorithm>
#include <limits>

namespace Tarvik {

namespace {

// The codewords of the best mix of ASCII and Base 256 that the bytes might have, in
// halves, optimistically: in ASCII a digit half a codeword (a pair), another byte
// below 0x80 one, a byte from 0x80 up two (Upper Shift); in Base 256 any byte one,
// after a latch and a length codeword, the end of the length going back to ASCII.
// libdmtx's search finds smaller symbols than both schemes alone mostly where this mix
// does: such bytes in clusters amid ASCII text, or long digit runs amid such bytes.
qsizetype mixedCodewords(QByteArrayView bytes)
{
    constexpr qsizetype base256Entry = 4;
    qsizetype ascii = 0;
    qsizetype base256 = std::numeric_limits<qsizetype>::max() / 2;
    for (const char byte : bytes) {
        const uchar value = uchar(byte);
        const qsizetype asciiCost = value >= 0x80 ? 4 : (value >= '0' && value <= '9') ? 1 : 2;
        const qsizetype nextAscii = std::min(ascii, base256) + asciiCost;
        base256 = std::min(base256, ascii + base256Entry) + 2;
        ascii = nextAscii;
    }
    return (std::min(ascii, base256) + 1) / 2;
}

} // namespace

bool hasHighBytes(QByteArrayView bytes)
{
    return std::any_of(bytes.begin(), bytes.end(), [](char byte) { return uchar(byte) >= 0x80; });
}

int symbolArea(const DmtxEncode &encode)
{
    return dmtxGetSymbolAttribute(DmtxSymAttribSymbolRows, encode.region.sizeIdx)
        * dmtxGetSymbolAttribute(DmtxSymAttribSymbolCols, encode.region.sizeIdx);
}

bool asciiMightFit(QByteArrayView bytes, const DmtxEncode &encode)
{
    // Half a codeword for a digit (a pair), one for another byte below 0x80, two for
    // a byte from 0x80 up (Upper Shift), in halves.
    qsizetype halves = 0;
    for (const char byte : bytes) {
        const uchar value = uchar(byte);
        halves += value >= 0x80 ? 4 : (value >= '0' && value <= '9') ? 1 : 2;
    }
    return (halves + 1) / 2 <= dmtxGetSymbolAttribute(DmtxSymAttribSymbolDataWords, encode.region.sizeIdx);
}

bool smallerSymbolMightHold(QByteArrayView bytes, const DmtxEncode &encode, int sizeRequest)
{
    // Size indices run from small to large, the squares first, then the rectangles.
    const int sizeIndex = encode.region.sizeIdx;
    if (sizeRequest >= 0 || sizeIndex == DmtxSymbol10x10 || sizeIndex == DmtxSymbol8x18)
        return false;
    return mixedCodewords(bytes) <= dmtxGetSymbolAttribute(DmtxSymAttribSymbolDataWords, sizeIndex - 1);
}

} // namespace Tarvik
