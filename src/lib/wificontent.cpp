/*
 * Translates between WIFI: records and a map of named fields, and checks such a map. read() parses
 * the record, folds its keys to upper case and the security names to one spelling, and fills the
 * map; check() lists what is wrong with a map, and write() builds the record from one. A single
 * table pairs record keys with fields for both directions, while T and H get their own handling.
 * The three functions keep no state and reach callers through the one descriptor that
 * wifiContent() returns.
 */
#include "contentsyntax_p.h"
#include "mecard.h"
#include "wificontent_p.h"

#include <array>

// WIFI:T:WPA;S:name;P:password;H:true;; as phones' cameras read it: fields in any
// order, the letters of T in any case, a backslash before \ ; , : and ".
namespace Tarvik {

namespace {

using namespace ContentSyntax;

constexpr std::array fields {
    ContentField {QLatin1StringView("ssid"), FieldType::String},
    ContentField {QLatin1StringView("password"), FieldType::String},
    ContentField {QLatin1StringView("security"), FieldType::String},
    ContentField {QLatin1StringView("hidden"), FieldType::Bool},
    ContentField {QLatin1StringView("eap"), FieldType::String},
    ContentField {QLatin1StringView("phase2"), FieldType::String},
    ContentField {QLatin1StringView("identity"), FieldType::String},
    ContentField {QLatin1StringView("anonymousIdentity"), FieldType::String},
};

// The record's keys beside the field each fills; T and H are read apart.
constexpr std::array<std::pair<QLatin1StringView, QLatin1StringView>, 6> keys {{
    {QLatin1StringView("S"), QLatin1StringView("ssid")},
    {QLatin1StringView("P"), QLatin1StringView("password")},
    {QLatin1StringView("E"), QLatin1StringView("eap")},
    {QLatin1StringView("PH2"), QLatin1StringView("phase2")},
    {QLatin1StringView("I"), QLatin1StringView("identity")},
    {QLatin1StringView("A"), QLatin1StringView("anonymousIdentity")},
}};

// check() compares with these exactly, case included, so securityName() has to return these very
// spellings.
constexpr std::array securities {QLatin1StringView("nopass"), QLatin1StringView("WEP"),
                                 QLatin1StringView("WPA"), QLatin1StringView("SAE"),
                                 QLatin1StringView("WPA2-EAP")};

// The names that generators write for the same kinds of network.
QString securityName(const QString &written)
{
    // An empty name counts as an open network, and "wpa2-psk" becomes WPA. An unknown name comes
    // back as written, so that check() can quote it.
    const QString upper = written.toUpper();
    if (upper.isEmpty() || upper == u"NOPASS" || upper == u"NONE" || upper == u"OPEN")
        return QStringLiteral("nopass");
    if (upper == u"WPA" || upper == u"WPA2" || upper == u"WPA/WPA2" || upper == u"WPA-PSK"
        || upper == u"WPA2-PSK")
        return QStringLiteral("WPA");
    if (upper == u"SAE" || upper == u"WPA3")
        return QStringLiteral("SAE");
    if (upper == u"WPA2-EAP" || upper == u"WPA-EAP" || upper == u"EAP")
        return QStringLiteral("WPA2-EAP");
    return upper == u"WEP" ? QStringLiteral("WEP") : written;
}

// The first value of each key, keys compared in upper case.
QVariantMap recordValues(const MeCard &record)
{
    QVariantMap values;
    const QVariantMap all = record.toVariantMap();
    // The map iterates in key order, upper case before lower: of "S" and "s", the value under "S"
    // is kept.
    for (auto it = all.cbegin(); it != all.cend(); ++it) {
        const QString key = it.key().toUpper();
        if (!values.contains(key))
            values.insert(key, record.values(it.key()).value(0));
    }
    return values;
}

std::optional<ReadContent> read(QStringView text)
{
    if (!afterPrefix(text, QLatin1StringView("WIFI:")))
        return std::nullopt;
    ReadContent content;
    const std::optional<MeCard> record = MeCard::parse(text.toString());
    // The prefix already marks the text as Wi-Fi, so an unparsable record gives empty content, not
    // the nullopt that means another kind.
    if (!record)
        return content;
    const QVariantMap values = recordValues(*record);
    for (const auto &[key, field] : keys)
        insertString(content.fields, field, values.value(key).toString());
    // Without T the security field stays absent, which check() accepts; a T with an empty value
    // becomes nopass.
    if (values.contains(QStringLiteral("T")))
        content.fields.insert(QStringLiteral("security"),
                              securityName(values.value(QStringLiteral("T")).toString()));
    // An H other than true or false, in any case, is reported and leaves hidden unset.
    if (values.contains(QStringLiteral("H"))) {
        const QString hidden = values.value(QStringLiteral("H")).toString().toLower();
        if (hidden == u"true" || hidden == u"false")
            content.fields.insert(QStringLiteral("hidden"), hidden == u"true");
        else
            content.problems.append(QStringLiteral("H is neither true nor false"));
    }
    return content;
}

bool isHex(const QString &text)
{
    // True for empty text as well, so callers test the length first.
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return hexDigitValue(c) >= 0; });
}

