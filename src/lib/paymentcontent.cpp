/*
 * Converts between the line-based text of a payment and a map of named fields. The functions read,
 * check and write are handed out together by paymentContent(). Reading gathers problems beside the
 * fields it could extract, while check judges a field map and, once nothing else is wrong, calls
 * write to measure the finished text. The table lineFields drives all three, so its order is the
 * order of the lines. IBAN and BIC are compacted in each direction, which lets callers give them
 * with spaces or in lower case.
 */
#include "contentsyntax_p.h"
#include "paymentcontent_p.h"

#include <QRegularExpression>

#include <array>

// The EPC QR Code of a SEPA credit transfer (EPC069-12, "GiroCode"): twelve lines at
// most, BCD, version 001 or 002, character set, SCT, BIC, name, IBAN, amount,
// purpose, structured reference, text and a note to the payer, with lines at the end
// left out when empty. Written in version 002 (BIC optional) and UTF-8.
namespace Tarvik {

namespace {

using namespace ContentSyntax;

// Version and currency appear here but not in lineFields: the version has a fixed place on the
// second line, and the currency is the prefix of the amount's line.
constexpr std::array fields {
    ContentField {QLatin1StringView("version"), FieldType::String},
    ContentField {QLatin1StringView("bic"), FieldType::String},
    ContentField {QLatin1StringView("name"), FieldType::String},
    ContentField {QLatin1StringView("iban"), FieldType::String},
    ContentField {QLatin1StringView("amount"), FieldType::String},
    ContentField {QLatin1StringView("currency"), FieldType::String},
    ContentField {QLatin1StringView("purpose"), FieldType::String},
    ContentField {QLatin1StringView("reference"), FieldType::String},
    ContentField {QLatin1StringView("text"), FieldType::String},
    ContentField {QLatin1StringView("information"), FieldType::String},
};

// The fields from the fifth line on, in their order, with the characters each may hold.
struct LineField
{
    QLatin1StringView name;
    // Counted in UTF-16 units, as QString::size() does, not in the bytes that maximumPayloadBytes
    // limits.
    qsizetype maximumLength;
};
constexpr std::array<LineField, 8> lineFields {{
    {QLatin1StringView("bic"), 11},
    {QLatin1StringView("name"), 70},
    {QLatin1StringView("iban"), 34},
    {QLatin1StringView("amount"), 12},
    {QLatin1StringView("purpose"), 4},
    {QLatin1StringView("reference"), 35},
    {QLatin1StringView("text"), 140},
    {QLatin1StringView("information"), 70},
}};

constexpr qsizetype maximumPayloadBytes = 331;

// ISO 13616: the first four characters moved to the end, letters as 10 to 35, the
// whole number modulo 97 is 1.
bool hasValidCheckDigits(const QString &iban)
{
    // Two letters, two digits and 11 to 30 more characters make 15 to 34 in all. The match also
    // guarantees the four characters split off below and keeps each character's value within 0 to
    // 35.
    static const QRegularExpression shape(QStringLiteral("^[A-Z]{2}[0-9]{2}[A-Z0-9]{11,30}$"));
    if (!shape.match(iban).hasMatch())
        return false;
    int remainder = 0;
    const QString rotated = iban.sliced(4) + iban.first(4);
    for (const QChar c : rotated) {
        const int value = c.isDigit() ? c.digitValue() : c.unicode() - u'A' + 10;
        // Appends the value's decimal digits to the number so far, two for a letter, and reduces
        // at once so that an int suffices. From remainder 5, a B (11) gives 511, which leaves 26.
        remainder = (remainder * (value < 10 ? 10 : 100) + value) % 97;
    }
    return remainder == 1;
}

// "12.3" as "12.30"; digits with at most two decimals, else nothing.
std::optional<QString> canonicalAmount(const QString &amount)
{
    static const QRegularExpression shape(QStringLiteral("^([0-9]{1,12})(?:\\.([0-9]{1,2}))?$"));
    const QRegularExpressionMatch match = shape.match(amount);
    if (!match.hasMatch())
        return std::nullopt;
    // Leading zeros go but the last digit stays: "007.5" becomes "7.50", and "0" becomes "0.00".
    // Twelve unit digits can pass here; checkAmount applies the tighter limit to the result.
    QString units = match.captured(1);
    while (units.size() > 1 && units.startsWith(u'0'))
        units.remove(0, 1);
    return units + u'.' + match.captured(2).leftJustified(2, u'0');
}

// An IBAN or a BIC as banks print them, in groups of four, in any letter case.
QString compact(const QString &code)
{
    return code.toUpper().remove(u' ');
}

QVariantMap withCompactCodes(QVariantMap values)
{
    // An absent code stays absent, since check tells a missing BIC from a malformed one by whether
    // the key is there.
    for (const char *name : {"iban", "bic"}) {
        if (values.contains(QLatin1StringView(name)))
            values.insert(QLatin1StringView(name), compact(values.value(QLatin1StringView(name)).toString()));
    }
    return values;
}

// Splits the line after its third character, so "EUR12.3" gives EUR and 12.30. An empty line means
// no amount and is no problem. Another currency such as USD is kept as read, and checkAmount is
// what refuses it.
void readAmount(const QString &line, ReadContent &content)
{
    if (line.isEmpty())
        return;
    // The qMin keeps both cuts within a line shorter than three characters.
    const std::optional<QString> amount = canonicalAmount(line.sliced(qMin(line.size(), qsizetype(3))));
    const QString currency = line.first(qMin(line.size(), qsizetype(3)));
    if (!amount || currency.size() < 3 || currency != currency.toUpper() || hasControlCharacter(currency)) {
        content.problems.append(QStringLiteral("the amount is not written as EUR12.30"));
        return;
    }
    content.fields.insert(QStringLiteral("currency"), currency);
    content.fields.insert(QStringLiteral("amount"), *amount);
}

// Returns nothing only when the text does not open with a BCD line; later deviations become
// problems, and the remaining lines are still read.
std::optional<ReadContent> read(QStringView text)
{
    if (!text.startsWith(u"BCD\n") && !text.startsWith(u"BCD\r\n"))
        return std::nullopt;
    QStringList lines;
    // Empty lines are kept, because a field is known only by its line's position.
    for (const QStringView line : text.split(u'\n'))
        lines.append(line.endsWith(u'\r') ? line.chopped(1).trimmed().toString() : line.trimmed().toString());
    ReadContent content;
    // QStringList::value() gives an empty string past the end, so lines left out at the end read
    // as empty ones.
    insertString(content.fields, QLatin1StringView("version"), lines.value(1));
    if (lines.value(1) != u"001" && lines.value(1) != u"002")
        content.problems.append(QStringLiteral("the version is neither 001 nor 002"));
    // The size test comes first so that an empty line is never indexed.
    if (lines.value(2).size() != 1 || lines.value(2)[0] < u'1' || lines.value(2)[0] > u'8')
        content.problems.append(QStringLiteral("the character set is not one of 1 to 8"));
    if (lines.value(3) != u"SCT")
        content.problems.append(QStringLiteral("the identification is not SCT"));
    if (lines.size() > 12)
        content.problems.append(QStringLiteral("a payment has at most 12 lines"));
    for (qsizetype i = 0; i < qsizetype(lineFields.size()); ++i) {
        const QString value = lines.value(4 + i);
        if (lineFields[i].name == u"amount")
            readAmount(value, content);
        else if (lineFields[i].name == u"iban" || lineFields[i].name == u"bic")
            insertString(content.fields, lineFields[i].name, compact(value));
        else
            insertString(content.fields, lineFields[i].name, value);
    }
    return content;
}

// Compares the canonical form: 999999999.99 is exactly 12 characters, while 1000000000 becomes
// 1000000000.00 with 13 and is refused. Amount and currency may both be absent, but a currency
// needs an amount.
void checkAmount(const QVariantMap &values, QStringList &problems)
{
    const QString amount = stringField(values, QLatin1StringView("amount"));
    const std::optional<QString> canonical = canonicalAmount(amount);
    if (values.contains(QStringLiteral("amount"))
        && (!canonical || canonical->size() > 12 || *canonical == u"0.00"))
        problems.append(
            QStringLiteral("the amount is not between 0.01 and 999999999.99 with at most two decimals"));
    if (values.contains(QStringLiteral("currency"))
        && stringField(values, QLatin1StringView("currency")) != u"EUR")
        problems.append(QStringLiteral("a SEPA credit transfer is in EUR"));
    else if (values.contains(QStringLiteral("currency")) && !values.contains(QStringLiteral("amount")))
        problems.append(QStringLiteral("a currency without an amount"));
}

void checkLines(const QVariantMap &values, QStringList &problems)
{
    for (const LineField &field : lineFields) {
        const QString value = stringField(values, field.name);
        if (value.size() > field.maximumLength)
            problems.append(QStringLiteral("the %1 is longer than %2 characters")
                                .arg(field.name)
                                .arg(field.maximumLength));
        // A line break inside a value would push the fields after it onto wrong lines, and read
        // trims each line, so surrounding white space would not survive a round trip.
        if (hasControlCharacter(value) || value != value.trimmed())
            problems.append(
                QStringLiteral("the %1 holds a line break or white space around it").arg(field.name));
    }
}

QString write(const QVariantMap &given);

// Collects the problems found instead of stopping at the first; an empty list means the fields can
// be written.
QStringList check(const QVariantMap &given)
{
    const QVariantMap values = withCompactCodes(given);
    QStringList problems;
    // The same default as in write, so that the version checked is the one written.
    const QString version = values.value(QStringLiteral("version"), QStringLiteral("002")).toString();
    if (version != u"001" && version != u"002")
        problems.append(QStringLiteral("the version is neither 001 nor 002"));
    static const QRegularExpression bic(QStringLiteral("^[A-Z]{6}[A-Z0-9]{2}([A-Z0-9]{3})?$"));
    if (values.contains(QStringLiteral("bic"))
        && !bic.match(stringField(values, QLatin1StringView("bic"))).hasMatch())
        problems.append(QStringLiteral("the BIC is not 8 or 11 letters and digits"));
    else if (version == u"001" && !values.contains(QStringLiteral("bic")))
        problems.append(QStringLiteral("version 001 needs a BIC"));
    if (!values.contains(QStringLiteral("name")))
        problems.append(QStringLiteral("a payment needs the name of the payee"));
    if (!hasValidCheckDigits(stringField(values, QLatin1StringView("iban"))))
        problems.append(QStringLiteral("the IBAN is wrong: its check digits do not match (ISO 13616)"));
    checkAmount(values, problems);
    static const QRegularExpression purpose(QStringLiteral("^[A-Z0-9]{1,4}$"));
    if (values.contains(QStringLiteral("purpose"))
        && !purpose.match(stringField(values, QLatin1StringView("purpose"))).hasMatch())
        problems.append(QStringLiteral("the purpose is not a code of up to 4 capitals and digits"));
    if (values.contains(QStringLiteral("reference")) && values.contains(QStringLiteral("text")))
        problems.append(QStringLiteral("a payment has a reference or a text, not both"));
    checkLines(values, problems);
    // The field limits alone do not ensure this: BIC, name, IBAN, amount with EUR, purpose, text
    // and information at full length come to 344 characters, before the first four lines and the
    // line breaks. Characters outside ASCII take several bytes each.
    if (problems.isEmpty() && write(values).toUtf8().size() > maximumPayloadBytes)
        problems.append(QStringLiteral("the payment is longer than %1 bytes").arg(maximumPayloadBytes));
    return problems;
}

// Does not validate: an amount that canonicalAmount rejects is written as given. The currency
// field is not consulted, as check admits only EUR.
QString write(const QVariantMap &given)
{
    const QVariantMap values = withCompactCodes(given);
    QStringList lines {QStringLiteral("BCD"),
                       values.value(QStringLiteral("version"), QStringLiteral("002")).toString(),
                       QStringLiteral("1"), QStringLiteral("SCT")};
    for (const LineField &field : lineFields) {
        const QString value = stringField(values, field.name);
        lines.append(field.name == u"amount" && !value.isEmpty()
                         ? QStringLiteral("EUR") + canonicalAmount(value).value_or(value)
                         : value);
    }
    // Stops at the SCT line at the latest, so the list never runs empty. Empty lines between
    // filled ones stay, such as the BIC's when only name and IBAN are given.
    while (lines.last().isEmpty())
        lines.removeLast();
    return lines.join(u'\n');
}

} // namespace

const ContentKind &paymentContent()
{
    // Built on the first call and shared afterwards, so the returned reference stays valid until
    // static objects are destroyed at exit.
    static const ContentKind kind {
        Content::Payment, QLatin1StringView("payment"), fields, read, check, write};
    return kind;
}

} // namespace Tarvik
