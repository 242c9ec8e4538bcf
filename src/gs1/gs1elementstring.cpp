/*
 * Converts GS1 element strings between the parenthesised text people write and the bytes a symbol
 * carries. Both parsers walk their input from left to right, look up the identifier, have its data
 * checked and collect the pairs in m_elements, from which the two writers build either form.
 * Parenthesised text is given up at its first fault; encoded data is read on after a failed check,
 * as long as the next element can still be found. An empty m_errorString is what makes a result
 * valid.
 */
#include "gs1elementstring_p.h"

#include "gs1applicationidentifiers_p.h"

#include <algorithm>

namespace Tarvik {

namespace {

// ASCII digits only: QChar::isDigit() also accepts digits of other scripts, which toLatin1() could
// not represent.
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

Gs1ElementString Gs1ElementString::fromParenthesised(QStringView text)
{
    Gs1ElementString result;
    auto fail = [&result](const QString &reason) {
        if (result.m_errorString.isEmpty())
            result.m_errorString = reason;
        return result;
    };
    if (text.isEmpty())
        return fail(
            QStringLiteral("no element strings: write them as (AI)data, for example (01)09506000134352"));

    qsizetype position = 0;
    while (position < text.size()) {
        if (text[position] != u'(') {
            return fail(QStringLiteral("expected '(' and an application identifier at position %1")
                            .arg(position + 1));
        }
        const qsizetype close = text.indexOf(u')', position + 1);
        // Tested before slicing, since without a ')' the length would be negative. For "(01)" at
        // position 0, close is 3 and the slice is the two characters from 1.
        const QStringView digits
            = close < 0 ? QStringView() : text.sliced(position + 1, close - position - 1);
        if (close < 0 || digits.size() < 2 || digits.size() > 4
            || !std::all_of(digits.begin(), digits.end(), isDigit)) {
            return fail(QStringLiteral("no application identifier at position %1: expected 2 to 4 digits in "
                                       "parentheses (write \\( for a parenthesis in data)")
                            .arg(position + 1));
        }
        const QByteArray ai = digits.toLatin1();
        const Gs1ApplicationIdentifier *identifier = findApplicationIdentifier(ai);
        // The lookup also matches text that merely starts with an identifier, so the lengths must
        // agree: "(011)" is not taken for 01.
        if (!identifier || identifier->digits != ai.size())
            return fail(
                QStringLiteral("(%1) is not a GS1 application identifier").arg(QLatin1StringView(ai)));

        QByteArray data;
        position = close + 1;
        // Data ends at the next unescaped '('. At "\(" the inner increment steps onto the
        // parenthesis and the loop's own passes it, so "A\(B" is stored as "A(B".
        for (; position < text.size() && text[position] != u'('; ++position) {
            QChar c = text[position];
            if (c == u'\\' && position + 1 < text.size()
                && (text[position + 1] == u'(' || text[position + 1] == u')'))
                c = text[++position];
            if (c.unicode() >= 0x80) {
                return fail(
                    QStringLiteral("(%1) cannot hold '%2' (position %3): GS1 data is ASCII")
                        .arg(QLatin1StringView(ai),
                             text.sliced(position, c.isHighSurrogate() && position + 1 < text.size() ? 2 : 1))
                        .arg(position + 1));
            }
            data.append(char(c.unicode()));
        }
        if (const QString reason = checkGs1Data(ai, *identifier, data); !reason.isEmpty())
            return fail(reason);
        result.m_elements.append({ai, data});
    }
    result.m_complete = true;
    return result;
}

Gs1ElementString Gs1ElementString::fromEncodedData(QByteArrayView data)
{
    Gs1ElementString result;
    // Keeps the first reason. The empty string of a passed check may go in too and changes
    // nothing.
    auto note = [&result](const QString &reason) {
        if (result.m_errorString.isEmpty())
            result.m_errorString = reason;
    };
    if (data.isEmpty()) {
        note(QStringLiteral("no element strings"));
        return result;
    }

    qsizetype position = 0;
    while (position < data.size()) {
        const QByteArrayView rest = data.sliced(position);
        const Gs1ApplicationIdentifier *identifier = findApplicationIdentifier(rest);
        if (!identifier) {
            note(QStringLiteral("no known application identifier at position %1").arg(position + 1));
            return result;
        }
        const QByteArray ai = rest.first(identifier->digits).toByteArray();
        const int predefined = predefinedLength(ai);
        qsizetype end;
        if (predefined > 0) {
            // The predefined length counts the identifier's digits as well, 16 for 01 with its 14
            // digits, so it is added to the identifier's start.
            end = position + predefined;
            if (end > data.size()) {
                note(QStringLiteral("(%1) is cut short").arg(QLatin1StringView(ai)));
                return result;
            }
        } else {
            end = data.indexOf(groupSeparator, position);
            if (end < 0)
                end = data.size();
        }
        const QByteArray value = data.sliced(position + ai.size(), end - position - ai.size()).toByteArray();
        // A failed check does not stop the split: the element is still kept, and the result can be
        // complete without being valid.
        note(checkGs1Data(ai, *identifier, value));
        result.m_elements.append({ai, value});
        position = end;
        // Readers also pass on a separator after data of predefined length.
        if (position < data.size() && data[position] == groupSeparator)
            ++position;
    }
    result.m_complete = true;
    return result;
}

QByteArray Gs1ElementString::encodedData() const
{
    QByteArray data;
    for (qsizetype i = 0; i < m_elements.size(); ++i) {
        const Gs1Element &element = m_elements[i];
        data += element.ai;
        data += element.data;
        if (i + 1 < m_elements.size() && predefinedLength(element.ai) == 0)
            data += groupSeparator;
    }
    return data;
}

// Parentheses in data get no backslash here, so fromParenthesised() may not read the text back.
QString Gs1ElementString::toParenthesised() const
{
    QString text;
    for (const Gs1Element &element : m_elements)
        text += u'(' + QLatin1StringView(element.ai) + u')' + QLatin1StringView(element.data);
    return text;
}

} // namespace Tarvik
