#include "code93barcode_p.h"

#include "code39barcode_p.h"

#include <QDebug>
#include <QVarLengthArray>

#include <algorithm>
#include <array>

namespace Tarvik {

namespace {

// AIM USS Code 93, table 1: the modules of each symbol from left to right, '1' for a bar.
constexpr std::array<const char16_t *, 48> symbolPatterns {
    u"100010100", u"101001000", u"101000100", u"101000010", u"100101000", // 0-4
    u"100100100", u"100100010", u"101010000", u"100010010", u"100001010", // 5-9
    u"110101000", u"110100100", u"110100010", u"110010100", u"110010010", // A-E
    u"110001010", u"101101000", u"101100100", u"101100010", u"100110100", // F-J
    u"100011010", u"101011000", u"101001100", u"101000110", u"100101100", // K-O
    u"100010110", u"110110100", u"110110010", u"110101100", u"110100110", // P-T
    u"110010110", u"110011010", u"101101100", u"101100110", u"100110110", // U-Y
    u"100111010", u"100101110", u"111010100", u"111010010", u"111001010", // Z - . space $
    u"101101110", u"101110110", u"110101110", u"100100110", u"111011010", // / + % ($) (%)
    u"111010110", u"100110010", u"101011110", // (/) (+) start/stop
};

constexpr int space = 38;
constexpr int dollar = 39;
constexpr int percent = 42;
constexpr int shiftDollar = 43;
constexpr int shiftPercent = 44;
constexpr int shiftSlash = 45;
constexpr int shiftPlus = 46;
constexpr int startStop = 47;

constexpr int letter(char c)
{
    return 10 + (c - 'A');
}

// One byte in full ASCII: its symbol, preceded by a shift unless `shift` is 0.
struct FullAsciiEntry
{
    qint8 shift = 0;
    qint8 id = 0;
};

// AIM USS Code 93, full ASCII table; characters with a symbol of their own use it alone.
constexpr std::array<FullAsciiEntry, 128> makeFullAscii()
{
    std::array<FullAsciiEntry, 128> table {};
    const auto shifted = [&table](int from, int to, int shift, char firstLetter) {
        for (int byte = from; byte <= to; ++byte)
            table[byte] = {qint8(shift), qint8(letter(char(firstLetter + byte - from)))};
    };
    const auto plain = [&table](int byte, int id) { table[byte] = {0, qint8(id)}; };

    shifted(0, 0, shiftPercent, 'U');
    shifted(1, 26, shiftDollar, 'A');
    shifted(27, 31, shiftPercent, 'A');
    plain(' ', space);
    shifted('!', '#', shiftSlash, 'A');
    plain('$', dollar);
    plain('%', percent);
    shifted('&', '*', shiftSlash, 'F');
    plain('+', 41);
    shifted(',', ',', shiftSlash, 'L');
    plain('-', 36);
    plain('.', 37);
    plain('/', 40);
    for (int digit = 0; digit < 10; ++digit)
        plain('0' + digit, digit);
    shifted(':', ':', shiftSlash, 'Z');
    shifted(';', '?', shiftPercent, 'F');
    shifted('@', '@', shiftPercent, 'V');
    for (char c = 'A'; c <= 'Z'; ++c)
        plain(c, letter(c));
    shifted('[', '_', shiftPercent, 'K');
    shifted('`', '`', shiftPercent, 'W');
    shifted('a', 'z', shiftPlus, 'A');
    shifted('{', '~', shiftPercent, 'P');
    shifted(127, 127, shiftPercent, 'T');
    return table;
}

constexpr std::array<FullAsciiEntry, 128> fullAscii = makeFullAscii();

// Weights run 1, 2, ..., maximumWeight from the rightmost ID leftwards, then start again.
template<typename Ids> int checkCharacter(const Ids &ids, int maximumWeight)
{
    // One reduction at the end: weights of at most 20 on IDs below 47 keep the sum of the
    // longest payload far within 64 bits.
    qint64 sum = 0;
    int weight = 1;
    for (auto id = ids.crbegin(); id != ids.crend(); ++id) {
        sum += weight * *id;
        weight = weight == maximumWeight ? 1 : weight + 1;
    }
    return int(sum % 47);
}

// The symbol IDs of a payload of bytes below 128, then the check characters C and K.
template<typename Ids> void appendSymbolIds(QByteArrayView payload, Ids &ids)
{
    ids.reserve(2 * payload.size() + 2);
    for (const char byte : payload) {
        const FullAsciiEntry entry = fullAscii[uchar(byte)];
        if (entry.shift)
            ids.append(entry.shift);
        ids.append(entry.id);
    }
    ids.append(checkCharacter(ids, 20));
    ids.append(checkCharacter(ids, 15));
}

} // namespace

QList<bool> Code93Barcode::sequenceForID(int id)
{
    if (id < 0 || id >= int(symbolPatterns.size())) {
        qWarning("Code93Barcode::sequenceForID called with unknown ID");
        return {};
    }
    return sequenceFromPattern(symbolPatterns[id]);
}

QList<int> Code93Barcode::symbolIDs(QByteArrayView payload)
{
    QList<int> ids;
    // Full ASCII ends at 127; a symbol without the bytes beyond would read as another payload.
    if (payload.isEmpty() || payload.size() > maximumPayload
        || !std::all_of(payload.begin(), payload.end(),
                        [](char byte) { return uchar(byte) < fullAscii.size(); }))
        return ids;
    appendSymbolIds(payload, ids);
    return ids;
}

Encoded encodeCode93(const QVariant &data, const SymbolOptions &)
{
    const OrRefusal<QByteArray> bytes = asciiBytes(Code93, data, Code93Barcode::maximumPayload);
    if (!bytes)
        return bytes.refusal();
    // On the stack for the payloads of most labels.
    QVarLengthArray<qint8, 256> ids;
    appendSymbolIds(*bytes, ids);
    Encoded encoded = linearGrid(Code93, 9 * qint64(ids.size() + 2) + 1);
    if (encoded.isRefused())
        return encoded;
    // The same modules as sequenceForID() gives, expanded once into bytes to copy.
    using SymbolModules = std::array<quint8, 9>;
    static const std::array<SymbolModules, symbolPatterns.size()> modules = [] {
        std::array<SymbolModules, symbolPatterns.size()> table {};
        for (std::size_t id = 0; id < table.size(); ++id) {
            for (int i = 0; i < 9; ++i)
                table[id][i] = symbolPatterns[id][i] == u'1';
        }
        return table;
    }();
    quint8 *module = encoded.grid.row(0);
    const auto writeSymbol
        = [&module](int id) { module = std::copy(modules[id].cbegin(), modules[id].cend(), module); };

    writeSymbol(startStop);
    for (const int id : ids)
        writeSymbol(id);
    writeSymbol(startStop);
    *module = 1; // termination bar
    return encoded;
}

} // namespace Tarvik
