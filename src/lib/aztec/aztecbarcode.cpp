/*
 * Turns a payload into an Aztec symbol's grid, or into a refusal that says why there is none. The
 * payload becomes a bit stream, which is tried against a list of candidate symbols in order of
 * size; for each one the stream is stuffed again for that candidate's word size, and the first
 * with room for enough check words is taken. Its parts then go to the painter, which expects
 * padding, data and check words to add up exactly to the layers' capacity. Sizing is checked
 * before the list is built, since the list of candidates relies on valid values.
 */
#include "aztecbarcode_p.h"

#include "aztecpainter_p.h"
#include "reedsolomon_p.h"
#include "tarviklogging_p.h"

#include <array>

namespace Tarvik {

namespace {

// The mode message stores the layer count minus one, in two bits for compact symbols and five for
// full-range ones, so neither limit can be raised.
constexpr int maximumCompactLayers = 4;
constexpr int maximumFullLayers = 32;
// A compact mode message holds the data-word count minus one in six bits.
constexpr int maximumCompactDataWords = 64;
// The longest stream that 32 full layers hold with their share of check words.
constexpr int largestStream = 15375;

// Bits in all layers together: 104 for one compact layer, 608 for four, 19,968 for 32 full-range
// ones. The painter reserves and asserts the same total, so the two must change together.
int capacity(bool compact, int layers)
{
    return ((compact ? 88 : 112) + 16 * layers) * layers;
}

// Codeword size and Galois field by layer count, ISO/IEC 24778 table 3.
struct WordFormat
{
    int size;
    // Written with its leading term, so its highest bit is bit `size`: 0x43 has bit 6 set.
    int polynomial;
};

// A Reed-Solomon block over words of n bits holds at most 2^n - 1 words, which sets the steps:
// eight full-range layers make 1920 / 8 = 240 words, within 255, but nine would make 288.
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

struct Candidate
{
    bool compact;
    int layers;
};

// The symbols to try, smallest first: every compact one before the full-range
// ones, since a compact symbol holds more than a full-range one of its size.
struct Candidates
{
    std::array<Candidate, maximumCompactLayers + maximumFullLayers> list;
    int count = 0;

