/*
 * Brings the fields given to Content::make into the types that a kind declares, before its check
 * and write see them. normalizedFields looks up each name, and convertedValue picks the converter
 * for its type, which returns nothing for a value that does not fit. The first entry that fails
 * ends the work with a reason.
 */
#include "contentfields_p.h"

#include <QLocale>

#include <cmath>

namespace Tarvik {

namespace {

constexpr std::array nameParts {QLatin1StringView("family"), QLatin1StringView("given"),
                                QLatin1StringView("additional"), QLatin1StringView("prefix"),
                                QLatin1StringView("suffix")};

bool isList(const QVariant &value)
{
    return value.typeId() == QMetaType::QStringList || value.typeId() == QMetaType::QVariantList;
}

bool isMap(const QVariant &value)
{
    return value.typeId() == QMetaType::QVariantMap || value.typeId() == QMetaType::QVariantHash;
}

// Lists and maps are refused before canConvert is asked, since QVariant can also convert a string
// list to a string. Numbers and booleans pass, so 5 becomes "5".
std::optional<QVariant> stringValue(const QVariant &value)
{
    if (isList(value) || isMap(value) || !value.canConvert<QString>())
        return std::nullopt;
    return value.toString();
}

std::optional<QVariant> boolValue(const QVariant &value)
{
    if (value.typeId() == QMetaType::Bool)
        return value;
    // The number 1 or 0 also gets here and matches as text; 2 matches neither group and is
    // refused.
    const QString text = value.toString().trimmed().toLower();
    if (text == u"true" || text == u"1" || text == u"yes")
        return true;
    if (text == u"false" || text == u"0" || text == u"no")
        return false;
    return std::nullopt;
}

std::optional<QVariant> numberValue(const QVariant &value)
{
    bool ok = false;
    // The C locale keeps "52.52" readable whatever the system's decimal separator is. The test
    // below also turns away infinities and NaN, which parse as doubles.
    const double number = value.typeId() == QMetaType::QString
        ? QLocale::c().toDouble(value.toString().trimmed(), &ok)
        : value.toDouble(&ok);
    if (!ok || !std::isfinite(number) || isList(value) || isMap(value))
        return std::nullopt;
    return number;
}

std::optional<QVariant> listValue(const QVariant &value)
{
    QStringList strings;
    // A single value becomes a list of one. One unsuitable item, such as a nested list, refuses
    // the whole value, while empty strings are just left out: "a", "", "b" gives "a", "b".
    const QVariantList items = isList(value) ? value.toList() : QVariantList {value};
    for (const QVariant &item : items) {
        const std::optional<QVariant> string = stringValue(item);
        if (!string)
            return std::nullopt;
        if (!string->toString().isEmpty())
            strings.append(string->toString());
    }
    return strings;
}

// Fails in two ways. A value that is no map returns nothing, and the caller words the error; an
// unknown or unsuitable part sets errorString itself and returns an optional that does hold a
// value, an invalid QVariant. The caller therefore has to look at the reason as well as at the
// optional.
std::optional<QVariant> namesValue(const QVariant &value, QString *errorString)
{
    if (!isMap(value))
        return std::nullopt;
    const QVariantMap given = value.toMap();
    QVariantMap names;
    for (auto it = given.cbegin(); it != given.cend(); ++it) {
        const std::optional<QVariant> part = stringValue(it.value());
        if (std::find(nameParts.cbegin(), nameParts.cend(), it.key()) == nameParts.cend() || !part) {
            *errorString = QStringLiteral("names.%1 is not a part of a name (family, given, additional, "
                                          "prefix, suffix)")
                               .arg(it.key());
            return QVariant();
        }
        if (!part->toString().isEmpty())
            names.insert(it.key(), *part);
    }
    return names;
}

std::optional<QVariant> convertedValue(FieldType type, const QVariant &value, QString *errorString)
{
    switch (type) {
    case FieldType::String:
        return stringValue(value);
    case FieldType::Bool:
        return boolValue(value);
    case FieldType::Number:
        return numberValue(value);
    case FieldType::StringList:
        return listValue(value);
    case FieldType::Names:
        return namesValue(value, errorString);
    }
    return std::nullopt;
}

QString typeDescription(FieldType type)
{
    switch (type) {
    case FieldType::String:
        return QStringLiteral("a text");
    case FieldType::Bool:
        return QStringLiteral("true or false");
    case FieldType::Number:
        return QStringLiteral("a number");
    case FieldType::StringList:
        return QStringLiteral("texts");
    case FieldType::Names:
        return QStringLiteral("parts of a name");
    }
    return QString();
}

QString fieldList(const ContentKind &kind)
{
    QStringList names;
    for (const ContentField &field : kind.fields)
        names.append(field.name);
    return names.join(QStringLiteral(", "));
}

// Tests the types that the converters return. False and 0 are values, not empty, so a latitude of
// 0 is kept.
bool isEmptyValue(const QVariant &value)
{
    return (value.typeId() == QMetaType::QString && value.toString().isEmpty())
        || (value.typeId() == QMetaType::QStringList && value.toStringList().isEmpty())
        || (value.typeId() == QMetaType::QVariantMap && value.toMap().isEmpty());
}

} // namespace

// errorString must not be null, as it is written without a test. Entries are visited in key order,
// so of several bad fields the first by name is reported.
std::optional<QVariantMap> normalizedFields(const ContentKind &kind, const QVariantMap &fields,
                                            QString *errorString)
{
    QVariantMap normalized;
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        const auto field = std::find_if(kind.fields.begin(), kind.fields.end(),
                                        [&](const ContentField &known) { return known.name == it.key(); });
        if (field == kind.fields.end()) {
            *errorString = QStringLiteral("%1 has no field %2; its fields are %3")
                               .arg(kind.name, it.key(), fieldList(kind));
            return std::nullopt;
        }
        QString reason;
        const std::optional<QVariant> value = convertedValue(field->type, it.value(), &reason);
        if (!value || !reason.isEmpty()) {
            *errorString = !reason.isEmpty()
                ? reason
                : QStringLiteral("%1 takes %2").arg(it.key(), typeDescription(field->type));
            return std::nullopt;
        }
        // Tested after conversion, so a list holding only empty strings counts as absent as well.
        if (!isEmptyValue(*value))
            normalized.insert(it.key(), *value);
    }
    return normalized;
}

} // namespace Tarvik
