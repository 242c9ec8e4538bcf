/*
 * Reads a vCard or MeCard into named contact fields and writes such fields as a vCard. Reading
 * tries readVCard first, then readMeCardContact. Both gather single values in a map and repeatable
 * ones in ContactLists, then hand them to contactFields, which settles the name, the birthday's
 * form and the lists. Writing relies on fields that have already been converted to their declared
 * types and have passed check. The ContentKind at the end ties the functions together for
 * Content::parse and Content::make.
 */
#include "contactcontent_p.h"
#include "contentlines_p.h"
#include "contentsyntax_p.h"

#include <QRegularExpression>

#include <array>

// Contacts from vCard 2.1, 3.0 and 4.0 (and MeCard, contactmecard.cpp), written as
// vCard 3.0, the version that phones' address books all read.
namespace Tarvik {

namespace {

using namespace ContentSyntax;
using ContentLines::ContentLine;

// The names and types that normalizedFields accepts for a contact; it refuses a name that is not
// listed here. A new field therefore needs an entry here as well as code in the readers and in
// write. The order is also that of Content::fieldNames.
constexpr std::array fields {
    ContentField {QLatin1StringView("name"), FieldType::String},
    ContentField {QLatin1StringView("names"), FieldType::Names},
    ContentField {QLatin1StringView("phones"), FieldType::StringList},
    ContentField {QLatin1StringView("emails"), FieldType::StringList},
    ContentField {QLatin1StringView("urls"), FieldType::StringList},
    ContentField {QLatin1StringView("addresses"), FieldType::StringList},
    ContentField {QLatin1StringView("organization"), FieldType::String},
    ContentField {QLatin1StringView("title"), FieldType::String},
    ContentField {QLatin1StringView("note"), FieldType::String},
    ContentField {QLatin1StringView("birthday"), FieldType::String},
};

// The single-valued properties beside their fields; the first of each counts.
constexpr std::array<std::pair<QLatin1StringView, QLatin1StringView>, 4> singleProperties {{
    {QLatin1StringView("TITLE"), QLatin1StringView("title")},
    {QLatin1StringView("NOTE"), QLatin1StringView("note")},
    {QLatin1StringView("FN"), QLatin1StringView("name")},
    {QLatin1StringView("BDAY"), QLatin1StringView("birthday")},
}};

// 4.0 writes a number as a URI: TEL;VALUE=uri:tel:+1-555-0100.
QString phoneValue(const ContentLine &line)
{
    const QString value = ContentLines::textValue(line.value);
    if (line.parameter(QLatin1StringView("VALUE")).compare(u"uri", Qt::CaseInsensitive) != 0)
        return value;
    // The prefix is taken off a view of `value`, which is why `value` has to stay alive as a
    // variable of its own. TEL;VALUE=uri:tel:+1-555-0100 gives +1-555-0100; a URI of another
    // scheme keeps its scheme and is only percent-decoded.
    const std::optional<QStringView> number = afterPrefix(value, QLatin1StringView("tel:"));
    return contactText(percentDecoded(number ? *number : QStringView(value)));
}

// Files one property under its field. Property names are compared exactly, in upper case. Here
// `names` holds N's parts as a string list, not yet the map that the field is declared to be;
// contactFields makes the map. TEL, EMAIL, URL and ADR add an entry for each line, even an empty
// one, since contactFields drops the empty ones later.
void readLine(const ContentLine &line, QVariantMap &values, ContactLists &lists)
{
    for (const auto &[property, field] : singleProperties) {
        if (line.name == property && !values.contains(field))
            insertString(values, field, contactText(ContentLines::textValue(line.value)));
    }
    if (line.name == u"N" && !values.contains(QStringLiteral("names")))
        values.insert(QStringLiteral("names"),
                      QVariant::fromValue(ContentLines::structuredValue(line.value)));
    else if (line.name == u"ORG" && !values.contains(QStringLiteral("organization")))
        insertString(values, QLatin1StringView("organization"),
                     joinedParts(ContentLines::structuredValue(line.value)));
    else if (line.name == u"TEL")
        lists.phones.append(contactText(phoneValue(line)));
    else if (line.name == u"EMAIL")
        lists.emails.append(contactText(ContentLines::textValue(line.value)));
    else if (line.name == u"URL")
        lists.urls.append(contactText(ContentLines::textValue(line.value)));
    else if (line.name == u"ADR")
        lists.addresses.append(joinedParts(ContentLines::structuredValue(line.value)));
}

// Returns nothing only when the prefix is missing, which lets read try MeCard. A card that begins
// correctly but holds no usable property comes back with empty fields, and Content::parse then
// treats the text as plain text.
std::optional<ReadContent> readVCard(QStringView text)
{
    if (!afterPrefix(text, QLatin1StringView("BEGIN:VCARD")))
        return std::nullopt;
    ReadContent content;
    QVariantMap values;
    ContactLists lists;
    for (const ContentLine &line : ContentLines::contentLines(text, &content.problems)) {
        // The first END:VCARD ends the reading, so a second card in the same text is ignored.
        // Without an END line, the properties up to the end of the text count.
        if (line.name == u"END" && line.value.trimmed().compare(u"VCARD", Qt::CaseInsensitive) == 0)
            break;
        readLine(line, values, lists);
    }
    // Both interim values leave the map before the rest is passed on. Otherwise, an N whose parts
    // are all empty would leave its string list under `names`, because contactFields replaces that
    // entry only when it has a part to store.
    const QStringList names = values.take(QStringLiteral("names")).toStringList();
    const QString name = values.take(QStringLiteral("name")).toString();
    content.fields = contactFields(name, names, values, lists);
    return content;
}

std::optional<ReadContent> read(QStringView text)
{
    if (std::optional<ReadContent> card = readVCard(text))
        return card;
    return readMeCardContact(text);
}

QStringList check(const QVariantMap &values)
{
    // The only rule for a contact. Values that are empty after conversion are gone by the time
    // make() checks the fields, so a map holding nothing but an empty name is refused here too.
    if (values.isEmpty())
        return {QStringLiteral("a contact needs at least one field")};
    return {};
}

// N and FN are written even when they are empty, as vCard 3.0 requires both. N gets its five
// places in the order of contactNameParts, so family Doe and given Jane give N:Doe;Jane;;; and,
// without a `name` field, FN:Jane Doe. Each part is escaped before the joining, so that the
// separating semicolons stay unescaped.
QString write(const QVariantMap &values)
{
    using ContentLines::escapedText;
    using ContentLines::line;
    const QVariantMap names = values.value(QStringLiteral("names")).toMap();
    QStringList nameParts;
    for (const QLatin1StringView part : contactNameParts())
        nameParts.append(escapedText(names.value(part).toString()));
    const QString name = values.contains(QStringLiteral("name"))
        ? stringField(values, QLatin1StringView("name"))
        : composedName(names);
    QString card = QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\n") + line(u"N", nameParts.join(u';'))
        + line(u"FN", escapedText(name));
    // Single strings such as the title go through listField as well, so it has to hand over a lone
    // string as a list of one.
    const auto add = [&](QStringView property, QLatin1StringView field) {
        for (const QString &value : listField(values, field))
            card += line(property, escapedText(value));
    };
    add(u"ORG", QLatin1StringView("organization"));
    add(u"TITLE", QLatin1StringView("title"));
    add(u"TEL", QLatin1StringView("phones"));
    add(u"EMAIL", QLatin1StringView("emails"));
    add(u"URL", QLatin1StringView("urls"));
    // ADR has seven places, of which the third is the street. The whole address goes there, with
    // two empty places before it and four after: "1 Main St" becomes ;;1 Main St;;;;. Reading it
    // again through joinedParts skips the empty places and gives back the same text.
    for (const QString &address : listField(values, QLatin1StringView("addresses")))
        card += line(u"ADR", QStringLiteral(";;") + escapedText(address) + QStringLiteral(";;;;"));
    add(u"BDAY", QLatin1StringView("birthday"));
    add(u"NOTE", QLatin1StringView("note"));
    return card + QStringLiteral("END:VCARD");
}

} // namespace

QString contactText(const QString &value)
{
    return unifiedLineBreaks(value).trimmed();
}

QString joinedParts(const QStringList &parts)
{
    QStringList present;
    for (const QString &part : parts) {
        // Trimming comes before the test, so a part of nothing but spaces is dropped too: "", "1
        // Main St", " ", "Town" gives "1 Main St, Town".
        const QString text = contactText(part);
        if (!text.isEmpty())
            present.append(text);
    }
    return present.join(QStringLiteral(", "));
}

std::span<const QLatin1StringView> contactNameParts()
{
    // Static because the returned span refers to the array after the function has returned. The
    // order matters: contactFields matches N's parts to these names by index, and write joins them
    // in this order. The same five names are listed in contentfields.cpp, which has to accept each
    // of them.
    static constexpr std::array parts {QLatin1StringView("family"), QLatin1StringView("given"),
                                       QLatin1StringView("additional"), QLatin1StringView("prefix"),
                                       QLatin1StringView("suffix")};
    return parts;
}

// As people write a name: prefix, given, additional, family, suffix.
QString composedName(const QVariantMap &names)
{
    QStringList words;
    for (const char *part : {"prefix", "given", "additional", "family", "suffix"}) {
        const QString word = names.value(QLatin1StringView(part)).toString();
        if (!word.isEmpty())
            words.append(word);
    }
    return words.join(u' ');
}

QVariantMap contactFields(const QString &name, const QStringList &nameParts, QVariantMap singles,
                          const ContactLists &lists)
{
    QVariantMap names;
    // N may have fewer or more than five parts. Doe;Jane fills only family and given, and parts
    // beyond the fifth are ignored.
    for (qsizetype i = 0; i < qMin(nameParts.size(), qsizetype(contactNameParts().size())); ++i)
        insertString(names, contactNameParts()[i], contactText(nameParts[i]));
    if (!names.isEmpty())
        singles.insert(QStringLiteral("names"), names);
    insertString(singles, QLatin1StringView("name"), name.isEmpty() ? composedName(names) : name);
    const QString birthday = singles.value(QStringLiteral("birthday")).toString();
    // Exactly eight digits are rewritten, 19900415 to 1990-04-15, which also keeps the slicing
    // below in range. A birthday in any other form stays as it was read, and the digits are not
    // checked to be a real date.
    static const QRegularExpression basicDate(QStringLiteral("^\\d{8}$"));
    if (basicDate.match(birthday).hasMatch())
        singles.insert(QStringLiteral("birthday"),
                       birthday.first(4) + u'-' + birthday.sliced(4, 2) + u'-' + birthday.sliced(6));
    const auto clean = [](const QStringList &values) {
        QStringList present;
        for (const QString &value : values) {
            if (!value.isEmpty())
                present.append(value);
        }
        return present;
    };
    insertList(singles, QLatin1StringView("phones"), clean(lists.phones));
    insertList(singles, QLatin1StringView("emails"), clean(lists.emails));
    insertList(singles, QLatin1StringView("urls"), clean(lists.urls));
    insertList(singles, QLatin1StringView("addresses"), clean(lists.addresses));
    return singles;
}

const ContentKind &contactContent()
{
    // One static instance, so its address stays valid for the tables that hold pointers to the
    // kinds. The initializers follow the order of ContentKind's members.
    static const ContentKind kind {
        Content::Contact, QLatin1StringView("contact"), fields, read, check, write};
    return kind;
}

} // namespace Tarvik