    const Candidate *begin() const { return list.data(); }
    const Candidate *end() const { return list.data() + count; }
};

// Without a fixed form, a layer count up to four means a compact symbol and a higher one a
// full-range symbol; two full-range layers are tried only for FullRangeForm or when no count is
// given.
Candidates candidates(const AztecSizing &sizing)
{
    Candidates result;
    const bool compactAllowed = sizing.form != SymbolOptions::FullRangeForm
        && (sizing.form == SymbolOptions::CompactForm || sizing.layers <= maximumCompactLayers);
    const bool fullAllowed = sizing.form != SymbolOptions::CompactForm
        && (sizing.form == SymbolOptions::FullRangeForm || sizing.layers == 0
            || sizing.layers > maximumCompactLayers);
    if (compactAllowed) {
        for (int layers = 1; layers <= maximumCompactLayers; ++layers) {
            if (sizing.layers == 0 || sizing.layers == layers)
                result.list[result.count++] = {true, layers};
        }
    }
    if (fullAllowed) {
        for (int layers = 1; layers <= maximumFullLayers; ++layers) {
            if (sizing.layers == 0 || sizing.layers == layers)
                result.list[result.count++] = {false, layers};
        }
    }
    return result;
}

QString sizingError(const AztecSizing &sizing)
{
    // Zero passes because it stands for the 77 % rule, not for a share of zero.
    if (sizing.checkPercent != 0 && (sizing.checkPercent < 5 || sizing.checkPercent > 95))
        return QStringLiteral("error-correction level %1 is out of range: Aztec takes 5 to 95 percent")
            .arg(sizing.checkPercent);
    if (sizing.form != SymbolOptions::AnyForm && sizing.form != SymbolOptions::CompactForm
        && sizing.form != SymbolOptions::FullRangeForm)
        return QStringLiteral("Aztec symbols are compact or full-range, neither square nor rectangular");
    const int maximum = sizing.form == SymbolOptions::CompactForm ? maximumCompactLayers : maximumFullLayers;
    if (sizing.layers < 0 || sizing.layers > maximum)
        return QStringLiteral("%1 Aztec symbols have 1 to %2 layers, not %3")
            .arg(sizing.form == SymbolOptions::CompactForm ? QStringLiteral("compact")
                                                           : QStringLiteral("full-range"))
            .arg(maximum)
            .arg(sizing.layers);
    return {};
}

QString formName(bool compact)
{
    return compact ? QStringLiteral("compact") : QStringLiteral("full-range");
}

// The header is read as four-bit words over GF(16). Compact: 8 bits and 5 check words make 28
// bits; full-range: 16 bits and 6 check words make 40. Ten data words in one compact layer start
// as 00 001001.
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

Encoded encodeAztec(const QVariant &data, const SymbolOptions &options)
{
    const int level = options.errorCorrectionLevel();
    if (level != -1) {
        if (const QString reason
            = levelOutOfRange(level, 5, 95, QStringLiteral("Aztec (percent of check words)"));
            !reason.isEmpty())
            return Encoded::refusal(Barcode::UnsupportedOptionError, reason);
    }
    const OrRefusal<QByteArray> bytes = latin1Bytes(Aztec, data);
    if (!bytes)
        return bytes.refusal();
    const BitVector stream = AztecBarcode::encode(*bytes);
    AztecSizing sizing;
    sizing.checkPercent = level == -1 ? 0 : level;
    sizing.form = options.form();
    sizing.layers = options.layers();
    // buildSymbol makes the same check, but its empty result doesn't tell a bad option from a
    // payload that is too long; checking here keeps the two error codes apart.
    if (const QString error = sizingError(sizing); !error.isEmpty())
        return Encoded::refusal(Barcode::UnsupportedOptionError, error);
    QString reason;
    const std::optional<AztecSymbol> symbol = AztecBarcode::buildSymbol(stream, sizing, &reason);
    if (!symbol) {
        // The figure in the general message follows from the 77 % rule at 32 layers, so it holds
        // only when no option narrows the choice.
        if (!options.isDefault())
            return Encoded::refusal(Barcode::CapacityError, reason);
        qCWarning(lcTarvik) << "data too large for Aztec code" << stream.size();
        return Encoded::refusal(
            Barcode::CapacityError,
            QStringLiteral("the payload needs %1 bits of Aztec data; the largest symbol holds %2")
                .arg(formatCount(stream.size()), formatCount(largestStream)));
    }
    Encoded encoded;
    encoded.grid = paintAztecSymbol(*symbol);
    if (encoded.grid.isEmpty())
        return Encoded::refusal(Barcode::ResourceError,
                                QStringLiteral("not enough memory for an Aztec symbol"));
    return encoded;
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
        // A word at a time: its first wordSize - 1 bits, then the stuffed bit or the
        // stream's next one.
        while (pos < size - head) {
            const unsigned value = stream.valueAtMSB(pos, head);
            // Only the head is consumed here, so the stream bit after it opens the next word. With
            // six-bit words, 00000 is written as 000001 and 11111 as 111110.
            if (value == 0 || value == allOnes) {
                stuffed.appendMSB(value << 1 | (value == 0), wordSize);
                pos += head;
            } else {
                stuffed.appendMSB(stream.valueAtMSB(pos, wordSize), wordSize);
                pos += wordSize;
            }
        }
    }
    // Fewer than `wordSize` bits are left, too few for a whole word.
    for (; pos < size; ++pos)
        stuffed.appendBit(stream.at(pos));

