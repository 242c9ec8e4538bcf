/*
 * Reads and writes the line format that vCard and iCalendar share. For reading, the text is cut at
 * its line breaks, folded pieces are joined, and each joined line is split into name, parameters
 * and value. Backslash escapes survive that stage, because only the caller knows whether a value
 * is plain or structured; textValue or structuredValue resolves them afterwards. Writing runs the
 * other way: escapedText prepares a value and line folds it.
 */
#include "contentlines_p.h"
#include "contentsyntax_p.h"

#include <QStringDecoder>

namespace Tarvik::ContentLines {

namespace {

// The piece after the last break is always added, so "a\r\n" gives "a" and an empty line, and
// empty text gives one empty line.
QList<QStringView> physicalLines(QStringView text)
{
    QList<QStringView> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n')
            continue;
        lines.append(text.sliced(start, i - start));
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    lines.append(text.sliced(start));
    return lines;
}

// Where the name and parameters end: the first colon outside double quotes.
qsizetype valueStart(QStringView line)
{
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == u'"')
            quoted = !quoted;
        else if (line[i] == u':' && !quoted)
            return i;
    }
    return -1;
}

// Looks for the word anywhere before the colon, which covers both "ENCODING=QUOTED-PRINTABLE" and
// the bare form.
bool isQuotedPrintable(QStringView line)
{
    const qsizetype colon = valueStart(line);
    return colon > 0
        && line.first(colon).contains(QLatin1StringView("QUOTED-PRINTABLE"), Qt::CaseInsensitive);
}

QStringList logicalLines(QStringView text)
{
    QStringList lines;
    bool quotedPrintable = false; // decided by the first physical line of a logical one
    bool softBreak = false;
    for (const QStringView physical : physicalLines(text)) {
        // Tested before folding: a quoted-printable continuation has no extra fold character, so a
        // leading space belongs to the value and must stay.
        if (softBreak) {
            lines.last().chop(1);
            lines.last() += physical;
        } else if (!lines.isEmpty() && !physical.isEmpty() && (physical[0] == u' ' || physical[0] == u'\t')) {
            lines.last() += physical.sliced(1);
        } else {
            lines.append(physical.toString());
            quotedPrintable = isQuotedPrintable(physical);
        }
        // Looks at the joined line, so a value can run over several soft breaks in a row.
        softBreak = quotedPrintable && lines.last().endsWith(u'=');
    }
    return lines;
}

// 2.1 writes bare parameters: "TEL;CELL;VOICE:" and "NOTE;QUOTED-PRINTABLE:".
std::pair<QString, QString> parameter(QStringView text)
{
    // A bare word becomes a TYPE unless it names an encoding: "CELL" gives TYPE=CELL, "BASE64"
    // gives ENCODING=BASE64.
    const qsizetype equals = text.indexOf(u'=');
    if (equals < 0) {
        const QString bare = text.trimmed().toString().toUpper();
        const bool encoding
            = bare == u"QUOTED-PRINTABLE" || bare == u"BASE64" || bare == u"8BIT" || bare == u"7BIT";
        return {encoding ? QStringLiteral("ENCODING") : QStringLiteral("TYPE"), bare};
    }
    QString value = text.sliced(equals + 1).trimmed().toString();
    // The size test keeps a lone quote, which both starts and ends the value, from asking for a
    // negative length.
    if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
        value = value.sliced(1, value.size() - 2);
    return {text.first(equals).trimmed().toString().toUpper(), value};
}

QString quotedPrintableDecoded(QStringView value, const QString &charset, QStringList *problems)
{
    QStringDecoder decoder(charset.isEmpty() ? "UTF-8" : charset.toLatin1().constData());
    if (!decoder.isValid()) {
        problems->append(QStringLiteral("unknown character set %1").arg(charset));
        // Latin-1 has a character for every byte, so the value is still readable beside the
        // reported problem.
        decoder = QStringDecoder(QStringDecoder::Latin1);
    }
    QByteArray bytes;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        // An "=" without two hex digits after it is kept as a literal character; the bound also
        // covers one cut off at the end of the value.
        const int high = c == u'=' && i + 2 < value.size() ? ContentSyntax::hexDigitValue(value[i + 1]) : -1;
        const int low = high >= 0 ? ContentSyntax::hexDigitValue(value[i + 2]) : -1;
        if (low >= 0) {
            bytes += char(high * 16 + low);
            i += 2;
        } else {
            bytes += QStringView(&c, 1).toUtf8();
        }
    }
    // Decoded in one go, since a character may span several escapes: "=C3=A9" in UTF-8 is a single
    // é.
    return decoder.decode(bytes);
}

