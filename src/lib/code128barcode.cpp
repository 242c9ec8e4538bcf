#include "code128barcode_p.h"

#include "code128codesets_p.h"
#include "gs1elementstring_p.h"
#include "tarviklogging_p.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace Tarvik {

namespace {

using CodeSet = Code128Barcode::CodeSet;

// GS1 General Specifications, 5.4.1: application identifiers and their data together,
// without FNC1, the symbol's other auxiliary characters.
constexpr qsizetype maximumGs1DataCharacters = 48;

// ISO/IEC 15417, table 1: the modules of each symbol value from left to right as an
// 11-bit number, most significant bit first, 1 for a bar.
constexpr std::array<quint16, 106> symbolPatterns {
    1740, 1644, 1638, 1176, 1164, 1100, 1224, 1220, 1124, 1608, //
    1604, 1572, 1436, 1244, 1230, 1484, 1260, 1254, 1650, 1628, //
    1614, 1764, 1652, 1902, 1868, 1836, 1830, 1892, 1844, 1842, //
    1752, 1734, 1590, 1304, 1112, 1094, 1416, 1128, 1122, 1672, //
    1576, 1570, 1464, 1422, 1134, 1496, 1478, 1142, 1910, 1678, //
    1582, 1768, 1762, 1774, 1880, 1862, 1814, 1896, 1890, 1818, //
    1914, 1602, 1930, 1328, 1292, 1200, 1158, 1068, 1062, 1424, //
    1412, 1232, 1218, 1076, 1074, 1554, 1616, 1978, 1556, 1146, //
    1340, 1212, 1182, 1508, 1268, 1266, 1956, 1940, 1938, 1758, //
    1782, 1974, 1400, 1310, 1118, 1512, 1506, 1960, 1954, 1502, //
    1518, 1886, 1966, 1668, 1680, 1692,
};
constexpr int symbolModules = 11;

// The stop pattern 1100011101011, final two-module bar included.
constexpr unsigned stopPattern = 0x18EB;
constexpr int stopModules = 13;

bool isDigit(uchar c)
{
    return c >= '0' && c <= '9';
}

Code128Barcode::Operation switchTo(CodeSet target, CodeSet current)
{
    const bool start = current == CodeSet::Start;
    switch (target) {
    case CodeSet::A:
        return start ? Code128Barcode::StartA : Code128Barcode::CodeA;
    case CodeSet::B:
        return start ? Code128Barcode::StartB : Code128Barcode::CodeB;
    default:
        return start ? Code128Barcode::StartC : Code128Barcode::CodeC;
    }
}

int dataValue(QByteArrayView payload, qsizetype position, CodeSet codeSet)
{
    const uchar c = uchar(payload[position]);
    switch (codeSet) {
    case CodeSet::C:
        return 10 * (c - '0') + (uchar(payload[position + 1]) - '0');
    case CodeSet::A:
        return c < 32 ? c + 64 : c - 32;
    default:
        return c - 32;
    }
}

// Code128Barcode::selectCodeSet, here where the walk over the payload can have it inline.
inline Code128Barcode::Selection selectByRules(const Code128Barcode::LookAhead &lookAhead, qsizetype position,
                                               CodeSet current)
{
    const QByteArrayView payload = lookAhead.payload();
    const uchar c = uchar(payload[position]);
    const qsizetype digits = lookAhead.digits(position);
    const bool digitsToEnd = position + digits == payload.size();

    if (current == CodeSet::C && digits >= 2)
        return {Code128Barcode::NoOperation, CodeSet::C};
    // A digit run pays for a switch to C when it is long, or when it saves the switch
    // back by opening or closing the symbol.
    if (digits >= 6 || (digits >= 4 && (position == 0 || digitsToEnd))
        || (digits == payload.size() && (digits == 2 || digits == 4)))
        return {switchTo(CodeSet::C, current), CodeSet::C};
    if ((current == CodeSet::A && c < 96) || (current == CodeSet::B && c >= 32))
        return {Code128Barcode::NoOperation, current};

    // How far set A and set B could go on after this character.
    const qsizetype a = lookAhead.setA(position + 1);
    const qsizetype b = lookAhead.setB(position + 1);
    switch (current) {
    case CodeSet::A:
        return b < a ? Code128Barcode::Selection {Code128Barcode::Shift, CodeSet::B}
                     : Code128Barcode::Selection {Code128Barcode::CodeB, CodeSet::B};
    case CodeSet::B:
        return a > b ? Code128Barcode::Selection {Code128Barcode::CodeA, CodeSet::A}
                     : Code128Barcode::Selection {Code128Barcode::Shift, CodeSet::A};
    default: {
        const CodeSet target = c < 32 ? CodeSet::A : c >= 96 ? CodeSet::B : a > b ? CodeSet::A : CodeSet::B;
        return {switchTo(target, current), target};
    }
    }
}

enum class Role { Start, Operation, Data, Checksum };

// Walks the payload and hands every symbol before the stop pattern to `write`, with
// its role, its value and, for the check symbol, the weighted sum it comes from; the
// code sets come from `select` (a position and the current set, or the start state).
// In GS1 data every group separator is written as FNC1, which all three code
// sets hold, and FNC1 follows the start symbol.
template<bool gs1, typename Select, typename Writer>
void walkSymbols(QByteArrayView payload, Select &&select, Writer &&write)
{
    const Code128Barcode::Selection start = select(0, CodeSet::Start);
    write(Role::Start, int(start.operation), 0);
    // Wide enough for the weighted sum of the longest payload: at most two symbols of
    // value 106 or less per byte gives 106 * (2n)^2 / 2, about 2e18 for n = maximumPayload.
    qint64 sum = start.operation;
    qint64 weight = 1;
    CodeSet current = start.codeSet;
    if constexpr (gs1) {
        write(Role::Operation, int(Code128Barcode::Fnc1), 0);
        sum += weight++ * Code128Barcode::Fnc1;
    }

    qsizetype position = 0;
    while (position < payload.size()) {
        if (gs1 && payload[position] == Gs1ElementString::groupSeparator) {
            write(Role::Operation, int(Code128Barcode::Fnc1), 0);
            sum += weight++ * Code128Barcode::Fnc1;
            ++position;
            continue;
        }
        const Code128Barcode::Selection selection = select(position, current);
        if (selection.operation != Code128Barcode::NoOperation) {
            write(Role::Operation, int(selection.operation), 0);
            sum += weight++ * selection.operation;
        }
        const int value = dataValue(payload, position, selection.codeSet);
        write(Role::Data, value, 0);
        sum += weight++ * value;
        if (selection.operation != Code128Barcode::Shift)
            current = selection.codeSet;
        position += current == CodeSet::C ? 2 : 1;
    }
    write(Role::Checksum, int(sum % 103), sum);
}

// The symbols of the look-ahead rules, or of the plan with the fewest where the rules
// write more.
template<bool gs1, typename Writer> void writeSymbols(QByteArrayView payload, Writer &&write)
{
    const Code128Barcode::LookAhead lookAhead(payload);
    if (Code128CodeSetPlan::mayWriteFewer(lookAhead, gs1)) {
        if (const std::optional<Code128CodeSetPlan> plan
            = Code128CodeSetPlan::fewerThanRules(lookAhead, gs1)) {
            walkSymbols<gs1>(
                payload,
                [&plan](qsizetype position, CodeSet current) {
                    return current == CodeSet::Start ? plan->start() : plan->at(position);
                },
                write);
            return;
        }
    }
    walkSymbols<gs1>(
        payload,
        [&lookAhead](qsizetype position, CodeSet current) {
            return selectByRules(lookAhead, position, current);
        },
        write);
}

// Bytes from 128 up would need FNC4, which readers handle inconsistently; a symbol
// without them would read as another payload.
bool canEncode(QByteArrayView payload)
{
    return !payload.isEmpty() && payload.size() <= Code128Barcode::maximumPayload
        && std::all_of(payload.begin(), payload.end(), [](char c) { return uchar(c) < 128; });
}

} // namespace

