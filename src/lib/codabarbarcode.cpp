#include "codabarbarcode_p.h"

#include "linearmodules_p.h"

#include <array>
#include <vector>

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

int elementsOf(QChar character, bool startOrStop)
{
    const char16_t wanted = startOrStop ? character.toUpper().unicode() : character.unicode();
    const int first = startOrStop ? dataCharacters : 0;
    const int end = startOrStop ? int(codabarCharacters.size()) : dataCharacters;
    for (int i = first; i < end; ++i) {
        if (codabarCharacters[i].character == wanted)
            return codabarCharacters[i].elements;
    }
    return -1;
}

int widthOf(int elements)
{
    return 7 + (wide - 1) * qPopulationCount(quint8(elements));
}

void writeCharacter(ModuleWriter &writer, int elements)
{
    for (int element = 6; element >= 0; --element)
        writer.run(element % 2 == 0, (elements >> element) & 1 ? wide : 1);
}

} // namespace

Encoded encodeCodabar(const QVariant &data, const SymbolOptions &)
{
    const QString text = payloadText(data);
    const qsizetype last = text.size() - 1;
    if (text.size() < 2 || elementsOf(text.front(), true) < 0 || elementsOf(text.back(), true) < 0) {
        return Encoded::refusal(Barcode::InvalidDataError,
                                QStringLiteral("Codabar begins and ends with a start and a stop character, "
                                               "A, B, C or D"));
    }
    if (text.size() == 2) {
        return Encoded::refusal(
            Barcode::InvalidDataError,
            QStringLiteral("Codabar needs a data character between its start and stop characters"));
    }
    std::vector<int> characters(std::size_t(text.size()));
    qint64 width = -1; // no gap after the stop character
    for (qsizetype i = 0; i < text.size(); ++i) {
        characters[std::size_t(i)] = elementsOf(text[i], i == 0 || i == last);
        if (characters[std::size_t(i)] < 0) {
            return Encoded::refusal(
                Barcode::InvalidCharacterError,
                QStringLiteral("Codabar cannot encode %1").arg(describeCharacter(data, i)));
        }
        width += widthOf(characters[std::size_t(i)]) + 1;
    }
    Encoded encoded = linearGrid(Codabar, width);
    if (encoded.isRefused())
        return encoded;
    ModuleWriter writer(encoded.grid.row(0));
    for (std::size_t i = 0; i < characters.size(); ++i) {
        if (i > 0)
            writer.run(false, 1);
        writeCharacter(writer, characters[i]);
    }
    encoded.text.text = text.toUpper();
    return encoded;
}

} // namespace Tarvik
