#include "aztecbarcode_p.h"

#include "aztecpainter_p.h"
#include "reedsolomon_p.h"
#include "tarviklogging_p.h"

namespace Tarvik {

namespace {

constexpr int maximumCompactLayers = 4;
constexpr int maximumFullLayers = 32;
// A compact mode message holds the data-word count minus one in six bits.
constexpr int maximumCompactDataWords = 64;
// The longest stream that 32 full layers hold with their share of check words.
constexpr int largestStream = 15375;

int capacity(bool compact, int layers)
{
    return ((compact ? 88 : 112) + 16 * layers) * layers;
}

// Codeword size and Galois field by layer count, ISO/IEC 24778 table 3.
struct WordFormat
{
    int size;
    int polynomial;
};

WordFormat wordFormat(int layers)
{
    if (layers <= 2)
        return {6, 0x43};
    if (layers <= 8)
        return {8, 0x12D};
    if (layers <= 22)
        return {10, 0x409};
    return {12, 0x1069};
}

// The smallest layer count whose capacity keeps 23 % of it for check words, or 0.
int smallestLayers(bool compact, int streamBits)
{
    const int maximum = compact ? maximumCompactLayers : maximumFullLayers;
    for (int layers = 1; layers <= maximum; ++layers) {
        if (100LL * streamBits < 77LL * capacity(compact, layers))
            return layers;
    }
    return 0;
}

BitVector modeMessage(bool compact, int layers, int dataWords)
{
    BitVector message;
    message.reserve(compact ? 28 : 40);
    if (compact) {
        message.appendMSB(unsigned(layers - 1), 2);
        message.appendMSB(unsigned(dataWords - 1), 6);
    } else {
        message.appendMSB(unsigned(layers - 1), 5);
        message.appendMSB(unsigned(dataWords - 1), 11);
    }
    message.append(ReedSolomon(0x13, compact ? 5 : 6).encode(message));
    return message;
}

} // namespace

AztecBarcode::AztecBarcode()
    : AbstractBarcodePrivate(Barcode::TwoDimensions)
{
}

ModuleGrid AztecBarcode::encodeGrid()
{
    const std::optional<QByteArray> bytes = latin1Bytes(Aztec);
    if (!bytes)
        return {};
    const BitVector stream = encode(*bytes);
    const std::optional<AztecSymbol> symbol = buildSymbol(stream);
    if (!symbol) {
        qCWarning(lcTarvik) << "data too large for Aztec code" << stream.size();
        return refuse(QStringLiteral("the payload needs %1 bits of Aztec data; the largest symbol holds %2")
                          .arg(formatCount(stream.size()), formatCount(largestStream)));
    }
    ModuleGrid grid = paintAztecSymbol(*symbol);
    if (grid.isEmpty())
        return refuse(QStringLiteral("not enough memory for an Aztec symbol"));
    return grid;
}

BitVector AztecBarcode::stuffBits(const BitVector &stream, int wordSize)
{
    const int size = stream.size();
    const int head = wordSize - 1;
    const unsigned allOnes = (1u << head) - 1;
    BitVector stuffed;
    stuffed.reserve(size);
    int pos = 0;
    if (size >= wordSize) {
        while (pos < size - head) {
            const unsigned value = stream.valueAtMSB(pos, head);
            stuffed.appendMSB(value, head);
            if (value == 0) {
                stuffed.appendBit(true);
                pos += head;
            } else if (value == allOnes) {
                stuffed.appendBit(false);
                pos += head;
            } else {
                stuffed.appendBit(stream.at(pos + head));
                pos += wordSize;
            }
        }
    }
    for (; pos < size; ++pos)
        stuffed.appendBit(stream.at(pos));

    const int filled = stuffed.size() % wordSize;
    if (filled != 0) {
        const unsigned lastBits = stuffed.valueAtMSB(stuffed.size() - filled, filled);
        const bool onlyOnes = lastBits == (1u << filled) - 1;
        stuffed.appendMSB(~0u, wordSize - filled - 1);
        stuffed.appendBit(!onlyOnes);
    }
    return stuffed;
}

std::optional<AztecSymbol> AztecBarcode::buildSymbol(const BitVector &stream)
{
    const int compactLayers = smallestLayers(true, stream.size());
    const int fullLayers = smallestLayers(false, stream.size());
    if (compactLayers == 0 && fullLayers == 0)
        return std::nullopt;

    AztecSymbol symbol;
    symbol.compact = compactLayers != 0;
    symbol.layers = symbol.compact ? compactLayers : fullLayers;
    WordFormat format = wordFormat(symbol.layers);
    BitVector stuffed = stuffBits(stream, format.size);
    if (symbol.compact && stuffed.size() / format.size > maximumCompactDataWords) {
        symbol.compact = false;
        symbol.layers = fullLayers;
        format = wordFormat(symbol.layers);
        stuffed = stuffBits(stream, format.size);
    }

    const int bits = capacity(symbol.compact, symbol.layers);
    symbol.dataWords = stuffed.size() / format.size;
    const int checkWords = bits / format.size - symbol.dataWords;
    // The 77 % rule leaves room for at least one check word even after the worst stuffing.
    Q_ASSERT(checkWords >= 1);
    symbol.check = ReedSolomon(format.polynomial, checkWords).encode(stuffed);
    // The bits that do not fill a whole word lead the layers, as zeros.
    symbol.padding = bits - stuffed.size() - symbol.check.size();
    symbol.data = std::move(stuffed);
    symbol.modeMessage = modeMessage(symbol.compact, symbol.layers, symbol.dataWords);
    return symbol;
}

} // namespace Tarvik
