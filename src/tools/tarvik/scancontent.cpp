/*
 * Builds the content member of a result's JSON line from the parsed text's variant map, written
 * compactly. The leading comma lets it follow an earlier member directly.
 */
#include "scancontent.h"

#include <Tarvik/Content>

#include <QJsonDocument>
#include <QJsonObject>

QString contentJsonMember(const Tarvik::ScanResult &result)
{
    if (!result.hasText())
        return QString();
    const Tarvik::Content content = Tarvik::Content::parse(result.text());
    if (content.kind() == Tarvik::Content::Text)
        return QString();
    const QJsonDocument json(QJsonObject::fromVariantMap(content.toVariantMap()));
    return QStringLiteral(",\"content\":") + QString::fromUtf8(json.toJson(QJsonDocument::Compact));
}
