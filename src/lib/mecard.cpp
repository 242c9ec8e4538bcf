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
// moves the keys after it, quadratic in the number of fields of a record whose keys
// arrive in descending order (a record of a megabyte took seconds). The sort is
// stable, so a key's values keep their order of appearance.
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

MeCard::MeCard()
    : d(std::make_unique<MeCardPrivate>())
{
}

MeCard::MeCard(MeCard &&other) noexcept = default;

MeCard &MeCard::operator=(MeCard &&other) noexcept
{
    std::swap(d, other.d);
    return *this;
}

MeCard::~MeCard() = default;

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

QString MeCard::header() const
{
    return headerView().toString();
}

QStringView MeCard::headerView() const
{
    return d ? d->header : QStringView();
}

QString MeCard::value(QStringView key) const
{
    const MeCardElement *element = d ? d->find(key) : nullptr;
    return element && element->values.size() == 1 ? element->values.first() : QString();
}

QStringList MeCard::values(QStringView key) const
{
    const MeCardElement *element = d ? d->find(key) : nullptr;
    return element ? element->values : QStringList();
}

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