// The keys that networks take, as phones check them before they join: a WPA
// passphrase of 8 to 63 bytes or 64 hex digits; a WEP key of 5, 13 or 16 characters
// or 10, 26 or 32 hex digits.
QString passwordProblem(const QString &security, const QString &password)
{
    // Counted in UTF-8 bytes: four letters é make 8 bytes and pass. Exactly 64 bytes pass only as
    // hex digits.
    const qsizetype bytes = password.toUtf8().size();
    if (security == u"WPA" && !(bytes >= 8 && bytes <= 63) && !(bytes == 64 && isHex(password)))
        return QStringLiteral("a WPA password has 8 to 63 characters, or 64 hex digits");
    const qsizetype length = password.size();
    if (security == u"WEP" && length != 5 && length != 13 && length != 16
        && !((length == 10 || length == 26 || length == 32) && isHex(password)))
        return QStringLiteral("a WEP key has 5, 13 or 16 characters, or 10, 26 or 32 hex digits");
    return QString();
}

QStringList check(const QVariantMap &values)
{
    QStringList problems;
    const QString ssid = stringField(values, QLatin1StringView("ssid"));
    // The limit counts UTF-8 bytes, not characters: 17 letters é take 34 bytes and are too long.
    if (ssid.isEmpty())
        problems.append(QStringLiteral("a Wi-Fi network needs an ssid"));
    else if (ssid.toUtf8().size() > 32)
        problems.append(QStringLiteral("the ssid is longer than 32 bytes"));
    const QString security = stringField(values, QLatin1StringView("security"));
    // The chain reports at most one problem about security and password. A missing password is
    // caught before its length is looked at, SAE needs only that one is present, and absent
    // security passes without any password test.
    if (values.contains(QStringLiteral("security"))
        && std::find(securities.cbegin(), securities.cend(), security) == securities.cend())
        problems.append(
            QStringLiteral("security %1 is none of nopass, WEP, WPA, SAE, WPA2-EAP").arg(security));
    else if ((security == u"WEP" || security == u"WPA" || security == u"SAE")
             && !values.contains(QStringLiteral("password")))
        problems.append(QStringLiteral("a %1 network needs a password").arg(security));
    else if (const QString reason
             = passwordProblem(security, stringField(values, QLatin1StringView("password")));
             !reason.isEmpty())
        problems.append(reason);
    return problems;
}

QString write(const QVariantMap &values)
{
    QString payload = QStringLiteral("WIFI:");
    // Fields absent from the map leave no trace in the record. Values are escaped because a bare
    // semicolon would end the field early.
    const auto add = [&](QLatin1StringView key, QLatin1StringView field) {
        if (values.contains(field))
            payload += key + u':' + backslashEscaped(stringField(values, field), u";,:\"") + u';';
    };
    add(QLatin1StringView("T"), QLatin1StringView("security"));
    add(QLatin1StringView("S"), QLatin1StringView("ssid"));
    for (const auto &[key, field] : keys) {
        // The ssid was written above, straight after T; the table's other keys follow in its
        // order.
        if (field != u"ssid")
            add(key, field);
    }
    // An explicit false is written too, so it stays distinct from a field that was never set.
    if (values.contains(QStringLiteral("hidden")))
        payload += values.value(QStringLiteral("hidden")).toBool() ? QStringLiteral("H:true;")
                                                                   : QStringLiteral("H:false;");
    // Each field brings its own semicolon and this one closes the record: WPA, home and secret12
    // give WIFI:T:WPA;S:home;P:secret12;;
    return payload + u';';
}

} // namespace

const ContentKind &wifiContent()
{
    // Built once, on the first call, and alive until the program ends, so callers may keep the
    // reference.
    static const ContentKind kind {Content::Wifi, QLatin1StringView("wifi"), fields, read, check, write};
    return kind;
}

} // namespace Tarvik
