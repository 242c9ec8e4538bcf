/*
 * Turns text into typed fields and back: parseText reads a payload and prints it as JSON, while
 * makePayload builds a payload from KEY=VALUE arguments. runContent parses the command line and
 * picks between the two by whether --make is set. For --make the first positional argument selects
 * the kind, and fieldsFromArguments gathers the rest into a map, with fieldName settling each key.
 * Both paths print their own errors and return an exit status, so runContent adds no message.
 */
#include "commands.h"
#include "commandsupport.h"

#include <Tarvik/Content>

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// A list field's singular, as people write one entry: phone=... for phones.
QString fieldName(Tarvik::Content::Kind kind, const QString &key)
{
    const QStringList fields = Tarvik::Content::fieldNames(kind);
    if (fields.contains(key))
        return key;
    // The key as typed wins, then the key with "s", then with "es": where the kind has phones but
    // no phone, phone=... is stored under phones.
    for (const QString &plural : {key + u's', key + QStringLiteral("es")}) {
        if (fields.contains(plural))
            return plural;
    }
    // An unmatched key is passed on unchanged, which lets names.family reach the prefix test in
    // fieldsFromArguments.
    return key;
}

// KEY=VALUE arguments; a key given twice collects its values, and names.family=...
// fills a contact's names.
std::optional<QVariantMap> fieldsFromArguments(Tarvik::Content::Kind kind, const QStringList &arguments,
                                               QString *errorString)
{
    QVariantMap fields;
    QVariantMap names;
    for (const QString &argument : arguments) {
        const qsizetype equals = argument.indexOf(u'=');
        // indexOf gives -1 without an equals sign and 0 for an empty key, and both are refused.
        // The split is at the first sign, so password=a=b keeps the value a=b, and ssid= gives an
        // empty value.
        if (equals <= 0) {
            *errorString = QStringLiteral("expected KEY=VALUE, not '%1'").arg(argument);
            return std::nullopt;
        }
        // A field starts as a plain string and becomes a list on its second value: phone=1 phone=2
        // ends as the list 1, 2 under phones, because toStringList turns the stored string into a
        // one-entry list first.
        const QString key = fieldName(kind, argument.first(equals));
        const QString value = argument.sliced(equals + 1);
        if (key.startsWith(QStringLiteral("names.")))
            names.insert(key.sliced(6), value);
        else if (fields.contains(key))
            fields.insert(key, fields.value(key).toStringList() << value);
        else
            fields.insert(key, value);
    }
    // Inserted last, so the collected parts replace a plain names=... value.
    if (!names.isEmpty())
        fields.insert(QStringLiteral("names"), names);
    return fields;
}

int makePayload(const QString &command, const QStringList &positional)
{
    const std::optional<Tarvik::Content::Kind> kind
        = Tarvik::Content::kindFromName(positional.value(0).toLower());
    if (!kind) {
        const QString unknown = positional.isEmpty()
            ? QString()
            : QStringLiteral("unknown kind '%1': ").arg(positional.first());
        printError(command,
                   unknown
                       + QStringLiteral("--make needs a kind: text, url, wifi, contact, geo, email, "
                                        "phone, sms, event or payment"));
        return ExitUsage;
    }
    QString reason;
    const std::optional<QVariantMap> fields = fieldsFromArguments(*kind, positional.mid(1), &reason);
    if (!fields) {
        printError(command, reason);
        return ExitUsage;
    }
    // Arguments not in KEY=VALUE form were a usage error above; well-formed fields that cannot
    // make a payload count as failed work instead.
    const std::optional<QString> payload = Tarvik::Content::make(*kind, *fields, &reason);
    if (!payload) {
        printError(command, reason);
        return ExitFailure;
    }
    return printOutput(command, *payload + u'\n') ? ExitSuccess : ExitUsage;
}

int parseText(const QString &command, const QStringList &positional)
{
    const std::optional<QString> input = readTextArgument(command, positional);
    if (!input)
        return ExitUsage;
    const QString &text = *input;
    const QVariantMap map = Tarvik::Content::parse(text).toVariantMap();
    const QByteArray json = QJsonDocument(QJsonObject::fromVariantMap(map)).toJson(QJsonDocument::Indented);
    return printOutput(command, QString::fromUtf8(json)) ? ExitSuccess : ExitUsage;
}

} // namespace

int runContent(const QStringList &arguments)
{
    const QString command = arguments.value(0);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Read the typed content of a decoded text (a Wi-Fi network, a contact, a place, an e-mail, a phone "
        "number, a message, an event, a SEPA payment, a link) and print it as one JSON object: {\"kind\": "
        "..., FIELD: VALUE, ..., \"problems\": [...] when it breaks its kind's rules}. Without TEXT the text "
        "is read from standard input as UTF-8 (one trailing line break removed).\n\nWith --make, print the "
        "payload of KIND made from KEY=VALUE fields, for example\n  tarvik content --make wifi ssid=Home "
        "security=WPA password=s3cret-pw\nList fields take one value per argument (phone=... and email=... "
        "may "
        "repeat); a contact's names are names.family=..., names.given=..."));
    const QCommandLineOption makeOption(QStringLiteral("make"),
                                        QStringLiteral("Print the payload of KIND from KEY=VALUE fields."));
    parser.addOption(makeOption);
    parser.addPositionalArgument(
        QStringLiteral("TEXT"),
        QStringLiteral("The text, for example 'WIFI:T:WPA;S:Home;P:s3cret-pw;;'; with "
                       "--make, KIND and KEY=VALUE fields."),
        QStringLiteral("[TEXT | KIND KEY=VALUE...]"));
    if (const std::optional<int> status = parseArguments(parser, arguments))
        return *status;
    const QStringList positional = parser.positionalArguments();
    // --make takes no value of its own, so KIND arrives as the first positional argument.
    return parser.isSet(makeOption) ? makePayload(command, positional) : parseText(command, positional);
}
