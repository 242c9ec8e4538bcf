#include "ean13barcode_p.h"

#include "zxingwriter_p.h"

#include <algorithm>

namespace Tarvik {

namespace {

// The writer's default margins, 4 and 5 modules, are less than the 11 and 7 that GS1
// asks for at the sides of an EAN-13 symbol and that scanners at tills rely on.
constexpr QMargins quietZone(11, 0, 7, 0);

// The GS1 modulo-10 check digit of the first twelve digits.
int checkDigit(QStringView digits)
{
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += (digits[i].unicode() - u'0') * (i % 2 ? 3 : 1);
    return (10 - sum % 10) % 10;
}

} // namespace

Ean13Barcode::Ean13Barcode()
    : AbstractBarcodePrivate(Barcode::OneDimension)
{
}

ModuleGrid Ean13Barcode::encodeGrid()
{
    QString error;
    ModuleGrid grid = writeSymbol({WriterRequest::EAN13}, m_data, &error);
    if (grid.isEmpty())
        return refuse(reason());
    grid.setQuietZone(quietZone);
    return grid;
}

// The writer's own message names its internals; this one names what EAN-13 takes, and
// for 13 digits with a wrong check digit, the right one.
QString Ean13Barcode::reason() const
{
    const QString digits = m_data.typeId() == QMetaType::QString ? m_data.toString()
                                                                 : QString::fromLatin1(m_data.toByteArray());
    const QString takes = QStringLiteral("EAN-13 takes 12 digits, or 13 with a correct check digit");
    const bool onlyDigits
        = std::all_of(digits.cbegin(), digits.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (!onlyDigits || digits.size() != 13)
        return takes;
    return QStringLiteral("%1; the check digit of %2 is %3")
        .arg(takes, digits.first(12))
        .arg(checkDigit(digits));
}

// The 13 digits, the check digit included where the payload left it to the encoder.
SymbolText Ean13Barcode::humanReadableText() const
{
    QString digits = m_data.typeId() == QMetaType::QString ? m_data.toString()
                                                           : QString::fromLatin1(m_data.toByteArray());
    if (digits.size() == 12)
        digits += QChar(u'0' + checkDigit(digits));
    return {SymbolText::Ean13, digits};
}

} // namespace Tarvik
