#include "datamatrixscheme_p.h"

#include <algorithm>

namespace Tarvik {

namespace {

// The fewest codewords any scheme spends on the bytes, in sixths: a digit half a
// codeword (a pair in ASCII), another byte below 0x80 two thirds (C40, Text and X12
// put three in two codewords), a byte from 0x80 up one (Base 256). Latches, headers
// and padding come on top.
qsizetype leastCodewords(QByteArrayView bytes)
{
    qsizetype sixths = 0;
    for (const char byte : bytes) {
        const uchar value = uchar(byte);
        sixths += value >= 0x80 ? 6 : (value >= '0' && value <= '9') ? 3 : 4;
    }
    return (sixths + 5) / 6;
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

bool smallerSymbolMightHold(QByteArrayView bytes, const DmtxEncode &encode, int sizeRequest)
{
    // Size indices run from small to large, the squares first, then the rectangles.
    const int sizeIndex = encode.region.sizeIdx;
    if (sizeRequest >= 0 || sizeIndex == DmtxSymbol10x10 || sizeIndex == DmtxSymbol8x18)
        return false;
    return leastCodewords(bytes) <= dmtxGetSymbolAttribute(DmtxSymAttribSymbolDataWords, sizeIndex - 1);
}

} // namespace Tarvik
