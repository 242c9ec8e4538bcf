#include "content_p.h"
#include "contentfields_p.h"

namespace Tarvik {

/*!
    \class Tarvik::Content
    \inmodule tarvik
    \brief The typed content of a decoded text: a Wi-Fi network, a contact, a
    place, an e-mail, a call, a message, an event, a SEPA payment or a link.

    Most QR Codes that people scan carry one of a dozen payload conventions.
    parse() recognises the convention of a text, its kind(), and reads it into
    fields() named as below; make() writes the payload of a kind from such
    fields, with the escaping each convention needs.

    \code
    const Tarvik::Content content = Tarvik::Content::parse(result.text());
    if (content.kind() == Tarvik::Content::Wifi && content.isValid())
        join(content.field(QStringLiteral("ssid")).toString(),
             content.field(QStringLiteral("password")).toString());

    QString reason;
    const std::optional<QString> payload = Tarvik::Content::make(
        Tarvik::Content::Wifi,
        {{"ssid", "Café"}, {"security", "WPA"}, {"password", "p;ss-word"}}, &reason);
    // payload: WIFI:T:WPA;S:Café;P:p\;ss-word;;
    \endcode

    The kinds, their conventions and their fields (strings unless said otherwise;
    a field without a value is left out):
    \li \c wifi, "WIFI:T:WPA;S:name;P:password;;" with its fields in any
        order: \c ssid, \c password, \c security (\c nopass, \c WEP, \c WPA,
        \c SAE or \c WPA2-EAP), \c hidden (bool), and for enterprise networks
        \c eap, \c phase2, \c identity, \c anonymousIdentity.
    \li \c contact, from vCard 2.1, 3.0 and 4.0 and from MeCard: \c name (FN, or
        composed from N), \c names (a map of \c family, \c given, \c additional,
        \c prefix, \c suffix), \c phones, \c emails, \c urls, \c addresses
        (string lists; an address's parts joined by ", "), \c organization,
        \c title, \c note, \c birthday. make() writes vCard 3.0.
    \li \c geo, "geo:" URIs: \c latitude, \c longitude, \c altitude (doubles)
        and \c query (the "?q=" label).
    \li \c email, from "mailto:", "MATMSG:" and "SMTP:": \c to, \c cc, \c bcc
        (string lists), \c subject, \c body. make() writes "mailto:".
    \li \c phone, "tel:": \c number.
    \li \c sms, from "sms:", "SMSTO:" and "MMSTO:": \c numbers (a string list),
        \c body. make() writes "SMSTO:" for one number, "sms:" for several and
        for a body that ends in white space, which a reader would trim.
    \li \c event, an iCalendar VEVENT alone or in a VCALENDAR: \c summary,
        \c start, \c end (ISO 8601: "2027-01-15T09:00:00Z", a local time without
        the Z, or a date alone), \c startTimeZone, \c endTimeZone (TZID),
        \c location, \c description, \c allDay (bool).
    \li \c payment, the EPC QR Code of SEPA credit transfers ("GiroCode",
        versions 001 and 002): \c version, \c bic, \c name, \c iban, \c amount (a
        decimal string with two places), \c currency, \c purpose, \c reference,
        \c text, \c information.
    \li \c url, a URI of any other scheme, a web address beginning with "www."
        (read with "http://" before it), or a "MEBKM:" bookmark: \c url,
        \c title.
    \li \c text, anything else: \c text.

    A text that starts like a kind but breaks its rules is either text, when
    nothing of it could be read, or the kind with the fields that could be read
    and problems() that say what is wrong; such content is not isValid(). A
    payment whose IBAN fails its check digits is never valid. Parsing takes time
    linear in the length of the text.

    Content is implicitly shared: copies are cheap.
*/

/*!
    \enum Content::Kind
    \brief The payload conventions that parse() recognises and make() writes.

    \value Text Anything that is no other kind.
    \value Url A link: a URI of a scheme not listed here, or a MEBKM bookmark.
    \value Wifi A Wi-Fi network's WIFI: record.
    \value Contact A vCard or a MeCard.
    \value Geo A geo: URI.
    \value Email A mailto: URI, a MATMSG: or an SMTP: record.
    \value Phone A tel: URI.
    \value Sms An sms: URI, an SMSTO: or an MMSTO: record.
    \value Event An iCalendar event.
    \value Payment An EPC QR Code for a SEPA credit transfer.
*/

/*!
    Constructs empty text content.
*/
Content::Content()
    : d(new ContentPrivate)
{
}

/*!
    Constructs a copy of \a other.
*/
Content::Content(const Content &other) = default;

/*!
    Move-constructs content from \a other.
*/
Content::Content(Content &&other) noexcept = default;

/*!
    Assigns \a other to this content.
*/
Content &Content::operator=(const Content &other) = default;

/*!
    Move-assigns \a other to this content.
*/
Content &Content::operator=(Content &&other) noexcept = default;

/*!
    Destroys the content.
*/
Content::~Content() = default;

/*!
    \fn void Tarvik::Content::swap(Content &other)
    Swaps this content with \a other.
*/

/*!
    \fn bool Tarvik::Content::operator!=(const Content &other) const
    Whether this content and \a other differ in kind, text, fields or problems.
*/

/*!
    Whether this content and \a other have the same kind, text, fields and problems.
*/
bool Content::operator==(const Content &other) const
{
    return d == other.d
        || (d->kind == other.d->kind && d->text == other.d->text && d->fields == other.d->fields
            && d->problems == other.d->problems);
}

/*!
    Reads \a text, a decoded symbol's text, as content of the first kind whose
    convention it follows; white space around the text is ignored. Prefixes such
    as "WIFI:" and "mailto:" are recognised in any letter case. Text of no known
    kind, and text that starts like a kind but of which nothing could be read,
    is \c Text.
*/
Content Content::parse(const QString &text)
{
    const QStringView trimmed = QStringView(text).trimmed();
    for (const ContentKind *rules : contentKinds()) {
        std::optional<ReadContent> read = rules->read(rules->kind == Text ? QStringView(text) : trimmed);
        if (!read)
            continue;
        if (read->fields.isEmpty())
            break;
        QStringList problems = read->problems + rules->check(read->fields);
        problems.removeDuplicates();
        return ContentPrivate::create(rules->kind, text, std::move(read->fields), std::move(problems));
    }
    return ContentPrivate::create(Text, text, {{QStringLiteral("text"), text}}, {});
}

/*!
    Makes the payload of \a kind from \a fields, named as parse() names them.

    A field's value may be given as a string where it is a number or a boolean
    ("52.52", "true"), and a list field takes a single string as a list of one.
    Empty strings and lists count as absent. Returns nothing when a field is
    unknown or of the wrong type, or when the fields break the kind's rules (an
    IBAN with wrong check digits, an SSID over 32 bytes, a latitude over 90
    degrees, ...); \a errorString, if given, then receives the reason.

    Whatever parse() reads without problems, make() writes back into a payload
    that parse() reads into the same fields.
*/
std::optional<QString> Content::make(Kind kind, const QVariantMap &fields, QString *errorString)
{
    const ContentKind &rules = contentKind(kind);
    QString reason;
    const std::optional<QVariantMap> normalized = normalizedFields(rules, fields, &reason);
    if (normalized) {
        const QStringList problems = rules.check(*normalized);
        if (problems.isEmpty())
            return rules.write(*normalized);
        reason = problems.first();
    }
    if (errorString)
        *errorString = reason;
    return std::nullopt;
}

/*!
    The kind of the content.
*/
Content::Kind Content::kind() const
{
    return d->kind;
}

/*!
    The name of the content's kind, such as "wifi".
*/
QString Content::kindName() const
{
    return kindName(d->kind);
}

/*!
    The text that was parsed.
*/
QString Content::text() const
{
    return d->text;
}

/*!
    The fields that were read, by name.
*/
QVariantMap Content::fields() const
{
    return d->fields;
}

/*!
    The value of the field \a name, or an invalid QVariant when the content has
    no such field.
*/
QVariant Content::field(const QString &name) const
{
    return d->fields.value(name);
}

/*!
    What is wrong with the text as content of its kind, one sentence each; empty
    for valid content.
*/
QStringList Content::problems() const
{
    return d->problems;
}

/*!
    Whether the text follows its kind's rules: it has no problems().
*/
bool Content::isValid() const
{
    return d->problems.isEmpty();
}

/*!
    The fields, with the kind's name under "kind" and, if there are any, the
    problems under "problems": the object that the `tarvik content` command
    prints.
*/
QVariantMap Content::toVariantMap() const
{
    QVariantMap map = d->fields;
    map.insert(QStringLiteral("kind"), kindName());
    if (!d->problems.isEmpty())
        map.insert(QStringLiteral("problems"), d->problems);
    return map;
}

/*!
    The name of \a kind, such as "wifi" for \c Wifi.
*/
QString Content::kindName(Kind kind)
{
    return contentKind(kind).name;
}

/*!
    The kind named \a name (such as "wifi"), or nothing for an unknown name.
*/
std::optional<Content::Kind> Content::kindFromName(QStringView name)
{
    for (const ContentKind *rules : contentKinds()) {
        if (rules->name == name)
            return rules->kind;
    }
    return std::nullopt;
}

/*!
    The names of the fields that content of \a kind can have.
*/
QStringList Content::fieldNames(Kind kind)
{
    QStringList names;
    for (const ContentField &field : contentKind(kind).fields)
        names.append(field.name);
    return names;
}

} // namespace Tarvik
