#include "eanupc_p.h"

#include "linearmodules_p.h"
#include "symbologies_p.h"

#include <QStringBuilder>

#include <array>

namespace Tarvik {

namespace {

// GS1 General Specifications 5.2.1.2: each digit is seven modules in one of three
// sets. L is the left half's odd parity; R, the right half, its complement; G, the
// left half's even parity, R mirrored.
constexpr std::array<quint8, 10> lCodes {0x0D, 0x19, 0x13, 0x3D, 0x23, 0x31, 0x2F, 0x3B, 0x37, 0x0B};

constexpr quint8 rCode(int digit)
{
    return quint8(~lCodes[digit] & 0x7F);
}

constexpr quint8 gCode(int digit)
{
    quint8 mirrored = 0;
    for (int bit = 0; bit < 7; ++bit)
        mirrored = quint8((mirrored << 1) | ((rCode(digit) >> bit) & 1));
    return mirrored;
}

// Which of six digits take set G (a 1, first digit in the highest bit): EAN-13's
// left half by its first digit, UPC-E's digits by its check digit (number system 0;
// number system 1 takes the complement).
constexpr std::array<quint8, 10> ean13Parity {0x00, 0x0B, 0x0D, 0x0E, 0x13, 0x19, 0x1C, 0x15, 0x16, 0x1A};
constexpr std::array<quint8, 10> upcEParity {0x38, 0x34, 0x32, 0x31, 0x2C, 0x26, 0x23, 0x2A, 0x29, 0x25};
// Which of EAN-5's five digits take set G, by its checksum.
constexpr std::array<quint8, 10> ean5Parity {0x18, 0x14, 0x12, 0x11, 0x0C, 0x06, 0x03, 0x0A, 0x09, 0x05};

constexpr int guardModules = 3; // 101
constexpr int centreModules = 5; // 01010
constexpr int digitModules = 7;
// The quiet zone right of an add-on (GS1).
constexpr int addOnQuietZone = 5;

int digitAt(QStringView digits, qsizetype index)
{
    return digits[index].unicode() - u'0';
}

void writeDigit(ModuleWriter &writer, int digit, bool even)
{
    writer.put(even ? gCode(digit) : lCodes[digit], digitModules);
}

void writeRightHalf(ModuleWriter &writer, QStringView digits)
{
    for (qsizetype i = 0; i < digits.size(); ++i)
        writer.put(rCode(digitAt(digits, i)), digitModules);
}

// Start guard, the left digits (each whose bit in `parity`, first digit highest, is set
// in set G, the others in L), centre guard, the right digits, end guard: the layout
// EAN-13, UPC-A and EAN-8 share.
void writeHalves(ModuleWriter &writer, QStringView left, quint8 parity, QStringView right)
{
    const int count = int(left.size());
    writer.put(0b101, guardModules);
    for (int i = 0; i < count; ++i)
        writeDigit(writer, digitAt(left, i), (parity >> (count - 1 - i)) & 1);
    writer.put(0b01010, centreModules);
    writeRightHalf(writer, right);
    writer.put(0b101, guardModules);
}

void writeEan13(ModuleWriter &writer, QStringView digits)
{
    writeHalves(writer, digits.mid(1, 6), ean13Parity[digitAt(digits, 0)], digits.mid(7, 6));
}

// UPC-A is EAN-13 with the first digit 0, which sets every left digit in L.
void writeUpcA(ModuleWriter &writer, QStringView digits)
{
    writeHalves(writer, digits.first(6), 0, digits.mid(6, 6));
}

void writeEan8(ModuleWriter &writer, QStringView digits)
{
    writeHalves(writer, digits.first(4), 0, digits.mid(4, 4));
}

// `digits`: number system, six digits, check digit. The check digit is not written
// but chosen with the number system which digits take set G.
void writeUpcE(ModuleWriter &writer, QStringView digits)
{
    const quint8 parity = digitAt(digits, 0) == 0 ? upcEParity[digitAt(digits, 7)]
                                                  : quint8(~upcEParity[digitAt(digits, 7)] & 0x3F);
    writer.put(0b101, guardModules);
    for (int i = 0; i < 6; ++i)
        writeDigit(writer, digitAt(digits, 1 + i), (parity >> (5 - i)) & 1);
    writer.put(0b010101, 6);
}

// GS1 General Specifications 5.2.2.6: start 1011, digits apart by 01, their sets
// chosen by the value (EAN-2) or a checksum (EAN-5).
void writeAddOn(ModuleWriter &writer, QStringView digits)
{
    quint8 parity = 0;
    if (digits.size() == 2) {
        parity = quint8((digitAt(digits, 0) * 10 + digitAt(digits, 1)) % 4);
    } else {
        const int sum = 3 * (digitAt(digits, 0) + digitAt(digits, 2) + digitAt(digits, 4))
            + 9 * (digitAt(digits, 1) + digitAt(digits, 3));
        parity = ean5Parity[sum % 10];
    }
    writer.put(0b1011, 4);
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0)
            writer.put(0b01, 2);
        writeDigit(writer, digitAt(digits, i), (parity >> (digits.size() - 1 - i)) & 1);
    }
}

