#include "code39barcode_p.h"

#include "code39fullascii_p.h"

#include <QChar>

#include <algorithm>

#include <array>

namespace Tarvik {

namespace {

struct Code39Character
{
    char character;
    const char16_t *pattern; // bar, space, bar, ... (nine elements), '1' for a wide element
};

// ISO/IEC 16388, table 1.
constexpr std::array<Code39Character, 43> code39Characters {{
    {'0', u"000110100"}, {'1', u"100100001"}, {'2', u"001100001"}, {'3', u"101100000"}, {'4', u"000110001"},
    {'5', u"100110000"}, {'6', u"001110000"}, {'7', u"000100101"}, {'8', u"100100100"}, {'9', u"001100100"},
    {'A', u"100001001"}, {'B', u"001001001"}, {'C', u"101001000"}, {'D', u"000011001"}, {'E', u"100011000"},
    {'F', u"001011000"}, {'G', u"000001101"}, {'H', u"100001100"}, {'I', u"001001100"}, {'J', u"000011100"},
    {'K', u"100000011"}, {'L', u"001000011"}, {'M', u"101000010"}, {'N', u"000010011"}, {'O', u"100010010"},
    {'P', u"001010010"}, {'Q', u"000000111"}, {'R', u"100000110"}, {'S', u"001000110"}, {'T', u"000010110"},
    {'U', u"110000001"}, {'V', u"011000001"}, {'W', u"111000000"}, {'X', u"010010001"}, {'Y', u"110010000"},
    {'Z', u"011010000"}, {'-', u"010000101"}, {'.', u"110000100"}, {' ', u"011000100"}, {'$', u"010101000"},
    {'/', u"010100010"}, {'+', u"010001010"}, {'%', u"000101010"},
}};

constexpr const char16_t *startStopPattern = u"010010100";

const char16_t *patternFor(char16_t character)
{
    for (const Code39Character &entry : code39Characters) {
        if (entry.character == character)
            return entry.pattern;
    }
    return nullptr;
}

// A character's 12 modules (bars at even element indexes, two modules for a wide
// element, one for a narrow) and the light gap after it, 1 for a bar.
using CharacterModules = std::array<quint8, 13>;

CharacterModules modulesOf(const char16_t *pattern)
{
    CharacterModules modules {};
    quint8 *module = modules.data();
    for (int i = 0; i < 9; ++i)
        module = std::fill_n(module, pattern[i] == u'1' ? 2 : 1, quint8(i % 2 == 0));
    return modules;
}

// The modules of every byte after its upper-case mapping, and whether Code 39 holds it;
// built once, since the mapping, the search and the expansion cost more than copying.
struct ByteTable
{
    std::array<CharacterModules, 256> modules;
    std::array<bool, 256> holds;
};

const ByteTable &byteTable()
{
    static const ByteTable table = [] {
        ByteTable built {};
        for (int byte = 0; byte < 256; ++byte) {
            const char16_t *pattern = patternFor(QChar(char16_t(byte)).toUpper().unicode());
            built.holds[byte] = pattern;
            if (pattern)
                built.modules[byte] = modulesOf(pattern);
        }
        return built;
    }();
    return table;
}

// Full ASCII: the payload's ASCII characters as the Code 39 characters that stand for them.
OrRefusal<QByteArray> fullAsciiCharacters(const QVariant &data, const QByteArray &bytes)
{
    qsizetype beyond = 0;
    std::optional<QByteArray> characters = code39FullAscii(bytes, &beyond);
    if (!characters)
        return refuseCharacter(Code39, data, beyond);
    return *characters;
}

} // namespace

QList<bool> sequenceFromPattern(QStringView pattern)
{
    QList<bool> sequence(9);
    for (int i = 0; i < 9; ++i)
        sequence[i] = pattern.at(i) == u'1';
    return sequence;
}

Encoded encodeCode39(const QVariant &data, const SymbolOptions &options)
{
    OrRefusal<QByteArray> bytes = latin1Bytes(Code39, data);
    if (!bytes)
        return bytes.refusal();
    if (options.isFullAscii()) {
        bytes = fullAsciiCharacters(data, *bytes);
        if (!bytes)
            return bytes.refusal();
    }

    // A symbol without one of the characters would read as a different payload.
    const ByteTable &table = byteTable();
    const auto unencodable = std::find_if(bytes->cbegin(), bytes->cend(),
                                          [&table](char byte) { return !table.holds[uchar(byte)]; });
    if (unencodable != bytes->cend())
        return refuseCharacter(Code39, data, unencodable - bytes->cbegin());

    // Start, gap, 13 modules a character with its gap, stop.
    Encoded encoded = linearGrid(Code39, 13 * qint64(bytes->size()) + 25);
    if (encoded.isRefused())
        return encoded;
    static const CharacterModules startStop = modulesOf(startStopPattern);
    quint8 *module = std::copy(startStop.cbegin(), startStop.cend(), encoded.grid.row(0));
    bool smallLetters = false;
    for (const char byte : *bytes) {
        const CharacterModules &character = table.modules[uchar(byte)];
        module = std::copy(character.cbegin(), character.cend(), module);
        smallLetters |= byte >= 'a' && byte <= 'z';
    }
    std::copy(startStop.cbegin(), startStop.cend() - 1, module); // no gap after the stop
    // As encoded: letters in upper case; with full ASCII, whose pairs hold no small
    // letters, the payload as it is.
    if (smallLetters)
        encoded.text.text = QString::fromLatin1(*bytes).toUpper();
    return encoded;
}

} // namespace Tarvik
