#include "mecard.h"

#include <algorithm>
#include <vector>

namespace Tarvik {

struct MeCardElement
{
    QStringView key;
    QStringList values;
};

class MeCardPrivate
{
public:
    const MeCardElement *find(QStringView key) const;
    // Takes the fields in order of appearance, one value each.
    void setFields(std::vector<MeCardElement> &&elements);

    // A shared reference to the parsed characters: header and keys view into it.
    QString text;
    QStringView header;
    std::vector<MeCardElement> fields; // sorted by key, keys unique
};

namespace {

bool keyLess(const MeCardElement &element, QStringView key)
{
    return element.key < key;
}

struct ValueScan
{
    QString value;
    qsizetype rest = -1; // where the next field starts, -1 when the text is used up
};

// Reads one value starting at `from`: a leading double quote opens a quoted
// value closed by a double quote before ';' (or at the end of the text), a
// backslash takes the next character literally, and ';' ends any value. A
// value still open at the end of the text keeps everything up to there.
ValueScan scanValue(QStringView text, qsizetype from)
{
    ValueScan scan;
    scan.value = QStringLiteral("");
    const qsizetype size = text.size();
    bool quoted = false;
    for (qsizetype i = from; i < size; ++i) {
        const QChar c = text[i];
        if (i == from && c == u'"') {
            quoted = true;
        } else if (quoted && c == u'"') {
            if (i + 1 == size)
                return scan;
            if (text[i + 1] == u';') {
                scan.rest = i + 2;
                return scan;
            }
            scan.value += c;
        } else if (c == u'\\') {
            if (++i < size)
                scan.value += text[i];
        } else if (c == u';') {
            scan.rest = i + 1;
            return scan;
        } else {
            scan.value += c;
        }
    }
    return scan;
}

} // namespace

const MeCardElement *MeCardPrivate::find(QStringView key) const
{
    const auto it = std::lower_bound(fields.cbegin(), fields.cend(), key, keyLess);
    return it != fields.cend() && it->key == key ? &*it : nullptr;
}

// Sorted once rather than inserted one by one at their sorted places: each insertion
// moves the keys after it, which is quadratic in the number of fields of a record
// whose keys arrive in descending order, seconds for a record of a megabyte. The sort
// is stable, so a key's values keep their order of appearance.
void MeCardPrivate::setFields(std::vector<MeCardElement> &&elements)
{
    std::stable_sort(elements.begin(), elements.end(),
                     [](const MeCardElement &a, const MeCardElement &b) { return a.key < b.key; });
    fields.reserve(elements.size());
    for (MeCardElement &element : elements) {
        if (!fields.empty() && fields.back().key == element.key)
            fields.back().values.append(std::move(element.values.first()));
        else
            fields.push_back(std::move(element));
    }
}

/*!
    \class Tarvik::MeCard
    \inmodule tarvik
    \brief A parsed MeCard contact record, as found in QR Codes.

    A MeCard record is a header, a colon, and fields written as key, colon,
    value, semicolon, closed by one more semicolon:
    `MECARD:N:Smith,Anna;TEL:5550100;;`. parse() splits such a text into its
    header and its fields; a key may occur several times and then has several
    values.

    \code
    const auto card = Tarvik::MeCard::parse(
        QStringLiteral("MECARD:N:Smith,Anna;TEL:5550100;TEL:5550199;;"));
    if (card) {
        card->header();      // "MECARD"
        card->value(u"N");   // "Smith,Anna"
        card->values(u"TEL"); // {"5550100", "5550199"}
        card->value(u"TEL"); // null: TEL has two values
    }
    \endcode

    Within a value, a backslash takes the next character literally, so that a
    value can hold semicolons, colons, double quotes and backslashes. A value
    that starts with a double quote ends at a double quote followed by a
    semicolon; any other double quote in it is part of the value. A semicolon
    without a backslash before it ends a value, also inside quotes.

    Keys are compared exactly and case-sensitively: \c tel does not find
    \c TEL. The card keeps its own copy of the parsed text, so it does not
    depend on the string given to parse().

    MeCard is movable, not copyable; a moved-from card may only be destroyed or
    assigned to. A card is never modified after parse(), so its const members
    may be called from several threads at once.
*/

/*!
    Constructs a card with an empty header and no fields.
*/
MeCard::MeCard()
    : d(std::make_unique<MeCardPrivate>())
{
}

/*!
    Moves the header and fields of \a other into a new card.
*/
MeCard::MeCard(MeCard &&other) noexcept = default;

/*!
    Moves the header and fields of \a other into this card.
*/
MeCard &MeCard::operator=(MeCard &&other) noexcept
{
    std::swap(d, other.d);
    return *this;
}

/*!
    Destroys the card.
*/
MeCard::~MeCard() = default;

/*!
    Parses \a text as a MeCard record. Returns an empty optional when \a text
    has no colon, when its first colon is its first or last character, or when
    it holds no field.

    Any non-empty header is accepted. Fields are read up to the first segment
    that is not a field (no colon, a colon first, or fewer than two characters
    after the colon, semicolons included); the fields before it are kept. A segment without a colon
    followed by a field becomes part of that field's key, as in
    `MECARD:N:ab;XYZ;TEL:1;;`, which holds the keys \c N and `XYZ;TEL`.
    A last field without its closing semicolon keeps its whole value.
*/
std::optional<MeCard> MeCard::parse(const QString &text)
{
    MeCard card;
    MeCardPrivate &data = *card.d;
    data.text = text;
    const QStringView all(data.text);

    const qsizetype headerEnd = all.indexOf(u':');
    if (headerEnd <= 0 || headerEnd == all.size() - 1)
        return std::nullopt;
    data.header = all.first(headerEnd);

    std::vector<MeCardElement> elements;
    QStringView rest = all.sliced(headerEnd + 1);
    while (!rest.isEmpty()) {
        const qsizetype colon = rest.indexOf(u':');
        if (colon <= 0 || colon + 2 >= rest.size())
            break;
        ValueScan scan = scanValue(rest, colon + 1);
        elements.push_back(MeCardElement {rest.first(colon), QStringList {std::move(scan.value)}});
        rest = scan.rest < 0 ? QStringView() : rest.sliced(scan.rest);
    }
    data.setFields(std::move(elements));
    if (data.fields.empty())
        return std::nullopt;
    return card;
}

/*!
    Returns the header, the text before the first colon, such as \c MECARD.

    \sa headerView()
*/
QString MeCard::header() const
{
    return headerView().toString();
}

/*!
    Returns the header as a view into the card's copy of the parsed text,
    valid as long as the card exists.

    \sa header()
*/
QStringView MeCard::headerView() const
{
    return d ? d->header : QStringView();
}

/*!
    Returns the value of \a key if the key has exactly one value; a null string
    if the key is absent or has several values. A value may be empty.

    \sa values()
*/
QString MeCard::value(QStringView key) const
{
    const MeCardElement *element = d ? d->find(key) : nullptr;
    return element && element->values.size() == 1 ? element->values.first() : QString();
}

/*!
    Returns all values of \a key in the order in which they appear; an empty
    list if the key is absent.

    \sa value()
*/
QStringList MeCard::values(QStringView key) const
{
    const MeCardElement *element = d ? d->find(key) : nullptr;
    return element ? element->values : QStringList();
}

/*!
    Returns one entry per key: a QString for a key with one value, a
    QStringList for a key with several.
*/
QVariantMap MeCard::toVariantMap() const
{
    QVariantMap map;
    if (!d)
        return map;
    for (const MeCardElement &element : d->fields) {
        const QString key = element.key.toString();
        if (element.values.size() == 1)
            map.insert(key, element.values.first());
        else
            map.insert(key, element.values);
    }
    return map;
}

} // namespace Tarvik
