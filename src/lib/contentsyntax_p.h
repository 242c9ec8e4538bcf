#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariantMap>

#include <optional>

// Pieces of syntax that several kinds of content share: prefixes, percent-encoding
// of URIs, the backslash escapes of MeCard-like records, and field access.
namespace Tarvik::ContentSyntax {

// 0 to 15, or -1 for a character that is no hex digit.
int hexDigitValue(QChar c);

// `text` after `prefix`, compared in any letter case; nothing when it does not start so.
std::optional<QStringView> afterPrefix(QStringView text, QLatin1StringView prefix);

// %XX sequences as UTF-8 bytes; a % not followed by two hex digits stays as it is.
// With `plusIsSpace` a + stands for a space, as in form-encoded queries.
QString percentDecoded(QStringView text, bool plusIsSpace = false);
// Every character outside the unreserved set and `allowed` as %XX of its UTF-8 bytes.
QString percentEncoded(QStringView text, QLatin1StringView allowed = {});

struct QueryItem
{
    QString key; // lower case
    QString value; // decoded
    QStringView encoded; // the value as written
};
// The items of a URI query "k=v&k=v"; keys without "=" have empty values.
QList<QueryItem> queryItems(QStringView query, bool plusIsSpace = false);

// `value` with a backslash before the backslash and every character of `specials`.
QString backslashEscaped(QStringView value, QStringView specials);

// \r\n and a lone \r as \n.
QString unifiedLineBreaks(QString text);
bool hasControlCharacter(QStringView text);

QString stringField(const QVariantMap &fields, QLatin1StringView name);
// A list field's values; a string field's value as a list of one.
QStringList listField(const QVariantMap &fields, QLatin1StringView name);
// Adds the value only when it is not empty, so that absent and empty read alike.
void insertString(QVariantMap &fields, QLatin1StringView name, const QString &value);
void insertList(QVariantMap &fields, QLatin1StringView name, const QStringList &values);

} // namespace Tarvik::ContentSyntax