Code128Barcode::LookAhead::LookAhead(QByteArrayView payload)
    : m_payload(payload)
    , m_runs(payload.size() + 1)
{
    Q_ASSERT(payload.size() <= maximumPayload);
    for (qsizetype i = payload.size(); i-- > 0;) {
        const uchar c = uchar(payload[i]);
        const Runs &next = m_runs[i + 1];
        m_runs[i]
            = {isDigit(c) ? next.digits + 1 : 0, c <= 95 ? next.setA + 1 : 0, c >= 32 ? next.setB + 1 : 0};
    }
}

Code128Barcode::Selection Code128Barcode::selectCodeSet(const LookAhead &lookAhead, qsizetype position,
                                                        CodeSet current)
{
    return selectByRules(lookAhead, position, current);
}

BitVector Code128Barcode::encode(QByteArrayView payload, bool gs1)
{
    BitVector modules;
    if (!canEncode(payload))
        return modules;
    // At most a start, an operation and a data symbol per byte, a check and the stop.
    modules.reserve(symbolModules * int(2 * payload.size() + 2) + stopModules);
    const auto writer = [&modules](Role role, int value, qint64 sum) {
        const unsigned pattern = symbolPatterns[value];
        switch (role) {
        case Role::Start:
            qCDebug(lcTarvik) << "start symbol:" << value << pattern;
            break;
        case Role::Operation:
            qCDebug(lcTarvik) << "op symbol:" << value << pattern;
            break;
        case Role::Data:
            qCDebug(lcTarvik) << "data symbol:" << value << pattern;
            break;
        case Role::Checksum:
            qCDebug(lcTarvik) << "checksum:" << sum << pattern;
            break;
        }
        modules.appendMSB(pattern, symbolModules);
    };
    if (gs1)
        writeSymbols<true>(payload, writer);
    else
        writeSymbols<false>(payload, writer);
    modules.appendMSB(stopPattern, stopModules);
    return modules;
}

