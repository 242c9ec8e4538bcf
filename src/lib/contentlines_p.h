#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <utility>

// The content lines of vCard (2.1, 3.0, 4.0) and iCalendar: NAME;PARAM=VALUE:value,
// folded at 75 octets, with backslash escapes in text values.
namespace Tarvik::ContentLines {

struct ContentLine
{
    QString name; // upper case, without its group ("item1.TEL" is TEL)
    QList<std::pair<QString, QString>> parameters; // names in upper case, quotes removed
    QString value; // quoted-printable decoded; escapes still in place

    // The parameter's value, a null string when it is absent.
    QString parameter(QLatin1StringView name) const;
};

// The unfolded lines of `text`: a line break followed by a space or tab continues a
// line, and so does a quoted-printable line ending in "=". Lines without a colon
// are left out. A character set that cannot be decoded is a problem.
QList<ContentLine> contentLines(QStringView text, QStringList *problems);

// A text value with \\ \; \, \: \n and \N resolved; any other backslash stays.
QString textValue(QStringView value);
// A structured value split at its unescaped semicolons, each part a text value.
QStringList structuredValue(QStringView value);

// A text value to write: backslash, semicolon, comma and line breaks escaped.
QString escapedText(QStringView text);
// "NAME:value" or "NAME;PARAMS:value", folded so that no line is longer than 75
// octets, with the \r\n line break at its end.
QString line(QStringView nameAndParameters, QStringView value);

} // namespace Tarvik::ContentLines
