/*
 * Reads three e-mail notations into one map of fields and writes that map back as a single URI.
 * read() picks the notation by its prefix and hands the text to that notation's reader, which
 * splits it and stores addressees as lists and subject and body as strings, the body with its CRLF
 * line ends turned into bare line feeds. check() and write() work on the map alone, so neither
 * depends on the notation it came from. emailContent() joins these functions and the field table
 * into the one object that callers see.
 */
#include "contentsyntax_p.h"
#include "emailcontent_p.h"
#include "mecard.h"

#include <array>

// E-mail from mailto: URIs (RFC 6068), from MATMSG:TO:...;SUB:...;BODY:...;; and from
// SMTP:address:subject:body. Written as mailto:, which every mail application reads.
namespace Tarvik {

namespace {

using namespace ContentSyntax;

// These names are also the keys that the readers store and that check() and write() look up by
// literal, so a renamed field has to change in each of those places too.
constexpr std::array fields {
    ContentField {QLatin1StringView("to"), FieldType::StringList},
    ContentField {QLatin1StringView("cc"), FieldType::StringList},
    ContentField {QLatin1StringView("bcc"), FieldType::StringList},
    ContentField {QLatin1StringView("subject"), FieldType::String},
    ContentField {QLatin1StringView("body"), FieldType::String},
};

// Addressees separated by commas, in a URI each percent-decoded.
QStringList addresses(QStringView list, bool inUri)
{
    QStringList decoded;
    // The list is split before decoding, so an encoded comma stays inside its address: "a%2Cb,c"
    // gives "a,b" and "c".
    for (const QStringView address : list.tokenize(u',', Qt::SkipEmptyParts)) {
        const QString text = (inUri ? percentDecoded(address) : address.toString()).trimmed();
        // An item of blanks alone, such as "%20", is not an empty part to the tokenizer; it turns
        // out empty only once decoded and trimmed.
        if (!text.isEmpty())
            decoded.append(text);
    }
    return decoded;
}

// Addressees add up, those of the path first and then those of each to, cc or bcc item, while a
// subject or body already stored is kept over a later one.
ReadContent readMailto(QStringView rest)
{
    ReadContent content;
    const qsizetype question = rest.indexOf(u'?');
    QStringList to = addresses(question < 0 ? rest : rest.first(question), true);
    QStringList cc;
    QStringList bcc;
    const QStringView query = question < 0 ? QStringView() : rest.sliced(question + 1);
    for (const QueryItem &item : queryItems(query)) {
        // Addressee lists are passed on still encoded, because addresses() has to see the
        // separating commas before it decodes.
        if (item.key == u"to" || item.key == u"cc" || item.key == u"bcc")
            (item.key == u"to" ? to : item.key == u"cc" ? cc : bcc) += addresses(item.encoded, true);
        else if (item.key == u"subject" && !content.fields.contains(item.key))
            insertString(content.fields, QLatin1StringView("subject"), item.value);
        else if (item.key == u"body" && !content.fields.contains(item.key))
            insertString(content.fields, QLatin1StringView("body"),
                         QString(item.value).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    }
    // Stored only after the loop, since an item anywhere in the query can still add to a list.
    insertList(content.fields, QLatin1StringView("to"), to);
    insertList(content.fields, QLatin1StringView("cc"), cc);
    insertList(content.fields, QLatin1StringView("bcc"), bcc);
    return content;
}

// Takes the whole text with its prefix, unlike the other two readers. A record that does not parse
// gives content without fields.
ReadContent readMatmsg(QStringView text)
{
    ReadContent content;
    const std::optional<MeCard> record = MeCard::parse(text.toString());
    if (!record)
        return content;
    // value(0) takes the first entry of a key and gives an empty string when the key is absent, so
    // an incomplete record needs no test of its own.
    insertList(content.fields, QLatin1StringView("to"), addresses(record->values(u"TO").value(0), false));
    insertString(content.fields, QLatin1StringView("subject"), record->values(u"SUB").value(0));
    insertString(content.fields, QLatin1StringView("body"),
                 record->values(u"BODY").value(0).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    return content;
}

// SMTP:address:subject:body; the body may hold colons.
ReadContent readSmtp(QStringView rest)
{
    ReadContent content;
    const QList<QStringView> parts = rest.split(u':');
    insertList(content.fields, QLatin1StringView("to"), addresses(parts.value(0), false));
    if (parts.size() > 1)
        insertString(content.fields, QLatin1StringView("subject"), parts[1].toString());
    if (parts.size() > 2) {
        // The body begins after the first two parts and their two colons and is cut from the
        // unsplit text, which keeps its own colons: for "a:b:c:d" that is 1 + 1 + 2 = 4, giving
        // "c:d".
        const qsizetype bodyStart = parts[0].size() + parts[1].size() + 2;
        insertString(content.fields, QLatin1StringView("body"),
                     rest.sliced(bodyStart).toString().replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    }
    return content;
}

// Nothing means that the text has none of the three prefixes; once a prefix matches, content is
// returned even if no field could be read.
std::optional<ReadContent> read(QStringView text)
{
    if (const std::optional<QStringView> rest = afterPrefix(text, QLatin1StringView("mailto:")))
        return readMailto(*rest);
    if (afterPrefix(text, QLatin1StringView("MATMSG:")))
        return readMatmsg(text);
    if (const std::optional<QStringView> rest = afterPrefix(text, QLatin1StringView("SMTP:")))
        return readSmtp(*rest);
    return std::nullopt;
}

// Enough of an address to tell it from a slip: something@something, no spaces.
bool isAddress(const QString &address)
{
    const qsizetype at = address.lastIndexOf(u'@');
    // Covers a missing '@' (-1), nothing before it ("@b") and nothing after it ("a@").
    if (at <= 0 || at == address.size() - 1)
        return false;
    return std::none_of(address.cbegin(), address.cend(),
                        [](QChar c) { return c.isSpace() || c.unicode() < 0x20; });
}

// An empty list means the values can be written. No addressee is required: a subject or a body
// alone passes.
QStringList check(const QVariantMap &values)
{
    QStringList problems;
    if (values.isEmpty())
        problems.append(QStringLiteral("an e-mail needs an addressee, a subject or a body"));
    for (const char *name : {"to", "cc", "bcc"}) {
        for (const QString &address : listField(values, QLatin1StringView(name))) {
            if (!isAddress(address))
                problems.append(QStringLiteral("%1 is not an e-mail address").arg(address));
        }
    }
    return problems;
}

// The separating commas are added raw after encoding, and the comma is not among the characters
// exempted from it, so addresses() can split the list again at the right places.
QString encodedAddresses(const QStringList &list)
{
    QStringList encoded;
    for (const QString &address : list)
        encoded.append(percentEncoded(address, QLatin1StringView("@+!$'()*:;=")));
    return encoded.join(u',');
}

QString write(const QVariantMap &values)
{
    QString payload
        = QStringLiteral("mailto:") + encodedAddresses(listField(values, QLatin1StringView("to")));
    QStringList query;
    for (const char *name : {"cc", "bcc"}) {
        if (values.contains(QLatin1StringView(name)))
            query.append(QLatin1StringView(name) + u'='
                         + encodedAddresses(listField(values, QLatin1StringView(name))));
    }
    if (values.contains(QStringLiteral("subject")))
        query.append(QStringLiteral("subject=")
                     + percentEncoded(stringField(values, QLatin1StringView("subject"))));
    // Reverses the readers' change of line ends. The body is expected to hold bare line feeds, as
    // a CRLF here would gain a second carriage return.
    if (values.contains(QStringLiteral("body"))) {
        const QString body
            = stringField(values, QLatin1StringView("body")).replace(u'\n', QStringLiteral("\r\n"));
        query.append(QStringLiteral("body=") + percentEncoded(body));
    }
    return query.isEmpty() ? payload : payload + u'?' + query.join(u'&');
}

} // namespace

// The object is built on the first call and lives until the program ends, so the reference may be
// kept.
const ContentKind &emailContent()
{
    static const ContentKind kind {Content::Email, QLatin1StringView("email"), fields, read, check, write};
    return kind;
}

} // namespace Tarvik
