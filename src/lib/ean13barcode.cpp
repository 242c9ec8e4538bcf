#include "ean13barcode_p.h"

#include "zxingwriter_p.h"

#include <algorithm>

namespace Tarvik {

namespace {

// The GS1 modulo-10 check digit of the first twelve digits.
int checkDigit(QStringView digits)
{
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += (digits[i].unicode() - u'0') * (i % 2 ? 3 : 1);
    return (10 - sum % 10) % 10;
}

// The writer's own message names its internals; this one names what EAN-13 takes, and
// for 13 digits with a wrong check digit, the right one.
Encoded refusal(const QString &digits)
{
    const QString takes = QStringLiteral("EAN-13 takes 12 digits, or 13 with a correct check digit");
    const bool onlyDigits
        = std::all_of(digits.cbegin(), digits.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (!onlyDigits)
        return Encoded::refusal(Barcode::InvalidCharacterError, takes);
    if (digits.size() != 13)
        return Encoded::refusal(Barcode::InvalidDataError, takes);
    return Encoded::refusal(Barcode::InvalidDataError,
                            QStringLiteral("%1; the check digit of %2 is %3")
                                .arg(takes, digits.first(12))
                                .arg(checkDigit(digits)));
}

} // namespace

Encoded encodeEan13(const QVariant &data, const SymbolOptions &)
{
    Encoded encoded = writeSymbol({EAN13}, data);
    if (encoded.isRefused())
        return refusal(payloadText(data));
    // The 13 digits under the bars: the payload, or the 12 it gave and the check digit.
    const QString digits = payloadText(data);
    if (digits.size() == 12)
        encoded.text.text = digits + QChar(u'0' + checkDigit(digits));
    return encoded;
}

} // namespace Tarvik