    const int filled = stuffed.size() % wordSize;
    // The last word is filled with ones, and its final bit becomes 0 if the word would otherwise
    // be all ones: with six-bit words, 10 becomes 101111 but 11 becomes 111110. A stream that ends
    // on a word boundary, or is empty, gets no padding.
    if (filled != 0) {
        const unsigned lastBits = stuffed.valueAtMSB(stuffed.size() - filled, filled);
        const bool onlyOnes = lastBits == (1u << filled) - 1;
        stuffed.appendMSB(~0u, wordSize - filled - 1);
        stuffed.appendBit(!onlyOnes);
    }
    return stuffed;
}

std::optional<AztecSymbol> AztecBarcode::buildSymbol(const BitVector &stream, const AztecSizing &sizing,
                                                     QString *reason)
{
    if (const QString error = sizingError(sizing); !error.isEmpty()) {
        if (reason)
            *reason = error;
        return std::nullopt;
    }

    for (const Candidate candidate : candidates(sizing)) {
        const int bits = capacity(candidate.compact, candidate.layers);
        // Without a share asked for, the unstuffed stream may fill 77 % of the bits;
        // stuffing never takes the last check word.
        if (sizing.checkPercent == 0 && 100LL * stream.size() >= 77LL * bits)
            continue;
        // Stuffing depends on the word size, so a result for one candidate can't be assumed to
        // suit the next.
        const WordFormat format = wordFormat(candidate.layers);
        BitVector stuffed = stuffBits(stream, format.size);
        const int words = bits / format.size;
        const int dataWords = stuffed.size() / format.size;
        // Negative when the stuffed stream alone exceeds the symbol, which the test below also
        // rejects.
        const int checkWords = words - dataWords;
        // The share is counted in whole words of the symbol. One compact layer has 104 / 6 = 17
        // words; at 25 percent four check words fail (400 < 425) and five pass, leaving 12 for
        // data. The compact limit matters at four layers, whose 76 words could otherwise carry
        // more than 64 of data.
        if (checkWords < 1 || 100LL * checkWords < qint64(sizing.checkPercent) * words
            || (candidate.compact && dataWords > maximumCompactDataWords))
            continue;

        AztecSymbol symbol;
        symbol.compact = candidate.compact;
        symbol.layers = candidate.layers;
        symbol.dataWords = dataWords;
        // Check words take up every word the data leaves free, so the real share is often above
        // the one asked for.
        symbol.check = ReedSolomon(format.polynomial, checkWords).encode(stuffed);
        // The bits that do not fill a whole word lead the layers, as zeros.
        symbol.padding = bits - stuffed.size() - symbol.check.size();
        // Moved only now, because the check words and the padding are worked out from it above.
        symbol.data = std::move(stuffed);
        symbol.modeMessage = modeMessage(symbol.compact, symbol.layers, symbol.dataWords);
        return symbol;
    }

    if (reason) {
        // 23 is what the 77 % rule leaves for error correction.
        const int percent = sizing.checkPercent == 0 ? 23 : sizing.checkPercent;
        if (sizing.layers != 0) {
            // Searches again with the count left open but the form and share kept, to name a size
            // that would work. The inner call gets no `reason` and so can't recurse further.
            AztecSizing free = sizing;
            free.layers = 0;
            const std::optional<AztecSymbol> fitting = buildSymbol(stream, free);
            *reason = fitting
                ? QStringLiteral("%1 layers are too few: this payload needs %2 %3 layers at %4 % "
                                 "error correction")
                      .arg(sizing.layers)
                      .arg(fitting->layers)
                      .arg(formName(fitting->compact))
                      .arg(percent)
                : QStringLiteral("this payload does not fit any Aztec symbol at %1 % error correction")
                      .arg(percent);
        } else {
            *reason
                = QStringLiteral(
                      "this payload (%1 bits) does not fit any %2Aztec symbol at %3 % error correction")
                      .arg(stream.size())
                      .arg(sizing.form == SymbolOptions::CompactForm ? QStringLiteral("compact ") : QString())
                      .arg(percent);
        }
    }
    return std::nullopt;
}

} // namespace Tarvik
