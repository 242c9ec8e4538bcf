/*
 * Reads a MeCard into the same fields as a vCard. MeCard::parse splits the text into keys and
 * values, valuesOf collects the values of a key in any letter case, and contactFields builds the
 * final map, composing the name because no FN is passed.
 */
#include "contactcontent_p.h"
#include "contentsyntax_p.h"
#include "mecard.h"

// MECARD:N:Family,Given;TEL:...;EMAIL:...;; as phones write it. ADR holds its parts
// separated by commas: post office box, extension, street, city, region, postal
// code, country.
namespace Tarvik {

namespace {

using namespace ContentSyntax;

// The values of every key that reads as `key` in upper case, in order of appearance
// within each key.
QStringList valuesOf(const MeCard &card, const QVariantMap &all, QLatin1StringView key)
{
    // The map iterates in key order, so values under "TEL" come before those under "tel", wherever
    // they stood in the text.
    QStringList values;
    for (auto it = all.cbegin(); it != all.cend(); ++it) {
        if (it.key().compare(key, Qt::CaseInsensitive) == 0)
            values += card.values(it.key());
    }
    return values;
}

QStringList cleaned(const QStringList &values)
{
    QStringList texts;
    for (const QString &value : values)
        texts.append(contactText(value));
    return texts;
}

} // namespace

std::optional<ReadContent> readMeCardContact(QStringView text)
{
    if (!afterPrefix(text, QLatin1StringView("MECARD:")))
        return std::nullopt;
    ReadContent content;
    const std::optional<MeCard> card = MeCard::parse(text.toString());
    // Empty content rather than nothing: the prefix has claimed the text, and Content::parse falls
    // back to plain text when there are no fields.
    if (!card)
        return content;
    const QVariantMap all = card->toVariantMap();
    const auto first
        = [&](const char *key) { return contactText(valuesOf(*card, all, QLatin1StringView(key)).value(0)); };
    QVariantMap singles;
    insertString(singles, QLatin1StringView("organization"), first("ORG"));
    insertString(singles, QLatin1StringView("title"), first("TITLE"));
    insertString(singles, QLatin1StringView("note"), first("NOTE"));
    insertString(singles, QLatin1StringView("birthday"), first("BDAY"));
    const QString name = first("N");
    // Only the first comma splits: "Doe,Jane" gives family Doe and given Jane. Without a comma the
    // whole name counts as the family name.
    const qsizetype comma = name.indexOf(u',');
    const QStringList nameParts
        = comma < 0 ? QStringList {name} : QStringList {name.first(comma), name.sliced(comma + 1)};
    ContactLists lists;
    lists.phones = cleaned(valuesOf(*card, all, QLatin1StringView("TEL"))
                           + valuesOf(*card, all, QLatin1StringView("TEL-AV")));
    lists.emails = cleaned(valuesOf(*card, all, QLatin1StringView("EMAIL")));
    lists.urls = cleaned(valuesOf(*card, all, QLatin1StringView("URL")));
    for (const QString &address : valuesOf(*card, all, QLatin1StringView("ADR")))
        lists.addresses.append(joinedParts(address.split(u',')));
    content.fields = contactFields(QString(), nameParts, singles, lists);
    return content;
}

} // namespace Tarvik
