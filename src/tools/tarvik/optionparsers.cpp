/*
 * Turns option text into typed values; text that does not fit gives an empty optional, which
 * callers must test for before use.
 */
#include "optionparsers.h"

#include <QRegularExpression>

std::optional<QSizeF> parseSize(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral(R"(^(\d+(?:\.\d+)?)[xX](\d+(?:\.\d+)?)$)"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    // The pattern admits no sign or exponent, but zero passes it: "0x5" is refused below, while
    // "30x12.5" gives 30 by 12.5.
    const QSizeF size(match.captured(1).toDouble(), match.captured(2).toDouble());
    // Hundreds of digits read as infinity.
    if (size.width() <= 0 || size.height() <= 0 || !qIsFinite(size.width()) || !qIsFinite(size.height()))
        return std::nullopt;
    return size;
}

std::optional<QColor> parseColour(const QString &text)
{
    const QColor colour = QColor::fromString(text);
    if (!colour.isValid())
        return std::nullopt;
    return colour;
}

std::optional<int> parseKeyList(const QMetaEnum &keys, const QString &list, QString *unknown)
{
    int values = 0;
    // An empty list or a doubled comma yields an empty name, which matches no key and fails.
    for (const QString &item : list.split(u',')) {
        const QString name = item.trimmed();
        int i = 0;
        while (i < keys.keyCount() && name.compare(QLatin1String(keys.key(i)), Qt::CaseInsensitive) != 0)
            ++i;
        if (i == keys.keyCount()) {
            *unknown = name;
            return std::nullopt;
        }
        // Values 1 and 4 give 5; a repeated key changes nothing.
        values |= keys.value(i);
    }
    return values;
}