// The zero suppression of the UPC-E standard: the last of the six digits tells where
// the zeros left out of the manufacturer and product codes belong. `upcA` takes the 11
// digits of the UPC-A number without its check digit.
void expandUpcEInto(QStringView numberSystemAndDigits, char16_t *upcA)
{
    const char16_t *d = numberSystemAndDigits.utf16() + 1;
    const auto copy = [&upcA](const char16_t *from, int count) { upcA = std::copy_n(from, count, upcA); };
    const auto zeros = [&upcA](int count) { upcA = std::fill_n(upcA, count, u'0'); };
    *upcA++ = numberSystemAndDigits.utf16()[0];
    switch (d[5] - u'0') {
    case 0:
    case 1:
    case 2:
        copy(d, 2);
        copy(d + 5, 1);
        zeros(4);
        copy(d + 2, 3);
        break;
    case 3:
        copy(d, 3);
        zeros(5);
        copy(d + 3, 2);
        break;
    case 4:
        copy(d, 4);
        zeros(5);
        copy(d + 4, 1);
        break;
    default:
        copy(d, 5);
        zeros(4);
        copy(d + 5, 1);
        break;
    }
}

// One member of the family: its payload of `digits` digits with the check digit and
// the modules it writes them in.
struct Member
{
    BarcodeType type;
    int digits;
    int width;
    void (*write)(ModuleWriter &writer, QStringView digits);
};

constexpr Member ean13 {EAN13, 13, 95, &writeEan13};
constexpr Member ean8 {EAN8, 8, 67, &writeEan8};
constexpr Member upcA {UPCA, 12, 95, &writeUpcA};
constexpr Member upcE {UPCE, 8, 51, &writeUpcE};

Encoded invalidData(const QString &reason)
{
    return Encoded::refusal(Barcode::InvalidDataError, reason);
}

// A number of the family with its check digit, in a buffer of the longest: no
// allocation on the way from payload to modules.
struct Number
{
    std::array<char16_t, 13> digits {};
    qsizetype size = 0;

    QStringView view() const { return QStringView(digits.data(), size); }
    void assign(QStringView from)
    {
        std::copy_n(from.utf16(), from.size(), digits.begin());
        size = from.size();
    }
    void append(int digit) { digits[std::size_t(size++)] = char16_t(u'0' + digit); }
};

QString takesDigits(const Member &member);

// The digits with a check digit added to one short of the member's length, or
// checked at its length (`length`, for a UPC-A number given for UPC-E); or the
// refusal, which for a wrong check digit names the right one.
std::optional<Encoded> withCheckDigit(QStringView digits, int length, const Member &member, Number *number)
{
    if (digits.size() != length - 1 && digits.size() != length)
        return invalidData(takesDigits(member));
    const int check = EanUpc::checkDigit(digits.first(length - 1));
    if (digits.size() == length && digitAt(digits, length - 1) != check) {
        return invalidData(QStringLiteral("%1; the check digit of %2 is %3")
                               .arg(takesDigits(member), digits.first(length - 1))
                               .arg(check));
    }
    number->assign(digits.first(length - 1));
    number->append(check);
    return std::nullopt;
}

