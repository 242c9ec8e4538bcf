#include "contentsyntax_p.h"
#include "mecard.h"
#include "urlcontent_p.h"

#include <array>

// Links: a URI of any scheme that no other kind claims, a web address beginning with
// www., and MEBKM:TITLE:...;URL:...;; bookmarks, whose URL may lack its scheme (http is
// meant then).
namespace Tarvik {

namespace {

using namespace ContentSyntax;

constexpr std::array fields {
    ContentField {QLatin1StringView("url"), FieldType::String},
    ContentField {QLatin1StringView("title"), FieldType::String},
};

// A scheme (a letter, then at least one more of letters, digits, + - .), a colon, something after it,
// and no white space: "Note: buy milk" is text.
bool isUri(QStringView text)
{
    const qsizetype colon = text.indexOf(u':');
    if (colon <= 1 || colon == text.size() - 1 || !text[0].isLetter() || text[0].unicode() > 0x7f)
        return false;
    for (const QChar c : text.first(colon)) {
        const bool ascii = c.unicode() < 0x80;
        if (!ascii || !(c.isLetterOrNumber() || c == u'+' || c == u'-' || c == u'.'))
            return false;
    }
    return std::none_of(text.cbegin(), text.cend(),
                        [](QChar c) { return c.isSpace() || c.unicode() < 0x20; });
}

std::optional<ReadContent> readBookmark(QStringView text)
{
    ReadContent content;
    const std::optional<MeCard> record = MeCard::parse(text.toString());
    if (!record)
        return content;
    insertString(content.fields, QLatin1StringView("title"), record->values(u"TITLE").value(0).trimmed());
    QString url = record->values(u"URL").value(0).trimmed();
    if (!url.isEmpty() && !isUri(url) && !url.contains(u':'))
        url.prepend(QStringLiteral("http://"));
    insertString(content.fields, QLatin1StringView("url"), url);
    return content;
}

std::optional<ReadContent> read(QStringView text)
{
    if (afterPrefix(text, QLatin1StringView("MEBKM:")))
        return readBookmark(text);
    // A web address written without its scheme, as on posters.
    const QString web = QStringLiteral("http://") + text.toString();
    if (afterPrefix(text, QLatin1StringView("www.")) && text.size() > 4 && !text.contains(u':') && isUri(web))
        return ReadContent {{{QStringLiteral("url"), web}}, {}};
    if (!isUri(text))
        return std::nullopt;
    return ReadContent {{{QStringLiteral("url"), text.toString()}}, {}};
}

QStringList check(const QVariantMap &values)
{
    const QString url = stringField(values, QLatin1StringView("url"));
    if (url.isEmpty())
        return {QStringLiteral("a link needs a url")};
    if (!isUri(url))
        return {QStringLiteral("%1 is not a URI with a scheme, such as https://example.org").arg(url)};
    if (!values.contains(QStringLiteral("title")) && afterPrefix(url, QLatin1StringView("MEBKM:")))
        return {QStringLiteral("%1 is a bookmark record, not a link").arg(url)};
    const std::optional<Content::Kind> other = claimingKind(url);
    if (!values.contains(QStringLiteral("title")) && other)
        return {QStringLiteral("%1 is no link but %2 content").arg(url, Content::kindName(*other))};
    return {};
}

QString write(const QVariantMap &values)
{
    const QString url = stringField(values, QLatin1StringView("url"));
    if (!values.contains(QStringLiteral("title")))
        return url;
    return QStringLiteral("MEBKM:TITLE:")
        + backslashEscaped(stringField(values, QLatin1StringView("title")), u";:\"") + QStringLiteral(";URL:")
        + backslashEscaped(url, u";:\"") + QStringLiteral(";;");
}

} // namespace

const ContentKind &urlContent()
{
    static const ContentKind kind {Content::Url, QLatin1StringView("url"), fields, read, check, write};
    return kind;
}

} // namespace Tarvik
