// The high-level Aztec encoder: payload bytes to the bit stream of code set
// characters, latches, shifts and binary-shift runs (ISO/IEC 24778, 7.3). It is
// greedy with one entry of look-ahead.

#include "aztecbarcode_p.h"

#include "tarviklogging_p.h"

#include <algorithm>
#include <array>
#include <vector>

namespace Tarvik {

namespace {

enum AztecMode : int {
    NoMode = 0,
    Upper = 1,
    Lower = 2,
    Mixed = 3,
    Punct = 4,
    Digit = 5,
    Binary = 6,
    // A character that several code sets hold; resolved against its neighbours.
    Special = 8,
};

constexpr int modeCount = 7;
constexpr std::array<int, modeCount> modeWidth {0, 5, 5, 5, 5, 4, 8};
constexpr std::array<const char *, modeCount> modeNames {"none",  "upper", "lower", "mixed",
                                                         "punct", "digit", "binary"};

// One character as a code in the low byte and its mode in the high byte; for a
// Special entry the code is the index into specialTable.
using Entry = quint16;

constexpr Entry makeEntry(int mode, int code)
{
    return Entry((mode << 8) | code);
}
constexpr int modeOf(Entry entry)
{
    return entry >> 8;
}
constexpr int codeOf(Entry entry)
{
    return entry & 0xFF;
}

enum SpecialCharacter { SpecialSpace, SpecialReturn, SpecialComma, SpecialFullStop };

// The code sets of ISO/IEC 24778 table 2 for the bytes 0x00 to 0x7F; whatever no
// code set holds goes in binary shift.
constexpr std::array<Entry, 128> byteTable = [] {
    std::array<Entry, 128> table {};
    for (int byte = 0; byte < 128; ++byte)
        table[byte] = makeEntry(Binary, byte);
    for (int i = 0; i < 26; ++i) {
        table['A' + i] = makeEntry(Upper, 2 + i);
        table['a' + i] = makeEntry(Lower, 2 + i);
    }
    for (int i = 0; i < 10; ++i)
        table['0' + i] = makeEntry(Digit, 2 + i);
    for (int byte = 0x01; byte <= 0x0C; ++byte)
        table[byte] = makeEntry(Mixed, byte + 1);
    for (int byte = 0x1B; byte <= 0x1F; ++byte)
        table[byte] = makeEntry(Mixed, byte - 0x1B + 15);
    const char *mixed = "@\\^_`|~\x7F"; // codes 20 to 27
    for (int i = 0; mixed[i]; ++i)
        table[uchar(mixed[i])] = makeEntry(Mixed, 20 + i);
    // Codes 6 to 30; comma and full stop become specials below.
    const char *punct = "!\"#$%&'()*+,-./:;<=>?[]{}";
    for (int i = 0; punct[i]; ++i)
        table[uchar(punct[i])] = makeEntry(Punct, 6 + i);
    table[' '] = makeEntry(Special, SpecialSpace);
    table['\r'] = makeEntry(Special, SpecialReturn);
    table[','] = makeEntry(Special, SpecialComma);
    table['.'] = makeEntry(Special, SpecialFullStop);
    return table;
}();

// Two bytes that the punctuation set holds as one code.
struct Pair
{
    char first;
    char second;
    int code;
};
constexpr std::array<Pair, 4> pairTable {{{'\r', '\n', 2}, {'.', ' ', 3}, {',', ' ', 4}, {':', ' ', 5}}};

// A code to write and the mode it leads to (or, in specialTable, the mode it is in).
struct Step
{
    int code = 0;
    int mode = NoMode;
};

// Latch from the row's mode towards the column's mode: some modes take two steps.
constexpr Step latchTable[modeCount][modeCount] = {
    {},
    {{}, {}, {28, Lower}, {29, Mixed}, {29, Mixed}, {30, Digit}, {31, Binary}},
    {{}, {30, Digit}, {}, {29, Mixed}, {29, Mixed}, {30, Digit}, {31, Binary}},
    {{}, {29, Upper}, {28, Lower}, {}, {30, Punct}, {28, Lower}, {31, Binary}},
    {{}, {31, Upper}, {31, Upper}, {31, Upper}, {}, {31, Upper}, {31, Upper}},
    {{}, {14, Upper}, {14, Upper}, {14, Upper}, {14, Upper}, {}, {14, Upper}},
    {},
};

// Shift codes for one character, -1 where the code set has none.
constexpr int shiftTable[modeCount][modeCount] = {
    {-1, -1, -1, -1, -1, -1, -1}, {-1, -1, -1, -1, 0, -1, -1},  {-1, 28, -1, -1, 0, -1, -1},
    {-1, -1, -1, -1, 0, -1, -1},  {-1, -1, -1, -1, -1, -1, -1}, {-1, 15, -1, -1, 0, -1, -1},
    {-1, -1, -1, -1, -1, -1, -1},
};

// Each special character taken in each mode: available there when the step's mode is
// the column's, otherwise the fallback to use.
constexpr Step specialTable[4][modeCount] = {
    {{}, {1, Upper}, {1, Lower}, {1, Mixed}, {1, Upper}, {1, Digit}, {}},
    {{}, {1, Punct}, {1, Punct}, {14, Mixed}, {1, Punct}, {1, Punct}, {}},
    {{}, {17, Punct}, {17, Punct}, {17, Punct}, {17, Punct}, {12, Digit}, {}},
    {{}, {19, Punct}, {19, Punct}, {19, Punct}, {19, Punct}, {13, Digit}, {}},
};

std::vector<Entry> tokenise(const QByteArray &payload)
{
    std::vector<Entry> entries;
    entries.reserve(payload.size());
    const qsizetype size = payload.size();
    for (qsizetype i = 0; i < size; ++i) {
        const uchar byte = uchar(payload.at(i));
        if (i + 1 < size) {
            const char next = payload.at(i + 1);
            const auto pair = std::find_if(pairTable.begin(), pairTable.end(), [&](const Pair &candidate) {
                return candidate.first == char(byte) && candidate.second == next;
            });
            if (pair != pairTable.end()) {
                entries.push_back(makeEntry(Punct, pair->code));
                ++i;
                continue;
            }
        }
        entries.push_back(byte < 0x80 ? byteTable[byte] : makeEntry(Binary, byte));
    }
    return entries;
}

class HighLevelEncoder
{
public:
    explicit HighLevelEncoder(const QByteArray &payload)
        : m_entries(tokenise(payload))
    {
        m_stream.reserve(int(8 * payload.size()));
    }