QString upcETakes()
{
    return QStringLiteral(
        "UPC-E takes number system 0 or 1 and six digits, with or without the check digit, or a UPC-A number "
        "of 11 or 12 digits that has a UPC-E form");
}

// What the member takes, as its refusals say.
QString takesDigits(const Member &member)
{
    if (&member == &upcE)
        return upcETakes();
    return QStringLiteral("%1 takes %2 digits, or %3 with a correct check digit")
        .arg(Barcode::displayName(member.type))
        .arg(member.digits - 1)
        .arg(member.digits);
}

} // namespace

namespace EanUpc {

int checkDigit(QStringView digits)
{
    int sum = 0;
    for (qsizetype i = 0; i < digits.size(); ++i)
        sum += digitAt(digits, digits.size() - 1 - i) * (i % 2 ? 1 : 3);
    return (10 - sum % 10) % 10;
}

QString expandUpcE(QStringView numberSystemAndDigits)
{
    std::array<char16_t, 11> expanded;
    expandUpcEInto(numberSystemAndDigits, expanded.data());
    return QString(reinterpret_cast<const QChar *>(expanded.data()), qsizetype(expanded.size()));
}

std::optional<QString> compressUpcA(QStringView upcA)
{
    const QChar numberSystem = upcA[0];
    if (numberSystem != u'0' && numberSystem != u'1')
        return std::nullopt;
    const QStringView manufacturer = upcA.mid(1, 5);
    const QStringView product = upcA.mid(6, 5);
    QString compressed(numberSystem);
    if (manufacturer.mid(3) == u"00" && digitAt(manufacturer, 2) <= 2 && product.first(2) == u"00")
        compressed += manufacturer.first(2) % product.mid(2) % manufacturer.mid(2, 1);
    else if (manufacturer.mid(3) == u"00" && product.first(3) == u"000")
        compressed += manufacturer.first(3) % product.mid(3) % u'3';
    else if (manufacturer.mid(4) == u"0" && product.first(4) == u"0000")
        compressed += manufacturer.first(4) % product.mid(4) % u'4';
    else if (product.first(4) == u"0000" && digitAt(product, 4) >= 5)
        compressed += manufacturer % product.mid(4);
    else
        return std::nullopt;
    // Each rule's form expands to the number only when the rules before it did not
    // apply, so the expansion is the final test.
    if (expandUpcE(compressed) != upcA)
        return std::nullopt;
    return compressed;
}

} // namespace EanUpc