std::optional<ContentLine> contentLine(QStringView text, QStringList *problems)
{
    const qsizetype colon = valueStart(text);
    if (colon <= 0)
        return std::nullopt;
    ContentLine line;
    const QList<QStringView> parts = text.first(colon).split(u';');
    const QStringView name = parts.first().trimmed();
    // Without a group lastIndexOf gives -1, so the slice starts at 0 and keeps the whole name.
    line.name = name.sliced(name.lastIndexOf(u'.') + 1).toString().toUpper();
    for (qsizetype i = 1; i < parts.size(); ++i)
        line.parameters.append(parameter(parts[i]));
    const QStringView value = text.sliced(colon + 1);
    // Needs the parameters collected above. Values in other encodings, such as BASE64, are passed
    // on still encoded.
    if (line.parameter(QLatin1StringView("ENCODING")).compare(u"QUOTED-PRINTABLE", Qt::CaseInsensitive) == 0)
        line.value = quotedPrintableDecoded(value, line.parameter(QLatin1StringView("CHARSET")), problems);
    else
        line.value = value.toString();
    return line;
}

} // namespace

// The first match wins when a parameter is repeated. Keys are compared exactly, so `name` must be
// in upper case.
QString ContentLine::parameter(QLatin1StringView name) const
{
    for (const auto &[key, value] : parameters) {
        if (key == name)
            return value;
    }
    return QString();
}

QList<ContentLine> contentLines(QStringView text, QStringList *problems)
{
    QList<ContentLine> lines;
    for (const QString &logical : logicalLines(text)) {
        if (std::optional<ContentLine> line = contentLine(logical, problems))
            lines.append(std::move(*line));
    }
    return lines;
}

QString textValue(QStringView value)
{
    QString text;
    text.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        // A null QChar marks the end of the value, so a trailing backslash is kept as it is.
        const QChar next = i + 1 < value.size() ? value[i + 1] : QChar();
        if (c != u'\\' || next.isNull()) {
            text += c;
        } else if (next == u'n' || next == u'N') {
            text += u'\n';
            ++i;
        } else if (next == u'\\' || next == u';' || next == u',' || next == u':') {
            // Both characters are consumed, so an escaped backslash followed by "n" stays a
            // backslash and an "n" instead of becoming a line break.
            text += next;
            ++i;
        } else {
            text += c;
        }
    }
    return ContentSyntax::unifiedLineBreaks(text);
}

QStringList structuredValue(QStringView value)
{
    QStringList parts;
    qsizetype start = 0;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == u'\\') {
            // Skips the escaped character without resolving it; textValue does that once the part
            // is cut. So "a\;b;c" gives "a;b" and "c".
            ++i;
        } else if (value[i] == u';') {
            parts.append(textValue(value.sliced(start, i - start)));
            start = i + 1;
        }
    }
    // A semicolon at the end yields an empty last part, and an empty value yields one empty part.
    parts.append(textValue(value.sliced(qMin(start, value.size()))));
    return parts;
}

QString escapedText(QStringView text)
{
    // Line breaks are replaced last; done earlier, the backslash of their own escape would be
    // doubled.
    QString escaped
        = ContentSyntax::backslashEscaped(ContentSyntax::unifiedLineBreaks(text.toString()), u";,");
    return escaped.replace(u'\n', QStringLiteral("\\n"));
}

QString line(QStringView nameAndParameters, QStringView value)
{
    const QString whole = nameAndParameters.toString() + u':' + value.toString();
    QString folded;
    qsizetype octets = 0;
    for (qsizetype i = 0; i < whole.size(); ++i) {
        // A surrogate pair is measured and moved as one character, so a fold never splits its four
        // UTF-8 octets.
        const bool pair = whole[i].isHighSurrogate() && i + 1 < whole.size() && whole[i + 1].isLowSurrogate();
        const QStringView character = QStringView(whole).sliced(i, pair ? 2 : 1);
        const qsizetype size = character.toUtf8().size();
        if (octets + size > 75) {
            folded += QStringLiteral("\r\n ");
            // The space that opens a continuation counts towards its 75 octets. With 80 ASCII
            // characters the first line takes 75 and the second holds the space and 5 more.
            octets = 1;
        }
        folded += character;
        octets += size;
        i += pair ? 1 : 0;
    }
    return folded + QStringLiteral("\r\n");
}

} // namespace Tarvik::ContentLines
