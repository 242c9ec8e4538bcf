#include "gs1applicationidentifiers_p.h"

#include <QList>

#include <algorithm>
#include <array>
#include <iterator>

namespace Tarvik {

namespace {

// GS1 General Specifications, section 3.2. A run such as 310n stands for the ten identifiers whose last digit
// gives the decimal point's position.
constexpr Gs1ApplicationIdentifier identifiers[] = {
    {0, 0, 2, "N18,csum"}, // SSCC
    {1, 1, 2, "N14,csum"}, // GTIN
    {2, 2, 2, "N14,csum"}, // CONTENT
    {10, 10, 2, "X..20"}, // BATCH/LOT
    {11, 13, 2, "N6,yymmd0"}, // PROD DATE, DUE DATE, PACK DATE
    {15, 17, 2, "N6,yymmd0"}, // BEST BEFORE, SELL BY, USE BY
    {20, 20, 2, "N2"}, // VARIANT
    {21, 22, 2, "X..20"}, // SERIAL, CPV
    {30, 30, 2, "N..8"}, // VAR. COUNT
    {37, 37, 2, "N..8"}, // COUNT
    {90, 90, 2, "X..30"}, // INTERNAL
    {91, 99, 2, "X..90"}, // INTERNAL
    {235, 235, 3, "X..28"}, // TPX
    {240, 241, 3, "X..30"}, // ADDITIONAL ID, CUST. PART No.
    {242, 242, 3, "N..6"}, // MTO VARIANT
    {243, 243, 3, "X..20"}, // PCN
    {250, 251, 3, "X..30"}, // SECONDARY SERIAL, REF. TO SOURCE
    {253, 253, 3, "N13,csum X0..17"}, // GDTI
    {254, 254, 3, "X..20"}, // GLN EXTENSION COMPONENT
    {255, 255, 3, "N13,csum N0..12"}, // GCN
    {400, 401, 3, "X..30"}, // ORDER NUMBER, GINC
    {402, 402, 3, "N17,csum"}, // GSIN
    {403, 403, 3, "X..30"}, // ROUTE
    {410, 417, 3, "N13,csum"}, // SHIP TO LOC ... PARTY (GLNs)
    {420, 420, 3, "X..20"}, // SHIP TO POST
    {421, 421, 3, "N3 X..9"}, // SHIP TO POST with ISO country code
    {422, 422, 3, "N3"}, // ORIGIN
    {423, 423, 3, "N3..15"}, // COUNTRY - INITIAL PROCESS
    {424, 424, 3, "N3"}, // COUNTRY - PROCESS
    {425, 425, 3, "N3..15"}, // COUNTRY - DISASSEMBLY
    {426, 426, 3, "N3"}, // COUNTRY - FULL PROCESS
    {427, 427, 3, "X..3"}, // ORIGIN SUBDIVISION
    {710, 716, 3, "X..20"}, // NHRN
    {3100, 3169, 4, "N6"}, // net weight, lengths, areas, volumes (metric)
    {3200, 3299, 4, "N6"}, // the same in imperial units
    {3300, 3379, 4, "N6"}, // gross weight, logistic measures (metric)
    {3400, 3499, 4, "N6"}, // the same in imperial units
    {3500, 3579, 4, "N6"}, // areas and weights (imperial)
    {3600, 3699, 4, "N6"}, // volumes (imperial)
    {3900, 3909, 4, "N..15"}, // AMOUNT
    {3910, 3919, 4, "N3 N..15"}, // AMOUNT with ISO currency code
    {3920, 3929, 4, "N..15"}, // PRICE
    {3930, 3939, 4, "N3 N..15"}, // PRICE with ISO currency code
    {3940, 3943, 4, "N4"}, // PRCNT OFF
    {3950, 3955, 4, "N6"}, // PRICE/UoM
    {4300, 4301, 4, "X..35"}, // SHIP TO COMP, SHIP TO NAME
    {4302, 4306, 4, "X..70"}, // SHIP TO address lines
    {4307, 4307, 4, "X2"}, // SHIP TO COUNTRY
    {4308, 4308, 4, "X..30"}, // SHIP TO PHONE
    {4309, 4309, 4, "N20"}, // SHIP TO GEO
    {4310, 4311, 4, "X..35"}, // RTN TO COMP, RTN TO NAME
    {4312, 4316, 4, "X..70"}, // RTN TO address lines
    {4317, 4317, 4, "X2"}, // RTN TO COUNTRY
    {4318, 4318, 4, "X..20"}, // RTN TO POST
    {4319, 4319, 4, "X..30"}, // RTN TO PHONE
    {4320, 4320, 4, "X..35"}, // SRV DESCRIPTION
    {4321, 4323, 4, "N1"}, // DANGEROUS GOODS, AUTH LEAVE, SIG REQUIRED
    {4324, 4325, 4, "N6,yymmd0 N4,hhmm"}, // NBEF DEL DT, NAFT DEL DT
    {4326, 4326, 4, "N6,yymmdd"}, // REL DATE
    {7001, 7001, 4, "N13"}, // NSN
    {7002, 7002, 4, "X..30"}, // MEAT CUT
    {7003, 7003, 4, "N6,yymmdd N4,hhmm"}, // EXPIRY TIME
    {7004, 7004, 4, "N..4"}, // ACTIVE POTENCY
    {7005, 7005, 4, "X..12"}, // CATCH AREA
    {7006, 7006, 4, "N6,yymmdd"}, // FIRST FREEZE DATE
    {7007, 7007, 4, "N6,yymmdd N0..6"}, // HARVEST DATE, a single day or a range
    {7008, 7008, 4, "X..3"}, // AQUATIC SPECIES
    {7009, 7009, 4, "X..10"}, // FISHING GEAR TYPE
    {7010, 7010, 4, "X..2"}, // PROD METHOD
    {7011, 7011, 4, "N6,yymmdd N0..4"}, // TEST BY DATE
    {7020, 7022, 4, "X..20"}, // REFURB LOT, FUNC STAT, REV STAT
    {7023, 7023, 4, "X..30"}, // GIAI - ASSEMBLY
    {7030, 7039, 4, "N3 X..27"}, // PROCESSOR # s
    {7040, 7040, 4, "N1 X3"}, // UIC+EXT
    {7230, 7239, 4, "X2 X..28"}, // CERT # s
    {7240, 7240, 4, "X..20"}, // PROTOCOL
    {7241, 7241, 4, "N2"}, // AIDC MEDIA TYPE
    {7242, 7242, 4, "X..25"}, // VCN
    {8001, 8001, 4, "N14"}, // DIMENSIONS
    {8002, 8002, 4, "X..20"}, // CMT No.
    {8003, 8003, 4, "N14,csum X0..16"}, // GRAI
    {8004, 8004, 4, "X..30"}, // GIAI
    {8005, 8005, 4, "N6"}, // PRICE PER UNIT
    {8006, 8006, 4, "N14,csum N4"}, // ITIP
    {8007, 8007, 4, "X..34"}, // IBAN
    {8008, 8008, 4, "N6,yymmdd N2,hh N0..4"}, // PROD TIME
    {8009, 8009, 4, "X..50"}, // OPTSEN
    {8010, 8010, 4, "Y..30"}, // CPID
    {8011, 8011, 4, "N..12"}, // CPID SERIAL
    {8012, 8012, 4, "X..20"}, // VERSION
    {8013, 8013, 4, "X..25"}, // GMN
    {8017, 8018, 4, "N18,csum"}, // GSRN - PROVIDER, GSRN - RECIPIENT
    {8019, 8019, 4, "N..10"}, // SRIN
    {8020, 8020, 4, "X..25"}, // REF No.
    {8026, 8026, 4, "N14,csum N4"}, // ITIP CONTENT
    {8030, 8030, 4, "Z..90"}, // DIGSIG
    {8110, 8110, 4, "X..70"}, // coupon code (North America)
    {8111, 8111, 4, "N4"}, // POINTS
    {8112, 8112, 4, "X..70"}, // paperless coupon code (North America)
    {8200, 8200, 4, "X..70"}, // PRODUCT URL
};

// GS1 General Specifications, figure 7.8.5-2: the two-digit prefixes whose element
// strings have a length every reader knows, identifier included.
struct PredefinedLength
{
    int prefix;
    int length;
};
constexpr PredefinedLength predefinedLengths[] = {
    {0, 20}, {1, 16}, {2, 16}, {3, 16}, {4, 18},  {11, 8},  {12, 8},  {13, 8},  {14, 8},  {15, 8},  {16, 8},
    {17, 8}, {18, 8}, {19, 8}, {20, 4}, {31, 10}, {32, 10}, {33, 10}, {34, 10}, {35, 10}, {36, 10}, {41, 16},
};

struct Component
{
    char set = 'N';
    int minimum = 0;
    int maximum = 0;
    QByteArrayView checks;
};

QList<Component> components(const char *format)
{
    QList<Component> result;
    const QByteArrayView text(format);
    for (qsizetype start = 0; start < text.size();) {
        qsizetype end = text.indexOf(' ', start);
        if (end < 0)
            end = text.size();
        QByteArrayView part = text.sliced(start, end - start);
        start = end + 1;

        Component component;
        component.set = part.front();
        part = part.sliced(1);
        const qsizetype comma = part.indexOf(',');
        if (comma >= 0) {
            component.checks = part.sliced(comma + 1);
            part = part.first(comma);
        }
        const qsizetype dots = part.indexOf("..");
        if (dots < 0) {
            component.minimum = component.maximum = part.toInt();
        } else {
            component.minimum = dots == 0 ? 1 : part.first(dots).toInt();
            component.maximum = part.sliced(dots + 2).toInt();
        }
        result.append(component);
    }
    return result;
}

// GS1's character set 82, the characters of ISO/IEC 646 that all its carriers hold.
bool inSet82(char c)
{
    static constexpr QByteArrayView others = "!\"%&'()*+,-./:;<=>?_";
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || others.contains(c);
}

bool inSet(char set, char c)
{
    switch (set) {
    case 'N':
        return c >= '0' && c <= '9';
    case 'Y':
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || c == '#' || c == '-' || c == '/';
    case 'Z':
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-'
            || c == '_' || c == '=';
    default:
        return inSet82(c);
    }
}

QString setName(char set)
{
    switch (set) {
    case 'N':
        return QStringLiteral("digits");
    case 'Y':
        return QStringLiteral("digits, capital letters, '#', '-' and '/'");
    case 'Z':
        return QStringLiteral("the characters of base64url");
    default:
        return QStringLiteral("GS1's 82 characters");
    }
}

int number(QByteArrayView digits)
{
    int value = 0;
    for (const char c : digits)
        value = 10 * value + (c - '0');
    return value;
}

bool isLeapYear(int twoDigitYear)
{
    // GS1 dates fall within 50 years of today, so within 1951 to 2099: every fourth year.
    return twoDigitYear % 4 == 0;
}

QString checkDate(QByteArrayView digits, bool dayMayBeZero)
{
    const int month = number(digits.sliced(2, 2));
    const int day = number(digits.sliced(4, 2));
    static constexpr std::array<int, 12> monthDays {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool valid = month >= 1 && month <= 12 && (day != 0 || dayMayBeZero)
        && day <= monthDays[std::max(month, 1) - 1]
        && (month != 2 || day != 29 || isLeapYear(number(digits.first(2))));
    return valid ? QString() : QStringLiteral("'%1' is no date (YYMMDD)").arg(QLatin1StringView(digits));
}

QString checkComponent(const Component &component, QByteArrayView digits)
{
    for (qsizetype start = 0; start < component.checks.size();) {
        qsizetype end = component.checks.indexOf(',', start);
        if (end < 0)
            end = component.checks.size();
        const QByteArrayView check = component.checks.sliced(start, end - start);
        start = end + 1;
        if (check == "csum") {
            const int expected = gs1CheckDigit(digits.chopped(1));
            if (digits.back() - '0' != expected)
                return QStringLiteral("check digit is %1, expected %2")
                    .arg(QChar(digits.back()))
                    .arg(expected);
        } else if (check == "yymmdd" || check == "yymmd0") {
            const QString reason = checkDate(digits, check == "yymmd0");
            if (!reason.isEmpty())
                return reason;
        } else if (check == "hh" || check == "hhmm") {
            const bool valid
                = number(digits.first(2)) < 24 && (digits.size() < 4 || number(digits.sliced(2, 2)) < 60);
            if (!valid)
                return QStringLiteral("'%1' is no time of day").arg(QLatin1StringView(digits));
        }
    }
    return {};
}

QString lengthText(int minimum, int maximum)
{
    if (minimum == maximum)
        return QString::number(minimum);
    if (minimum <= 1)
        return QStringLiteral("at most %1").arg(maximum);
    return QStringLiteral("%1 to %2").arg(minimum).arg(maximum);
}

} // namespace

const Gs1ApplicationIdentifier *findApplicationIdentifier(QByteArrayView text)
{
    for (int digits = 2; digits <= 4 && digits <= text.size(); ++digits) {
        const QByteArrayView prefix = text.first(digits);
        if (!std::all_of(prefix.begin(), prefix.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return nullptr;
        const int value = number(prefix);
        for (const Gs1ApplicationIdentifier &identifier : identifiers) {
            if (identifier.digits == digits && value >= identifier.first && value <= identifier.last)
                return &identifier;
        }
    }
    return nullptr;
}

int predefinedLength(QByteArrayView identifier)
{
    if (identifier.size() < 2)
        return 0;
    const int prefix = number(identifier.first(2));
    const auto entry = std::find_if(std::begin(predefinedLengths), std::end(predefinedLengths),
                                    [prefix](const PredefinedLength &p) { return p.prefix == prefix; });
    return entry == std::end(predefinedLengths) ? 0 : entry->length;
}

int minimumDataLength(const Gs1ApplicationIdentifier &identifier)
{
    int length = 0;
    for (const Component &component : components(identifier.format))
        length += component.minimum;
    return length;
}

int maximumDataLength(const Gs1ApplicationIdentifier &identifier)
{
    int length = 0;
    for (const Component &component : components(identifier.format))
        length += component.maximum;
    return length;
}

QString checkGs1Data(QByteArrayView ai, const Gs1ApplicationIdentifier &identifier, QByteArrayView data)
{
    const QString name = QStringLiteral("(%1)").arg(QLatin1StringView(ai));
    const QList<Component> parts = components(identifier.format);
    const int minimum = minimumDataLength(identifier);
    const int maximum = maximumDataLength(identifier);
    if (data.isEmpty())
        return QStringLiteral("%1 has no data").arg(name);
    if (data.size() < minimum || data.size() > maximum) {
        return QStringLiteral("%1 takes %2 characters, not %3")
            .arg(name, lengthText(minimum, maximum))
            .arg(data.size());
    }

    // Only the last component varies in length, so the others take their fixed share.
    qsizetype position = 0;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const Component &component = parts[i];
        const bool last = i + 1 == parts.size();
        const qsizetype length = last ? data.size() - position : qsizetype(component.minimum);
        if (length < component.minimum)
            return QStringLiteral("%1 takes %2 characters, not %3")
                .arg(name, lengthText(minimum, maximum))
                .arg(data.size());
        const QByteArrayView part = data.sliced(position, length);
        const auto bad
            = std::find_if_not(part.begin(), part.end(), [&](char c) { return inSet(component.set, c); });
        if (bad != part.end()) {
            const qsizetype at = position + (bad - part.begin()) + 1;
            const uchar c = uchar(*bad);
            const QString shown = c >= 0x21 && c < 0x7F
                ? QStringLiteral("'%1'").arg(QChar(c))
                : QStringLiteral("byte 0x%1").arg(c, 2, 16, QLatin1Char('0'));
            return QStringLiteral("%1 takes %2 at position %3: %4 is not allowed")
                .arg(name, setName(component.set))
                .arg(at)
                .arg(shown);
        }
        if (const QString reason = checkComponent(component, part); !reason.isEmpty())
            return QStringLiteral("%1: %2").arg(name, reason);
        position += length;
    }
    return {};
}

int gs1CheckDigit(QByteArrayView digits)
{
    int sum = 0;
    int weight = 3;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        sum += weight * (*it - '0');
        weight = 4 - weight;
    }
    return (10 - sum % 10) % 10;
}

} // namespace Tarvik
