/*
 * Puts the rules of the content kinds in one ordered table and looks them up there, either by kind
 * or by trying which one can read a text. The plain text kind is defined here: it accepts any
 * input and keeps it unchanged as a single field. ContentPrivate::create stands apart from the
 * table and only fills a Content from parts its caller already has.
 */
#include "contactcontent_p.h"
#include "emailcontent_p.h"
#include "eventcontent_p.h"
#include "geocontent_p.h"
#include "paymentcontent_p.h"
#include "phonecontent_p.h"
#include "smscontent_p.h"
#include "urlcontent_p.h"
#include "wificontent_p.h"

#include <array>

namespace Tarvik {

namespace {

constexpr std::array textFields {ContentField {QLatin1StringView("text"), FieldType::String}};

std::optional<ReadContent> readText(QStringView text)
{
    return ReadContent {{{QStringLiteral("text"), text.toString()}}, {}};
}

QStringList checkText(const QVariantMap &)
{
    return {};
}

QString writeText(const QVariantMap &fields)
{
    return fields.value(QStringLiteral("text")).toString();
}

const ContentKind &textContent()
{
    static const ContentKind kind {Content::Text, QLatin1StringView("text"), textFields, readText, checkText,
                                   writeText};
    return kind;
}

} // namespace

// The order matters to claimingKind, which stops at the first kind that reads the text. The table
// holds addresses, so each entry must outlive it, as the static in textContent does.
const std::array<const ContentKind *, 10> &contentKinds()
{
    static const std::array<const ContentKind *, 10> all {
        &wifiContent(),  &contactContent(), &eventContent(), &paymentContent(), &geoContent(),
        &emailContent(), &phoneContent(),   &smsContent(),   &urlContent(),     &textContent(),
    };
    return all;
}

const ContentKind &contentKind(Content::Kind kind)
{
    for (const ContentKind *rules : contentKinds()) {
        if (rules->kind == kind)
            return *rules;
    }
    return textContent();
}

std::optional<Content::Kind> claimingKind(QStringView text)
{
    for (const ContentKind *rules : contentKinds()) {
        // readText accepts everything, so without the test for Text this loop would never end in
        // nullopt.
        if (rules->kind != Content::Url && rules->kind != Content::Text && rules->read(text))
            return rules->kind;
    }
    return std::nullopt;
}

Content ContentPrivate::create(Content::Kind kind, const QString &text, QVariantMap fields,
                               QStringList problems)
{
    Content content;
    content.d->kind = kind;
    content.d->text = text;
    content.d->fields = std::move(fields);
    content.d->problems = std::move(problems);
    return content;
}

} // namespace Tarvik
