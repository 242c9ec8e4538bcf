#include "scanoutput.h"
#include "scancontent.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>

namespace {

QString escapedCharacter(QChar c)
{
    switch (c.unicode()) {
    case u'\\':
        return QStringLiteral("\\\\");
    case u'\n':
        return QStringLiteral("\\n");
    case u'\r':
        return QStringLiteral("\\r");
    case u'\t':
        return QStringLiteral("\\t");
    default:
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        return c;
    }
}

QString jsonString(const QString &text)
{
    const QByteArray array = QJsonDocument(QJsonArray {text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

QString jsonNumber(qreal value)
{
    return QString::number(value, 'g', 12);
}

// GS1 data in the form people read (its content holds separator bytes), text escaped,
// bytes in hex.
QString contentText(const Tarvik::ScanResult &result)
{
    if (!result.gs1ElementString().isEmpty())
        return result.gs1ElementString();
    return result.hasText() ? escapedText(result.text())
                            : QStringLiteral("hex:") + QString::fromLatin1(result.binaryData().toHex());
}

// The file name is escaped as the text is, since a name may hold a line break too.
QString plainLine(const QString &file, const Tarvik::ScanResult &result)
{
    const QString name = escapedText(file);
    if (!result.hasContent())
        return name + QStringLiteral("\tnot found");
    return name + u'\t' + result.formatName() + u'\t' + contentText(result);
}

// The content's exact bytes: text as UTF-8, GS1 data with its separators.
QByteArray contentBytes(const Tarvik::ScanResult &result)
{
    return result.hasText() ? result.text().toUtf8() : result.binaryData();
}

// What the symbol holds: text (GS1 data too, its separators as \u001d) or binary as
// hex with the reader's text of it, content for typed content, and for GS1 data the
// bytes in hex as well, gs1 and elementString.
QString jsonContent(const Tarvik::ScanResult &result)
{
    QString fields;
    const bool textual = result.hasText() || (result.isGs1() && !result.decodedText().isEmpty());
    if (textual)
        fields += QStringLiteral(",\"text\":") + jsonString(result.decodedText());
    if (!result.hasText())
        fields += QStringLiteral(",\"binary\":\"") + QString::fromLatin1(contentBytes(result).toHex()) + u'"';
    if (!textual && !result.decodedText().isEmpty())
        fields += QStringLiteral(",\"decodedText\":") + jsonString(result.decodedText());
    fields += contentJsonMember(result);
    if (result.isGs1()) {
        fields += QStringLiteral(",\"gs1\":true");
        if (!result.gs1ElementString().isEmpty())
            fields += QStringLiteral(",\"elementString\":") + jsonString(result.gs1ElementString());
    }
    return fields;
}

QString jsonPlace(const Tarvik::ScanResult &result)
{
    const QRect rect = result.boundingRect();
    QString fields = QStringLiteral(",\"rect\":[%1,%2,%3,%4]")
                         .arg(rect.x())
                         .arg(rect.y())
                         .arg(rect.width())
                         .arg(rect.height());
    QStringList corners;
    for (const QPointF &corner : result.corners())
        corners << u'[' + jsonNumber(corner.x()) + u',' + jsonNumber(corner.y()) + u']';
    return fields + QStringLiteral(",\"corners\":[") + corners.join(u',')
        + QStringLiteral("],\"orientation\":") + QString::number(result.orientation());
}

// The keys in a fixed, readable order: file, found, format, symbologyIdentifier, the
// content's keys, rect, corners, orientation.
QString jsonLine(const QString &file, const Tarvik::ScanResult &result)
{
    const QString start = QStringLiteral("{\"file\":") + jsonString(file);
    if (!result.hasContent())
        return start + QStringLiteral(",\"found\":false}");
    return start + QStringLiteral(",\"found\":true,\"format\":") + jsonString(result.formatName())
        + QStringLiteral(",\"symbologyIdentifier\":") + jsonString(result.symbologyIdentifier())
        + jsonContent(result) + jsonPlace(result) + u'}';
}

} // namespace

QString escapedText(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text)
        escaped += escapedCharacter(c);
    return escaped;
}

QByteArray scanOutput(const QString &file, const QList<Tarvik::ScanResult> &results, ScanOutputForm form)
{
    QByteArray output;
    if (form == ScanOutputForm::Raw) {
        for (const Tarvik::ScanResult &result : results)
            output += contentBytes(result) + '\n';
        return output;
    }
    const QList<Tarvik::ScanResult> lines = results.isEmpty() ? QList {Tarvik::ScanResult()} : results;
    for (const Tarvik::ScanResult &result : lines)
        output += (form == ScanOutputForm::Json ? jsonLine(file, result) : plainLine(file, result)).toUtf8()
            + '\n';
    return output;
}

QByteArray scanErrorOutput(const QString &file, const QString &error, ScanOutputForm form)
{
    if (form != ScanOutputForm::Json)
        return {};
    return (QStringLiteral("{\"file\":") + jsonString(file) + QStringLiteral(",\"found\":false,\"error\":")
            + jsonString(error) + u'}')
               .toUtf8()
        + '\n';
}