    BitVector run();

private:
    void write(int code, int width)
    {
        qCDebug(lcTarvik) << "character" << code << "width" << width;
        m_stream.appendMSB(unsigned(code), width);
    }
    int emitLatch(int from, int to);
    void emitBinaryRun(std::size_t &position);
    void resolveSpecials(int mode, std::size_t start);

    std::vector<Entry> m_entries;
    BitVector m_stream;
};

int HighLevelEncoder::emitLatch(int from, int to)
{
    if (from == to)
        return from;
    const Step &latch = latchTable[from][to];
    qCDebug(lcTarvik) << "latch" << latch.code << "width" << modeWidth[from];
    m_stream.appendMSB(unsigned(latch.code), modeWidth[from]);
    return latch.mode;
}

void HighLevelEncoder::emitBinaryRun(std::size_t &position)
{
    std::size_t end = position;
    while (end < m_entries.size() && modeOf(m_entries[end]) == Binary)
        ++end;
    // Runs are never split: the 11-bit length field holds 2,078 bytes, and a longer
    // run makes the stream too large for any symbol anyway.
    const int length = int(end - position);
    qCDebug(lcTarvik) << "binary length" << length;
    if (length < 32) {
        m_stream.appendMSB(unsigned(length), 5);
    } else {
        m_stream.appendMSB(0, 5);
        m_stream.appendMSB(unsigned(length - 31), 11);
    }
    for (; position < end; ++position) {
        const int byte = codeOf(m_entries[position]);
        qCDebug(lcTarvik) << "binary data" << byte;
        m_stream.appendMSB(unsigned(byte), 8);
    }
}

BitVector HighLevelEncoder::run()
{
    int current = Upper;
    std::size_t position = 0;
    while (position < m_entries.size()) {
        if (modeOf(m_entries[position]) == Special)
            resolveSpecials(current, position);
        const Entry entry = m_entries[position];
        const int mode = modeOf(entry);

        if (mode == Binary) {
            // Binary shift returns to the mode it was issued from, so only the
            // latches on the way there change the current mode.
            for (int next = emitLatch(current, Binary); next != Binary; next = emitLatch(current, Binary))
                current = next;
            emitBinaryRun(position);
            continue;
        }

        if (mode != current) {
            const std::size_t next = position + 1;
            if (next < m_entries.size() && modeOf(m_entries[next]) == Special)
                resolveSpecials(mode, next);
            const bool mayShift = next == m_entries.size() || modeOf(m_entries[next]) == current;
            qCDebug(lcTarvik) << "mode change" << modeNames[current] << modeNames[mode] << mayShift << 1;
            const int shift = shiftTable[current][mode];
            if (mayShift && shift >= 0) {
                qCDebug(lcTarvik) << "shift" << shift << "width" << modeWidth[current];
                m_stream.appendMSB(unsigned(shift), modeWidth[current]);
                write(codeOf(entry), modeWidth[mode]);
                ++position;
                continue;
            }
            while (current != mode)
                current = emitLatch(current, mode);
        }
        write(codeOf(entry), modeWidth[mode]);
        ++position;
    }
    return std::move(m_stream);
}

// Resolves the run of Special entries that starts at `start` for the mode `mode`:
// first everything the mode holds, then from the end whatever the entry after the run
// holds, and finally the first entry with its fallback, continuing from there.
void HighLevelEncoder::resolveSpecials(int mode, std::size_t start)
{
    std::size_t end = start;
    while (end < m_entries.size() && modeOf(m_entries[end]) == Special)
        ++end;

    const auto availableIn = [this](std::size_t index, int wanted) {
        return wanted != NoMode && specialTable[codeOf(m_entries[index])][wanted].mode == wanted;
    };
    const auto replace = [this](std::size_t index, int wanted) {
        const Step &step = specialTable[codeOf(m_entries[index])][wanted];
        m_entries[index] = makeEntry(step.mode, step.code);
    };

    for (std::size_t i = start; i < end; ++i) {
        if (modeOf(m_entries[i]) == Special && availableIn(i, mode)) {
            replace(i, mode);
            qCDebug(lcTarvik) << "special resolved to current mode by forward search";
        }
    }

    if (end < m_entries.size()) {
        const int following = modeOf(m_entries[end]);
        for (std::size_t i = end; i-- > start;) {
            if (modeOf(m_entries[i]) != Special || !availableIn(i, following))
                break;
            replace(i, following);
            qCDebug(lcTarvik) << "special resolved by backward search";
        }
    }

    if (modeOf(m_entries[start]) == Special)
        replace(start, mode);
    if (start + 1 < m_entries.size() && modeOf(m_entries[start + 1]) == Special)
        resolveSpecials(modeOf(m_entries[start]), start + 1);
}

} // namespace

BitVector AztecBarcode::encode(const QByteArray &payload)
{
    return HighLevelEncoder(payload).run();
}

} // namespace Tarvik
