#include "commandprogram.h"
#include "commands.h"
#include "commandsupport.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextStream>

#include <array>
#include <memory>

namespace {

struct Command
{
    const char *name;
    const char *summary;
    int (*run)(const QStringList &arguments);
    bool drawsText; // with --text, needs the font database of a GUI application
    // A command with libraries of its own runs as a program of its own, so that the
    // others do not load them: scanning brings Qt Multimedia, and with it PulseAudio,
    // D-Bus and Qt Network, which cost an encoding more than the encoding itself.
    const char *program;
};

constexpr std::array commands {
    Command {"content", "Read or make typed content: Wi-Fi, contact, event, payment, ...", runContent, false,
             nullptr},
    Command {"encode", "Render a payload as a barcode image", runEncode, true, nullptr},
    Command {"mecard", "Print a MeCard contact record as JSON", runMeCard, false, nullptr},
    Command {"scan", "Find and decode a barcode in image files", nullptr, false, "tarvik-scan"},
};

QtMessageHandler qtMessageHandler = nullptr;

// Qt warns when it has to choose a runtime directory itself, as it always must in a
// run outside a login session; standard error is for the command's own messages.
void withoutRuntimeDirectoryWarning(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.startsWith(u"QStandardPaths: XDG_RUNTIME_DIR not set"))
        return;
    if (qtMessageHandler)
        qtMessageHandler(type, context, message);
}

const Command *findCommand(const char *name)
{
    for (const Command &command : commands) {
        if (qstrcmp(name, command.name) == 0)
            return &command;
    }
    return nullptr;
}

bool hasArgument(int argc, char *argv[], const char *argument)
{
    for (int i = 2; i < argc; ++i) {
        if (qstrcmp(argv[i], "--") == 0)
            return false;
        if (qstrcmp(argv[i], argument) == 0)
            return true;
    }
    return false;
}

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
        // Named after the command, as its own errors are; only encode takes raw bytes.
        const QByteArray prefix = *index > 1 ? QByteArray("tarvik ") + argv[1] : QByteArray("tarvik");
        const char *const hint = qstrcmp(argv[1], "encode") == 0
            ? "; pass raw bytes to encode on standard input with --binary"
            : "";
        QTextStream(stderr) << prefix << ": argument " << *index << " is not valid UTF-8" << hint << '\n';
        return ExitUsage;
    }
    const Command *named = argc > 1 ? findCommand(argv[1]) : nullptr;
    if (named && named->program)
        return runProgram(named->program, argv);
    // Text under symbols needs fonts, which only a GUI application has; the tool
    // shows no window, so it never needs more than the offscreen platform.
    const bool drawsText = named && named->drawsText && hasArgument(argc, argv, "--text");
    if (drawsText) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qtMessageHandler = qInstallMessageHandler(withoutRuntimeDirectoryWarning);
    }
    const std::unique_ptr<QCoreApplication> app = drawsText ? std::make_unique<QGuiApplication>(argc, argv)
                                                            : std::make_unique<QCoreApplication>(argc, argv);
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
        if (first == QLatin1String(command.name) && command.run) {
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
