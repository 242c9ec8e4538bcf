#include "itf14barcode_p.h"

#include "eanupc_p.h"
#include "linearmodules_p.h"

#include <array>

namespace Tarvik {

namespace {

// Interleaved 2 of 5 (ISO/IEC 16390): each digit five elements, two of them wide (a
// 1, first element in the highest bit); a pair of digits interleaves the first's
// bars with the second's spaces.
constexpr std::array<quint8, 10> digitElements {0b00110, 0b10001, 0b01001, 0b11000, 0b00101,
                                                0b10100, 0b01100, 0b00011, 0b10010, 0b01010};

constexpr int digitCount = 14;
constexpr int narrow = 1;
constexpr int wide = 3;
constexpr int startModules = 4; // narrow bar, space, bar, space
constexpr int stopModules = wide + 2 * narrow; // wide bar, narrow space, narrow bar
constexpr int pairModules = 2 * (3 * narrow + 2 * wide);
constexpr int barsWidth = startModules + digitCount / 2 * pairModules + stopModules;
// GS1 General Specifications 5.3.2.4: bearer bars of 4.8 modules above and below bars
// about 32 modules high. A linear symbol's rows are scaled to the height it is drawn
// at, so one row of bearer on either side of six of bars keeps that proportion: at
// GS1's height each row is about 5 modules high.
constexpr int bearerRows = 1;
constexpr int barRows = 6;

void writeBars(ModuleWriter &writer, QStringView digits)
{
    writer.put(0b1010, startModules);
    for (qsizetype pair = 0; pair < digits.size(); pair += 2) {
        const quint8 bars = digitElements[digits[pair].unicode() - u'0'];
        const quint8 spaces = digitElements[digits[pair + 1].unicode() - u'0'];
        for (int element = 4; element >= 0; --element) {
            writer.run(true, (bars >> element) & 1 ? wide : narrow);
            writer.run(false, (spaces >> element) & 1 ? wide : narrow);
        }
    }
    writer.run(true, wide);
    writer.run(false, narrow);
    writer.run(true, narrow);
}

ModuleGrid symbolGrid(QStringView digits)
{
    ModuleGrid grid(barsWidth, bearerRows + barRows + bearerRows);
    ModuleWriter bars(grid.row(bearerRows));
    writeBars(bars, digits);
    for (int y = 0; y < grid.height(); ++y) {
        if (y < bearerRows || y >= bearerRows + barRows)
            std::fill_n(grid.row(y), barsWidth, quint8(1));
        else if (y > bearerRows)
            std::copy_n(grid.row(bearerRows), barsWidth, grid.row(y));
    }
    return grid;
}

} // namespace

Encoded encodeItf14(const QVariant &data, const SymbolOptions &)
{
    const QString text = payloadText(data);
    const qsizetype bad = firstNonDigit(text);
    if (bad >= 0) {
        return Encoded::refusal(Barcode::InvalidCharacterError,
                                QStringLiteral("ITF-14 cannot encode %1").arg(describeCharacter(data, bad)));
    }
    const QString takes = QStringLiteral("ITF-14 takes 13 digits, or 14 with a correct check digit");
    if (text.size() != digitCount - 1 && text.size() != digitCount)
        return Encoded::refusal(Barcode::InvalidDataError, takes);
    const QStringView number = QStringView(text).first(digitCount - 1);
    const int check = EanUpc::checkDigit(number);
    if (text.size() == digitCount && text.back() != QChar(u'0' + check)) {
        return Encoded::refusal(
            Barcode::InvalidDataError,
            QStringLiteral("%1; the check digit of %2 is %3").arg(takes, number).arg(check));
    }
    std::array<char16_t, digitCount> digits;
    std::copy_n(number.utf16(), number.size(), digits.begin());
    digits.back() = char16_t(u'0' + check);
    const QStringView all(digits.data(), digitCount);
    Encoded encoded;
    encoded.grid = symbolGrid(all);
    // The payload itself is the text where it gave every digit.
    if (text.size() != digitCount)
        encoded.text.text = all.toString();
    return encoded;
}

} // namespace Tarvik
