/*
 * Converts geo: URIs to a map of numbers and a query label and back, through the read, check and
 * write functions that geoContent() bundles. read() cuts the text into coordinates, parameters and
 * query, and keeps what it can while noting problems, so its map may be incomplete. check() tests
 * presence and ranges, which read() leaves alone, and write() expects a map that has passed it.
 */
#include "contentsyntax_p.h"
#include "geocontent_p.h"

#include <QLocale>

#include <array>
#include <cmath>

// geo:52.5163,13.3777,34?q=Brandenburger%20Tor after RFC 5870, with the query label
// that maps applications add. Parameters such as ;crs= and ;u= are ignored.
namespace Tarvik {

namespace {

using namespace ContentSyntax;

constexpr std::array fields {
    ContentField {QLatin1StringView("latitude"), FieldType::Number},
    ContentField {QLatin1StringView("longitude"), FieldType::Number},
    ContentField {QLatin1StringView("altitude"), FieldType::Number},
    ContentField {QLatin1StringView("query"), FieldType::String},
};

// A number as RFC 5870 writes it: an optional minus, digits, optionally a point and
// more digits.
std::optional<double> coordinate(QStringView text)
{
    qsizetype i = text.startsWith(u'-') ? 1 : 0;
    qsizetype digits = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        if (text[i] >= u'0' && text[i] <= u'9')
            ++digits;
        else if (text[i] == u'.' && !point && digits > 0)
            point = true;
        else
            return std::nullopt;
    }
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    if (digits == 0 || text.endsWith(u'.') || !ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<ReadContent> read(QStringView text)
{
    const std::optional<QStringView> rest = afterPrefix(text, QLatin1StringView("geo:"));
    if (!rest)
        return std::nullopt;
    ReadContent content;
    // The query is cut off before the parameters, so a semicolon in the label does no harm. From
    // 52.5,13.4;u=35?q=Tor, path is 52.5,13.4;u=35 and numbers is 52.5,13.4.
    const qsizetype question = rest->indexOf(u'?');
    const QStringView path = question < 0 ? *rest : rest->first(question);
    const QStringView numbers = path.first(path.indexOf(u';') < 0 ? path.size() : path.indexOf(u';'));
    const QList<QStringView> parts = numbers.split(u',');
    constexpr std::array names {QLatin1StringView("latitude"), QLatin1StringView("longitude"),
                                QLatin1StringView("altitude")};
    if (parts.size() < 2 || parts.size() > 3)
        content.problems.append(
            QStringLiteral("a geo URI needs a latitude, a longitude and perhaps an altitude"));
    // A wrong count does not stop the reading: a lone 52.5 is reported and still stored as the
    // latitude. The limit of 3 keeps the index within names.
    for (qsizetype i = 0; i < qMin(parts.size(), qsizetype(3)); ++i) {
        if (const std::optional<double> value = coordinate(parts[i]))
            content.fields.insert(names[i], *value);
        else
            content.problems.append(QStringLiteral("the %1 is not a number").arg(names[i]));
    }
    if (question >= 0) {
        for (const QueryItem &item : queryItems(rest->sliced(question + 1), true)) {
            // Of several q items, the first one stored is kept.
            if (item.key == u"q" && !content.fields.contains(QStringLiteral("query")))
                insertString(content.fields, QLatin1StringView("query"), item.value);
        }
    }
    return content;
}

QStringList check(const QVariantMap &values)
{
    QStringList problems;
    // value() gives an invalid QVariant for a missing key, which keeps an absent coordinate from
    // being taken for 0.
    const QVariant latitude = values.value(QStringLiteral("latitude"));
    const QVariant longitude = values.value(QStringLiteral("longitude"));
    if (!latitude.isValid() || !longitude.isValid())
        problems.append(QStringLiteral("a place needs a latitude and a longitude"));
    if (latitude.isValid() && qAbs(latitude.toDouble()) > 90)
        problems.append(QStringLiteral("the latitude is outside -90 to 90 degrees"));
    if (longitude.isValid() && qAbs(longitude.toDouble()) > 180)
        problems.append(QStringLiteral("the longitude is outside -180 to 180 degrees"));
    return problems;
}

QString number(const QVariant &value)
{
    // Shortest form that reads back as the same double, never in exponent notation.
    QString text = QString::number(value.toDouble(), 'f', QLocale::FloatingPointShortest);
    // A negative zero, which coordinate() yields for -0, would print as -0; other negative values
    // keep their sign.
    return text == u"-0" ? QStringLiteral("0") : text;
}

QString write(const QVariantMap &values)
{
    // A missing latitude or longitude would be written as 0 here, a real place, so check() has to
    // come first.
    QString payload = QStringLiteral("geo:") + number(values.value(QStringLiteral("latitude"))) + u','
        + number(values.value(QStringLiteral("longitude")));
    if (values.contains(QStringLiteral("altitude")))
        payload += u',' + number(values.value(QStringLiteral("altitude")));
    if (values.contains(QStringLiteral("query")))
        payload += QStringLiteral("?q=") + percentEncoded(stringField(values, QLatin1StringView("query")));
    return payload;
}

} // namespace

const ContentKind &geoContent()
{
    static const ContentKind kind {Content::Geo, QLatin1StringView("geo"), fields, read, check, write};
    return kind;
}

} // namespace Tarvik