QList<int> Code128Barcode::symbolValues(QByteArrayView payload, bool gs1)
{
    QList<int> values;
    if (canEncode(payload)) {
        const auto writer = [&values](Role, int value, qint64) { values.append(value); };
        if (gs1)
            writeSymbols<true>(payload, writer);
        else
            writeSymbols<false>(payload, writer);
    }
    return values;
}

Encoded encodeCode128(const QVariant &data, const SymbolOptions &options)
{
    const bool gs1 = options.isGs1();
    constexpr qsizetype maximumPayload = Code128Barcode::maximumPayload;
    const OrRefusal<QByteArray> bytes = gs1 ? gs1Bytes(data) : asciiBytes(Code128, data, maximumPayload);
    if (!bytes)
        return bytes.refusal();
    if (gs1) {
        // Separators are written as FNC1, which is no data character.
        const qsizetype dataCharacters = bytes->size() - bytes->count(Gs1ElementString::groupSeparator);
        if (dataCharacters > maximumGs1DataCharacters)
            return Encoded::refusal(Barcode::CapacityError,
                                    QStringLiteral("the GS1 data has %1 characters; GS1-128 holds at most %2 "
                                                   "in one symbol (GS1 General Specifications, 5.4.1)")
                                        .arg(dataCharacters)
                                        .arg(maximumGs1DataCharacters));
    }
    const BitVector modules = Code128Barcode::encode(*bytes, gs1);
    Encoded encoded = linearGrid(Code128, modules.size());
    if (encoded.isRefused())
        return encoded;
    // The parenthesised form without the escapes of the payload's parentheses; GS1 data
    // given as bytes is UTF-8, as gs1Bytes() reads it.
    if (gs1) {
        const QString text
            = data.typeId() == QMetaType::QString ? data.toString() : QString::fromUtf8(data.toByteArray());
        encoded.text.text = Gs1ElementString::fromParenthesised(text).toParenthesised();
    }
    // Eight modules at a time: each byte of the bit vector, least significant bit
    // first, becomes the eight module bytes of its table entry.
    static const std::array<quint64, 256> expanded = [] {
        std::array<quint64, 256> table {};
        for (int byte = 0; byte < 256; ++byte) {
            quint8 bytes[8];
            for (int bit = 0; bit < 8; ++bit)
                bytes[bit] = (byte >> bit) & 1;
            std::memcpy(&table[byte], bytes, 8);
        }
        return table;
    }();
    const uchar *packed = modules.constData();
    const int count = modules.size();
    quint8 *module = encoded.grid.row(0);
    int i = 0;
    for (; i + 8 <= count; i += 8)
        std::memcpy(module + i, &expanded[packed[i / 8]], 8);
    for (; i < count; ++i)
        module[i] = (packed[i / 8] >> (i % 8)) & 1;
    return encoded;
}

} // namespace Tarvik
