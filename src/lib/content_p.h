#pragma once

#include "content.h"

#include <QSharedData>

#include <array>
#include <optional>
#include <span>

namespace Tarvik {

class ContentPrivate : public QSharedData
{
public:
    static Content create(Content::Kind kind, const QString &text, QVariantMap fields, QStringList problems);

    Content::Kind kind = Content::Text;
    QString text;
    QVariantMap fields;
    QStringList problems;
};

// How a field's value is held: QString, bool, double, QStringList, or for a
// contact's names a QVariantMap of QString.
enum class FieldType { String, Bool, Number, StringList, Names };

struct ContentField
{
    QLatin1StringView name;
    FieldType type;
};

// What a kind's reader makes of a text that starts like the kind: the fields it
// could read and what it found wrong on the way. Rules about the fields' values
// are the kind's check, which parse() and make() share.
struct ReadContent
{
    QVariantMap fields;
    QStringList problems;
};

struct ContentKind
{
    Content::Kind kind;
    QLatin1StringView name;
    std::span<const ContentField> fields;
    // Nothing when the text does not start like the kind.
    std::optional<ReadContent> (*read)(QStringView text);
    // What is wrong with fields of the right types; empty when a payload can be made.
    QStringList (*check)(const QVariantMap &fields);
    // The payload of checked fields.
    QString (*write)(const QVariantMap &fields);
};

// Every kind in the order in which a text is tried: a link is anything with a scheme
// that no other kind claims, text anything at all.
const std::array<const ContentKind *, 10> &contentKinds();
// The rules of `kind`.
const ContentKind &contentKind(Content::Kind kind);
// The kind other than a link or text whose convention `text` starts like, if any.
std::optional<Content::Kind> claimingKind(QStringView text);

} // namespace Tarvik
