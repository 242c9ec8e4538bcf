/*
 * Stateless helpers for taking content syntax apart and putting it together. Query strings are
 * split first and percent-decoded item by item, so an encoded separator cannot break an item in
 * two. The field functions treat a missing entry as an empty value when reading and skip empty
 * values when writing.
 */
#include "contentsyntax_p.h"

namespace Tarvik::ContentSyntax {

int hexDigitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

namespace {

bool isUnreserved(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
        || c == '_' || c == '~';
}

} // namespace

// Text that equals the prefix gives an empty view, which is different from nothing. The view
// points into the caller's text.
std::optional<QStringView> afterPrefix(QStringView text, QLatin1StringView prefix)
{
    if (!text.startsWith(prefix, Qt::CaseInsensitive))
        return std::nullopt;
    return text.sliced(prefix.size());
}

QString percentDecoded(QStringView text, bool plusIsSpace)
{
    // Bytes are gathered so that a character written as several %XX decodes whole.
    QString decoded;
    QByteArray bytes;
    const auto flush = [&] {
        decoded += QString::fromUtf8(bytes);
        bytes.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // An incomplete escape falls through as literal text, so "50%" and "%4" come back
        // unchanged.
        if (c == u'%' && i + 2 < text.size() && hexDigitValue(text[i + 1]) >= 0
            && hexDigitValue(text[i + 2]) >= 0) {
            bytes += char(hexDigitValue(text[i + 1]) * 16 + hexDigitValue(text[i + 2]));
            i += 2;
            continue;
        }
        // Gathered bytes must go out before the literal character to keep the order.
        flush();
        // Only a literal plus becomes a space; "%2B" was handled above and stays a plus.
        decoded += plusIsSpace && c == u'+' ? QChar(u' ') : c;
    }
    flush();
    return decoded;
}

QString percentEncoded(QStringView text, QLatin1StringView allowed)
{
    QString encoded;
    const QByteArray bytes = text.toUtf8();
    encoded.reserve(bytes.size());
    for (const char c : bytes) {
        // Where char is signed, bytes of multi-byte characters are negative and skip the `allowed`
        // test. The escape is padded to two digits, so a line feed becomes "%0A".
        if (isUnreserved(c) || (c > 0 && allowed.contains(QLatin1Char(c))))
            encoded += QLatin1Char(c);
        else
            encoded += QStringLiteral("%%1").arg(uchar(c), 2, 16, QLatin1Char('0')).toUpper();
    }
    return encoded;
}

QList<QueryItem> queryItems(QStringView query, bool plusIsSpace)
{
    QList<QueryItem> items;
    for (const QStringView item : query.tokenize(u'&', Qt::SkipEmptyParts)) {
        // Only the first "=" separates, so "a=b=c" has the key "a" and the value "b=c".
        const qsizetype equals = item.indexOf(u'=');
        const QStringView key = equals < 0 ? item : item.first(equals);
        const QStringView value = equals < 0 ? QStringView() : item.sliced(equals + 1);
        // The last member is a view into `query`, so the items must not outlive the text behind
        // it.
        items.append({percentDecoded(key, plusIsSpace).toLower(), percentDecoded(value, plusIsSpace), value});
    }
    return items;
}

QString backslashEscaped(QStringView value, QStringView specials)
{
    QString escaped;
    escaped.reserve(value.size());
    for (const QChar c : value) {
        if (c == u'\\' || specials.contains(c))
            escaped += u'\\';
        escaped += c;
    }
    return escaped;
}

QString unifiedLineBreaks(QString text)
{
    // Pairs go first; replacing lone \r before them would turn each \r\n into two line breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

// Tabs and line breaks count as control characters here too.
bool hasControlCharacter(QStringView text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return true;
    }
    return false;
}

QString stringField(const QVariantMap &fields, QLatin1StringView name)
{
    return fields.value(name).toString();
}

QStringList listField(const QVariantMap &fields, QLatin1StringView name)
{
    // A missing field gives an invalid variant and so an empty list, while a present but empty
    // string gives a list with one empty entry.
    const QVariant value = fields.value(name);
    if (value.typeId() == QMetaType::QString)
        return {value.toString()};
    return value.toStringList();
}

void insertString(QVariantMap &fields, QLatin1StringView name, const QString &value)
{
    if (!value.isEmpty())
        fields.insert(name, value);
}

void insertList(QVariantMap &fields, QLatin1StringView name, const QStringList &values)
{
    if (!values.isEmpty())
        fields.insert(name, values);
}

} // namespace Tarvik::ContentSyntax
