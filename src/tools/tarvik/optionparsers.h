#pragma once

// The parsers of the commands' option values.

#include <QColor>
#include <QMetaEnum>
#include <QSizeF>
#include <QString>

#include <optional>

// WxH: two positive finite numbers, whole or with a fraction, joined by x or X.
std::optional<QSizeF> parseSize(const QString &text);

// #rgb, #rrggbb, #aarrggbb and the other forms of QColor::fromString(), or an SVG
// colour name.
std::optional<QColor> parseColour(const QString &text);

// A comma-separated list of key names of `keys`, in any letter case and with white
// space around them: their values or'ed together. Empty, with the first name that is
// no key in `unknown`, when there is one.
std::optional<int> parseKeyList(const QMetaEnum &keys, const QString &list, QString *unknown);