namespace {

// UPC-E's digits with the check digit from a UPC-A number of eleven or twelve that
// has a UPC-E form; or the refusal.
std::optional<Encoded> upcEFromUpcA(QStringView digits, Number *number)
{
    Number upcANumber;
    if (std::optional<Encoded> refusal = withCheckDigit(digits, 12, upcE, &upcANumber))
        return refusal;
    const QStringView upcA = upcANumber.view();
    const std::optional<QString> compressed = EanUpc::compressUpcA(upcA.first(11));
    if (!compressed) {
        return invalidData(
            QStringLiteral("the UPC-A number %1 has no UPC-E form: UPC-E holds only numbers of "
                           "number system 0 or 1 whose manufacturer and product codes leave "
                           "out a run of zeros")
                .arg(upcA));
    }
    number->assign(*compressed);
    number->append(digitAt(upcA, 11));
    return std::nullopt;
}

// UPC-E's digits with the check digit, from its own seven or eight digits or from a
// UPC-A number; or the refusal.
std::optional<Encoded> upcEDigits(QStringView digits, Number *number)
{
    if (digits.size() == 11 || digits.size() == 12)
        return upcEFromUpcA(digits, number);
    if (digits.size() != 7 && digits.size() != 8)
        return invalidData(upcETakes());
    if (digits[0] != u'0' && digits[0] != u'1')
        return invalidData(QStringLiteral("UPC-E takes number system 0 or 1, not %1").arg(digits[0]));
    std::array<char16_t, 11> expanded;
    expandUpcEInto(digits, expanded.data());
    const QStringView upcA(expanded.data(), qsizetype(expanded.size()));
    const int check = EanUpc::checkDigit(upcA);
    if (digits.size() == 8 && digitAt(digits, 7) != check) {
        return invalidData(QStringLiteral("%1; the check digit of %2 (UPC-A %3) is %4")
                               .arg(upcETakes(), digits.first(7), upcA)
                               .arg(check));
    }
    number->assign(digits.first(7));
    number->append(check);
    return std::nullopt;
}

// The payload split at its '+' into the number and an add-on of 2 or 5 digits;
// or the refusal, which says what the number or the add-on takes.
std::optional<Encoded> splitPayload(const QString &text, const Member &member, QStringView *number,
                                    QStringView *addOn)
{
    const qsizetype plus = text.indexOf(u'+');
    *number = QStringView(text).first(plus < 0 ? text.size() : plus);
    *addOn = plus < 0 ? QStringView() : QStringView(text).mid(plus + 1);
    if (firstNonDigit(*number) >= 0)
        return Encoded::refusal(Barcode::InvalidCharacterError, takesDigits(member));
    const QString addOnTakes = QStringLiteral("an add-on after '+' takes 2 or 5 digits");
    if (plus >= 0 && firstNonDigit(*addOn) >= 0)
        return Encoded::refusal(Barcode::InvalidCharacterError, addOnTakes);
    if (plus >= 0 && addOn->size() != 2 && addOn->size() != 5)
        return invalidData(QStringLiteral("%1, not %2").arg(addOnTakes).arg(addOn->size()));
    return std::nullopt;
}

Encoded encodeMember(const Member &member, const QVariant &data)
{
    const QString text = payloadText(data);
    QStringView given;
    QStringView addOn;
    if (std::optional<Encoded> refusal = splitPayload(text, member, &given, &addOn))
        return std::move(*refusal);
    Number number;
    std::optional<Encoded> refusal = &member == &upcE ? upcEDigits(given, &number)
                                                      : withCheckDigit(given, member.digits, member, &number);
    if (refusal)
        return std::move(*refusal);

    const int width = member.width + (addOn.isEmpty() ? 0 : addOnGap + addOnWidth(addOn.size()));
    // The row's quiet zones, but for the add-on's own on the right.
    QMargins quietZone;
    if (!addOn.isEmpty())
        quietZone = QMargins(findSymbology(member.type)->quietZone.left(), 0, addOnQuietZone, 0);
    Encoded encoded;
    encoded.grid = ModuleGrid(width, 1, quietZone);
    ModuleWriter writer(encoded.grid.row(0));
    member.write(writer, number.view());
    if (!addOn.isEmpty()) {
        writer.skip(addOnGap);
        writeAddOn(writer, addOn);
    }
    // The payload itself is the text where it gave every digit.
    if (number.view() != given || !addOn.isEmpty())
        encoded.text.text
            = addOn.isEmpty() ? number.view().toString() : QString(number.view() % u'+' % addOn);
    return encoded;
}

} // namespace

Encoded encodeEan13(const QVariant &data, const SymbolOptions &)
{
    return encodeMember(ean13, data);
}

Encoded encodeEan8(const QVariant &data, const SymbolOptions &)
{
    return encodeMember(ean8, data);
}

Encoded encodeUpcA(const QVariant &data, const SymbolOptions &)
{
    return encodeMember(upcA, data);
}

Encoded encodeUpcE(const QVariant &data, const SymbolOptions &)
{
    return encodeMember(upcE, data);
}

} // namespace Tarvik
