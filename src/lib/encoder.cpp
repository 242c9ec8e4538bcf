/*
 * Gives the symbology encoders their common steps: payload to bytes or text, an allocated row of
 * modules, and the wording of refusals. The byte conversions build on one another, asciiBytes() on
 * latin1Bytes() and that on latin1Payload(), and a failure at one stage is handed up as a finished
 * refusal for the encoder to return. An offending character travels as an index into the payload,
 * which describeCharacter() turns into words.
 */
#include "encoder_p.h"

#include "gs1elementstring_p.h"
#include "symbologies_p.h"

#include <QLocale>

#include <algorithm>
#include <limits>

namespace Tarvik {

Encoded refuseCharacter(BarcodeType symbology, const QVariant &data, qsizetype index)
{
    return Encoded::refusal(Barcode::InvalidCharacterError,
                            QStringLiteral("%1 cannot encode %2")
                                .arg(Barcode::displayName(symbology), describeCharacter(data, index)));
}

OrRefusal<QByteArray> latin1Bytes(BarcodeType symbology, const QVariant &data)
{
    std::optional<QByteArray> bytes = latin1Payload(data);
    if (bytes)
        return std::move(*bytes);
    const QString text = data.toString();
    // Reached only for text that latin1Payload() turned down, so a character above 0xFF exists and
    // the search does not run to the end.
    const auto beyond = std::find_if(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() > 0xFF; });
    return refuseCharacter(symbology, data, beyond - text.cbegin());
}

OrRefusal<QByteArray> asciiBytes(BarcodeType symbology, const QVariant &data, qsizetype maximum)
{
    OrRefusal<QByteArray> bytes = latin1Bytes(symbology, data);
    if (!bytes)
        return bytes;
    // The cast matters where char is signed: byte 0xE9 would be -23 there and pass as below 128.
    const auto beyond
        = std::find_if(bytes->cbegin(), bytes->cend(), [](char byte) { return uchar(byte) >= 128; });
    // Latin-1 gives one byte per UTF-16 unit, so the byte's offset is also the character's index
    // when the payload is text. This test precedes the length test, so an overlong payload with
    // such a byte is refused for the byte.
    if (beyond != bytes->cend())
        return refuseCharacter(symbology, data, beyond - bytes->cbegin());
    if (bytes->size() > maximum)
        return Encoded::refusal(
            Barcode::CapacityError,
            QStringLiteral("the payload is longer than the %1 bytes a %2 symbol holds here")
                .arg(formatCount(maximum), Barcode::displayName(symbology)));
    return bytes;
}

OrRefusal<QByteArray> gs1Bytes(const QVariant &data)
{
    // Bytes are read as UTF-8 here, whereas payloadText() reads them as Latin-1.
    const QString text = data.typeId() == QMetaType::QString ? *static_cast<const QString *>(data.constData())
                                                             : QString::fromUtf8(data.toByteArray());
    const Gs1ElementString elements = Gs1ElementString::fromParenthesised(text);
    if (!elements.isValid())
        return Encoded::refusal(Barcode::InvalidDataError, elements.errorString());
    return elements.encodedData();
}

Encoded linearGrid(BarcodeType symbology, qint64 width)
{
    const Symbology *row = findSymbology(symbology);
    const QMargins quietZone = row ? row->quietZone : QMargins();
    // The sum is made in 64 bits and tested before the width is narrowed to int below; the quiet
    // zone counts because the barcode adds it to the row later.
    if (width + quietZone.left() + quietZone.right() > std::numeric_limits<int>::max())
        return Encoded::refusal(
            Barcode::CapacityError,
            QStringLiteral("the payload is too long for a %1 symbol").arg(Barcode::displayName(symbology)));
    Encoded encoded;
    encoded.grid = ModuleGrid(int(width), 1);
    // An empty grid already counts as refused, but without an error or a reason, so both are
    // supplied here.
    if (encoded.grid.isEmpty())
        return Encoded::refusal(Barcode::ResourceError,
                                QStringLiteral("not enough memory for a %1 symbol of %2 modules")
                                    .arg(Barcode::displayName(symbology), formatCount(width)));
    return encoded;
}

QString payloadText(const QVariant &data)
{
    return data.typeId() == QMetaType::QString ? data.toString() : QString::fromLatin1(data.toByteArray());
}

std::optional<QByteArray> latin1Payload(const QVariant &data)
{
    if (data.typeId() != QMetaType::QString)
        return data.toByteArray();
    const QString text = data.toString();
    // Testing first is what makes the conversion below lossless, as toLatin1() reports no failure.
    const bool isLatin1
        = std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() <= 0xFF; });
    if (!isLatin1)
        return std::nullopt;
    return text.toLatin1();
}

QString describeCharacter(const QVariant &data, qsizetype index)
{
    // The index must lie within the payload, as at() and first() do not accept one beyond it.
    if (data.typeId() == QMetaType::QByteArray) {
        const uchar byte = uchar(static_cast<const QByteArray *>(data.constData())->at(index));
        const QString shown = byte >= 0x20 && byte < 0x7F
            ? QStringLiteral("'%1'").arg(QChar(byte))
            : QStringLiteral("byte 0x%1").arg(QString::number(byte, 16).rightJustified(2, u'0').toUpper());
        return QStringLiteral("%1 (position %2)").arg(shown).arg(index + 1);
    }
    const QString text = data.toString();
    const QStringView before = QStringView(text).first(index);
    // The index counts UTF-16 units, the position characters. Each low surrogate before the index
    // is the second half of a pair and is taken off: with one emoji ahead, index 2 gives 2 - 1 + 1
    // = position 2.
    const qsizetype position = before.size()
        - std::count_if(before.begin(), before.end(), [](QChar c) { return c.isLowSurrogate(); }) + 1;
    // Two units are taken so that a surrogate pair is joined into one character; for a character
    // of one unit, the second is simply the next character, which value(0) leaves out.
    const char32_t character = QStringView(text).mid(index, 2).toUcs4().value(0);
    const QString shown = QChar::isPrint(character)
        ? QStringLiteral("'%1'").arg(QString::fromUcs4(&character, 1))
        : QStringLiteral("U+%1").arg(QString::number(uint(character), 16).rightJustified(4, u'0').toUpper());
    return QStringLiteral("%1 (position %2)").arg(shown).arg(position);
}

QString formatCount(qint64 count)
{
    // A fixed locale keeps the separators the same whatever the system's settings; it is built
    // once, on the first call.
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    return english.toString(count);
}

QString levelOutOfRange(int level, int minimum, int maximum, const QString &scale)
{
    // Both bounds are valid levels: with 0 to 8, level 8 gives an empty string and level 9 a
    // reason.
    if (level >= minimum && level <= maximum)
        return {};
    return QStringLiteral("error-correction level %1 is out of range: %2 takes %3 to %4")
        .arg(level)
        .arg(scale)
        .arg(minimum)
        .arg(maximum);
}

} // namespace Tarvik
