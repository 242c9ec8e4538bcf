#include "commandsupport.h"

#include <QFile>
#include <QTextStream>

#include <cstdio>

void printError(const QString &command, const QString &message)
{
    QTextStream(stderr) << command << ": " << message << Qt::endl;
}

std::optional<int> parseArguments(QCommandLineParser &parser, const QStringList &arguments)
{
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption versionOption = parser.addVersionOption();
    if (!parser.parse(arguments)) {
        printError(arguments.value(0), parser.errorText());
        return ExitUsage;
    }
    if (parser.isSet(helpOption)) {
        // Usage lines name the command rather than the executable's path.
        QString help = parser.helpText();
        help.replace(0, help.indexOf(u' ', 7), QStringLiteral("Usage: ") + arguments.value(0));
        QTextStream(stdout) << help;
        return ExitSuccess;
    }
    if (parser.isSet(versionOption)) {
        QTextStream(stdout) << "tarvik " << TARVIK_VERSION << Qt::endl;
        return ExitSuccess;
    }
    return std::nullopt;
}

std::optional<QByteArray> readStandardInput(qsizetype limit)
{
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly))
        return QByteArray();
    // A pipe hands over its data in pieces; read until end of input or past the limit.
    QByteArray bytes;
    for (;;) {
        const QByteArray chunk = input.read(limit + 1 - bytes.size());
        if (chunk.isEmpty())
            return bytes;
        bytes += chunk;
        if (bytes.size() > limit)
            return std::nullopt;
    }
}

bool writeStandardOutput(const QByteArray &bytes)
{
    QFile output;
    if (!output.open(stdout, QIODevice::WriteOnly))
        return false;
    return output.write(bytes) == bytes.size() && output.flush();
}
