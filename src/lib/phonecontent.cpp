/*
 * Converts between tel: text and one "number" field, with reading, checking and writing handed out
 * together as one ContentKind.
 */
#include "contentsyntax_p.h"
#include "phonecontent_p.h"

#include <array>

// tel:+1-555-0100 after RFC 3966, the number as written, percent-decoded.
namespace Tarvik {

namespace {

using namespace ContentSyntax;

constexpr std::array fields {ContentField {QLatin1StringView("number"), FieldType::String}};

// Judges the prefix alone: "tel:" with nothing behind it still gives content, and the demand for a
// digit is left to check().
std::optional<ReadContent> read(QStringView text)
{
    const std::optional<QStringView> rest = afterPrefix(text, QLatin1StringView("tel:"));
    if (!rest)
        return std::nullopt;
    ReadContent content;
    // Trimming follows decoding, so encoded outer spaces go too: "tel:%20555" gives "555".
    insertString(content.fields, QLatin1StringView("number"), percentDecoded(*rest).trimmed());
    return content;
}

QStringList check(const QVariantMap &values)
{
    const QString number = stringField(values, QLatin1StringView("number"));
    // Also catches an empty number, since none_of is true of an empty range.
    if (std::none_of(number.cbegin(), number.cend(), [](QChar c) { return c.isDigit(); }))
        return {QStringLiteral("a phone number needs a digit")};
    if (hasControlCharacter(number))
        return {QStringLiteral("the phone number holds a control character")};
    return {};
}

QString write(const QVariantMap &values)
{
    return QStringLiteral("tel:")
        + percentEncoded(stringField(values, QLatin1StringView("number")), QLatin1StringView("+()*;=,/"));
}

} // namespace

const ContentKind &phoneContent()
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const ContentKind kind {Content::Phone, QLatin1StringView("phone"), fields, read, check, write};
    return kind;
}

} // namespace Tarvik
