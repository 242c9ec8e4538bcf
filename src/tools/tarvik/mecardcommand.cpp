/*
 * Turns one MeCard record, given as an argument or on standard input, into indented JSON on
 * standard output; each stage that fails ends the run with its own exit status.
 */
#include "commands.h"
#include "commandsupport.h"

#include <Tarvik/MeCard>

#include <QJsonDocument>
#include <QJsonObject>

int runMeCard(const QStringList &arguments)
{
    // main() puts "tarvik mecard" here in place of the program's path, and the error messages
    // carry it.
    const QString command = arguments.value(0);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Parse a MeCard contact record and print its header and fields as JSON: "
                       "{\"header\": ..., \"fields\": {KEY: VALUE or [VALUE, ...]}}. Without TEXT the record "
                       "is read from standard input as UTF-8 (one trailing line break removed)."));
    parser.addPositionalArgument(QStringLiteral("TEXT"),
                                 QStringLiteral("The record, for example "
                                                "'MECARD:N:Smith,Anna;TEL:5550100;;'."),
                                 QStringLiteral("[TEXT]"));
    // A status here means the run is already decided, so no input is read.
    if (const std::optional<int> status = parseArguments(parser, arguments))
        return *status;

    const QStringList positional = parser.positionalArguments();
    const std::optional<QString> input = readTextArgument(command, positional);
    if (!input)
        return ExitUsage;
    const QString &text = *input;

    const std::optional<Tarvik::MeCard> card = Tarvik::MeCard::parse(text);
    // Text that was read but does not parse gives ExitFailure; failing to read the input or print
    // the result gives ExitUsage.
    if (!card) {
        printError(command,
                   QStringLiteral("not a MeCard record: expected HEADER:KEY:VALUE;... "
                                  "(for example MECARD:N:Smith,Anna;TEL:5550100;;)"));
        return ExitFailure;
    }
    // QJsonObject keeps its keys sorted, so "fields" is printed before "header" and the record's
    // own field order is lost.
    const QJsonObject json {
        {QStringLiteral("header"), card->header()},
        {QStringLiteral("fields"), QJsonObject::fromVariantMap(card->toVariantMap())},
    };
    if (!printOutput(command, QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Indented))))
        return ExitUsage;
    return ExitSuccess;
}
