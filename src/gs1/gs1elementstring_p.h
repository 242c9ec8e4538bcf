#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

namespace Tarvik {

// One application identifier with its data, both in ASCII.
struct Gs1Element
{
    QByteArray ai;
    QByteArray data;

    bool operator==(const Gs1Element &) const = default;
};

// A GS1 element string: application identifiers with their data, in order. It is
// read from the parenthesised form people write, "(01)09506000134352(10)ABC123",
// or from the data a reader returns after FNC1 in first position, and written back
// in either form.
class Gs1ElementString
{
public:
    // Parses and checks the parenthesised form. A parenthesis inside data is
    // written "\(" or "\)"; a backslash has no other use, since GS1 data never
    // holds one. Invalid text gives an element string that is not valid.
    static Gs1ElementString fromParenthesised(QStringView text);

    // Splits the data of a GS1 symbol, element strings with a group separator
    // (0x1D) after each that has no predefined length, and checks each element.
    static Gs1ElementString fromEncodedData(QByteArrayView data);

    // The separator written after element strings without a predefined length:
    // Code 128 and Data Matrix write FNC1 in its place, QR Code writes the byte.
    static constexpr char groupSeparator = '\x1D';

    // Whether the text was read completely and every element checked out; the
    // elements of an invalid string are those read before the fault.
    bool isValid() const { return m_errorString.isEmpty(); }
    // Why the element string is not valid, naming the application identifier.
    QString errorString() const { return m_errorString; }

    // Whether all of the text or data was split into elements, whether or not
    // their data checked out: a reader's result can then still be shown in the
    // parenthesised form.
    bool isComplete() const { return m_complete; }

    QList<Gs1Element> elements() const { return m_elements; }

    // The data that follows FNC1 in first position in a symbol.
    QByteArray encodedData() const;

    // The form printed under a symbol: every identifier in parentheses, followed
    // by its data as it is.
    QString toParenthesised() const;

private:
    QList<Gs1Element> m_elements;
    QString m_errorString;
    bool m_complete = false;
};

} // namespace Tarvik
