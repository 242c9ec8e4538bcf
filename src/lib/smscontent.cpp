#include "contentsyntax_p.h"
#include "smscontent_p.h"

#include <array>

// Messages from sms:+15550100,+15550101?body=Hi (RFC 5724), from the older
// sms:+15550100:Hi, and from SMSTO:+15550100:Hi and MMSTO:, whose text may hold colons.
// Written as SMSTO: for one number, which every phone reads, and as sms: for several
// or for a text that ends in white space.
namespace Tarvik {

namespace {

using namespace ContentSyntax;

constexpr std::array fields {
    ContentField {QLatin1StringView("numbers"), FieldType::StringList},
    ContentField {QLatin1StringView("body"), FieldType::String},
};

QStringList numbers(QStringView list, bool inUri)
{
    QStringList read;
    for (const QStringView number : list.tokenize(u',', Qt::SkipEmptyParts)) {
        const QString text = (inUri ? percentDecoded(number) : number.toString()).trimmed();
        if (!text.isEmpty())
            read.append(text);
    }
    return read;
}

ReadContent readRecord(QStringView rest, bool inUri)
{
    ReadContent content;
    const qsizetype colon = rest.indexOf(u':');
    insertList(content.fields, QLatin1StringView("numbers"),
               numbers(colon < 0 ? rest : rest.first(colon), inUri));
    if (colon >= 0)
        insertString(content.fields, QLatin1StringView("body"), rest.sliced(colon + 1).toString());
    return content;
}

// iOS writes sms:+15550100&body=Hi, with & where the query's ? belongs.
ReadContent readUri(QStringView rest)
{
    const qsizetype question = rest.indexOf(u'?') >= 0 ? rest.indexOf(u'?') : rest.indexOf(u'&');
    if (question < 0)
        return readRecord(rest, true);
    ReadContent content;
    insertList(content.fields, QLatin1StringView("numbers"), numbers(rest.first(question), true));
    for (const QueryItem &item : queryItems(rest.sliced(question + 1))) {
        if (item.key == u"body" && !content.fields.contains(QStringLiteral("body")))
            insertString(content.fields, QLatin1StringView("body"), item.value);
    }
    return content;
}

std::optional<ReadContent> read(QStringView text)
{
    if (const std::optional<QStringView> rest = afterPrefix(text, QLatin1StringView("sms:")))
        return readUri(*rest);
    for (const QLatin1StringView prefix : {QLatin1StringView("SMSTO:"), QLatin1StringView("MMSTO:")}) {
        if (const std::optional<QStringView> rest = afterPrefix(text, prefix))
            return readRecord(*rest, false);
    }
    return std::nullopt;
}

// Digits and the separators people write between them; no colon or comma, which
// the records use to part numbers and text.
bool isNumber(const QString &number)
{
    static const QString allowed = QStringLiteral("0123456789+-.() *#");
    return std::any_of(number.cbegin(), number.cend(), [](QChar c) { return c.isDigit(); })
        && std::all_of(number.cbegin(), number.cend(), [](QChar c) { return allowed.contains(c); });
}

QStringList check(const QVariantMap &values)
{
    const QStringList list = listField(values, QLatin1StringView("numbers"));
    if (list.isEmpty())
        return {QStringLiteral("a message needs a number")};
    for (const QString &number : list) {
        if (!isNumber(number))
            return {QStringLiteral("%1 is not a phone number").arg(number)};
    }
    return {};
}

QString write(const QVariantMap &values)
{
    const QStringList list = listField(values, QLatin1StringView("numbers"));
    const QString body = stringField(values, QLatin1StringView("body"));
    // A reader trims white space around the payload, which SMSTO: would take from the
    // end of the text; the URI keeps it encoded.
    if (list.size() == 1 && (body.isEmpty() || !body.back().isSpace()))
        return QStringLiteral("SMSTO:") + list.first() + u':' + body;
    QStringList encoded;
    for (const QString &number : list)
        encoded.append(percentEncoded(number, QLatin1StringView("+()*")));
    const QString payload = QStringLiteral("sms:") + encoded.join(u',');
    return body.isEmpty() ? payload : payload + QStringLiteral("?body=") + percentEncoded(body);
}

} // namespace

const ContentKind &smsContent()
{
    static const ContentKind kind {Content::Sms, QLatin1StringView("sms"), fields, read, check, write};
    return kind;
}

} // namespace Tarvik
