#include "commands.h"
#include "commandsupport.h"

#include <QCoreApplication>
#include <QTextStream>

#include <array>

namespace {

struct Command
{
    const char *name;
    const char *summary;
    int (*run)(const QStringList &arguments);
};

constexpr std::array commands{
    Command{"encode", "Render a payload as a barcode image", runEncode},
    Command{"mecard", "Print a MeCard contact record as JSON", runMeCard},
    Command{"scan", "Find and decode a barcode in image files", runScan},
};

QString usage()
{
    QString text
        = QStringLiteral("Usage: tarvik <command> [options]\n\nGenerate and read barcodes.\n\nCommands:\n");
    for (const Command &command : commands)
        text += QStringLiteral("  ") + QString::fromLatin1(command.name).leftJustified(10)
            + QString::fromLatin1(command.summary) + u'\n';
    return text + QStringLiteral("\nRun 'tarvik <command> --help' for the options of a command.\n");
}

} // namespace

int main(int argc, char *argv[])
{
    if (const std::optional<int> index = firstNonUtf8Argument(argc, argv)) {
        // Named after the command, as its own errors are.
        const QByteArray prefix = *index > 1 ? QByteArray("tarvik ") + argv[1] : QByteArray("tarvik");
        QTextStream(stderr) << prefix << ": argument " << *index
                            << " is not valid UTF-8; pass raw bytes to encode on standard input with --binary\n";
        return ExitUsage;
    }
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tarvik"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TARVIK_VERSION));

    const QStringList arguments = QCoreApplication::arguments();
    const QString first = arguments.value(1);
    if (first == u"--help" || first == u"-h" || first == u"help")
        return printOutput(QStringLiteral("tarvik"), usage()) ? ExitSuccess : ExitUsage;
    if (first == u"--version" || first == u"-v")
        return printOutput(QStringLiteral("tarvik"), QStringLiteral("tarvik " TARVIK_VERSION "\n"))
            ? ExitSuccess
            : ExitUsage;
    for (const Command &command : commands) {
        if (first == QLatin1String(command.name)) {
            QStringList commandArguments = arguments.mid(1);
            commandArguments[0] = QStringLiteral("tarvik ") + first;
            return command.run(commandArguments);
        }
    }
    QTextStream err(stderr);
    if (first.isEmpty())
        err << "tarvik: no command given\n\n";
    else
        err << "tarvik: unknown command '" << first << "'\n\n";
    err << usage();
    return ExitUsage;
}
