#include "codabarbarcode_p.h"

#include "linearmodules_p.h"

#include <algorithm>

#include <array>

namespace Tarvik {

namespace {

struct CodabarCharacter
{
    char16_t character;
    quint8 elements; // bar, space, ... bar (seven elements, the first in bit 6), 1 for wide
};

// ANSI/AIM BC3 (Codabar), table 1.
constexpr std::array<CodabarCharacter, 20> codabarCharacters {{
    {u'0', 0x03}, {u'1', 0x06}, {u'2', 0x09}, {u'3', 0x60}, {u'4', 0x12}, {u'5', 0x42}, {u'6', 0x21},
    {u'7', 0x24}, {u'8', 0x30}, {u'9', 0x48}, {u'-', 0x0C}, {u'$', 0x18}, {u':', 0x45}, {u'/', 0x51},
    {u'.', 0x54}, {u'+', 0x15}, {u'A', 0x1A}, {u'B', 0x29}, {u'C', 0x0B}, {u'D', 0x0E},
}};
constexpr int dataCharacters = 16; // the table's first 16; A to D start and stop only

constexpr int wide = 3;

// A character's modules, 1 for a bar: seven elements, wide ones three modules.
struct Pattern
{
    std::array<quint8, 13> modules {};
    int width = 0; // 0: no character
};

constexpr Pattern patternOf(quint8 elements)
{
    Pattern pattern;
    for (int element = 6; element >= 0; --element) {
        const int length = (elements >> element) & 1 ? wide : 1;
        for (int i = 0; i < length; ++i)
            pattern.modules[std::size_t(pattern.width++)] = quint8(element % 2 == 0);
    }
    return pattern;
}

// Each ASCII character's pattern as a data character and as a start or stop character
// (small letters included); looked up, not searched or built, per character.
struct CharacterTable
{
    std::array<Pattern, 128> data {};
    std::array<Pattern, 128> startStop {};
};

constexpr CharacterTable makeCharacterTable()
{
    CharacterTable table;
    for (int i = 0; i < int(codabarCharacters.size()); ++i) {
        const CodabarCharacter &entry = codabarCharacters[std::size_t(i)];
        if (i < dataCharacters) {
            table.data[entry.character] = patternOf(entry.elements);
        } else {
            table.startStop[entry.character] = patternOf(entry.elements);
            table.startStop[entry.character - u'A' + u'a'] = patternOf(entry.elements);
        }
    }
    return table;
}

constexpr CharacterTable characterTable = makeCharacterTable();

// The pattern of a character, or null.
const Pattern *patternFor(QChar character, bool startOrStop)
{
    if (character.unicode() >= 128)
        return nullptr;
    const Pattern &pattern
        = (startOrStop ? characterTable.startStop : characterTable.data)[character.unicode()];
    return pattern.width ? &pattern : nullptr;
}

} // namespace

Encoded encodeCodabar(const QVariant &data, const SymbolOptions &)
{
    const QString text = payloadText(data);
    const qsizetype last = text.size() - 1;
    if (text.size() < 2 || !patternFor(text.front(), true) || !patternFor(text.back(), true)) {
        return Encoded::refusal(Barcode::InvalidDataError,
                                QStringLiteral("Codabar begins and ends with a start and a stop character, "
                                               "A, B, C or D"));
    }
    if (text.size() == 2) {
        return Encoded::refusal(
            Barcode::InvalidDataError,
            QStringLiteral("Codabar needs a data character between its start and stop characters"));
    }
    qint64 width = -1; // no gap after the stop character
    for (qsizetype i = 0; i < text.size(); ++i) {
        const Pattern *pattern = patternFor(text[i], i == 0 || i == last);
        if (!pattern) {
            return Encoded::refusal(
                Barcode::InvalidCharacterError,
                QStringLiteral("Codabar cannot encode %1").arg(describeCharacter(data, i)));
        }
        width += pattern->width + 1;
    }
    Encoded encoded = linearGrid(Codabar, width);
    if (encoded.isRefused())
        return encoded;
    // The grid's modules start light: each character's gap is left as it is.
    quint8 *module = encoded.grid.row(0);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const Pattern &pattern = *patternFor(text[i], i == 0 || i == last);
        if (i > 0)
            ++module;
        module = std::copy_n(pattern.modules.cbegin(), pattern.width, module);
    }
    // Small start and stop characters are written, and shown, as capitals.
    if (text.front().isLower() || text.back().isLower())
        encoded.text.text = text.toUpper();
    return encoded;
}

} // namespace Tarvik
