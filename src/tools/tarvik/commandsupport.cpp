#include "commandsupport.h"

#include <QFile>
#include <QStringDecoder>
#include <QTextStream>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

void printError(const QString &command, const QString &message)
{
    QTextStream(stderr) << command << ": " << message << Qt::endl;
}

std::optional<int> parseArguments(QCommandLineParser &parser, const QStringList &arguments)
{
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption versionOption = parser.addVersionOption();
    // A bad argument is reported back by parse, where QCommandLineParser::process would end the
    // process itself; help and version must therefore be handled here too.
    if (!parser.parse(arguments)) {
        printError(arguments.value(0), parser.errorText());
        return ExitUsage;
    }
    if (parser.isSet(helpOption)) {
        // Usage lines name the command rather than the executable's path.
        QString help = parser.helpText();
        // The text starts with "Usage: ", seven characters, so the first space from index 7 ends
        // the executable's path: "Usage: /usr/bin/tarvik [options]" becomes "Usage: tarvik encode
        // [options]".
        help.replace(0, help.indexOf(u' ', 7), QStringLiteral("Usage: ") + arguments.value(0));
        return printOutput(arguments.value(0), help) ? ExitSuccess : ExitUsage;
    }
    if (parser.isSet(versionOption)) {
        return printOutput(arguments.value(0), QStringLiteral("tarvik " TARVIK_VERSION "\n")) ? ExitSuccess
                                                                                              : ExitUsage;
    }
    return std::nullopt;
}

std::optional<QByteArray> readAtMost(QIODevice &device, qsizetype limit)
{
    // A pipe hands over its data in pieces; read until end of input or past the limit.
    QByteArray bytes;
    for (;;) {
        // One byte more than the limit is asked for, to tell input that just fits from input that
        // is too large: with a limit of 10, ten bytes are returned at end of input and an eleventh
        // gives nothing. The count asked for stays at least 1, since the loop ends once the limit
        // is passed.
        const QByteArray chunk = device.read(limit + 1 - bytes.size());
        if (chunk.isEmpty())
            return bytes;
        bytes += chunk;
        if (bytes.size() > limit)
            return std::nullopt;
    }
}

std::optional<QByteArray> readStandardInput(qsizetype limit)
{
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly))
        return QByteArray();
    return readAtMost(input, limit);
}

std::optional<QString> textFromInput(QByteArray bytes)
{
    // Only one break goes: "a\r\n" becomes "a", and "a\n\n" keeps its first.
    if (bytes.endsWith('\n'))
        bytes.chop(bytes.endsWith("\r\n") ? 2 : 1);
    // Stateless, a sequence cut off at the end is an error rather than the start of
    // input to come, which a decoder keeping state would leave out without one.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

std::optional<QByteArray> readInputBytes(const QString &command, const QString &what, qsizetype limit)
{
    std::optional<QByteArray> bytes = readStandardInput(limit);
    if (!bytes)
        printError(command, QStringLiteral("%1 too large (more than %2 bytes)").arg(what).arg(limit));
    return bytes;
}

std::optional<QString> readInputText(const QString &command, const QString &what, qsizetype limit,
                                     const QString &hint)
{
    std::optional<QByteArray> bytes = readInputBytes(command, what, limit);
    if (!bytes)
        return std::nullopt;
    std::optional<QString> text = textFromInput(std::move(*bytes));
    if (!text)
        printError(command, QStringLiteral("standard input is not valid UTF-8") + hint);
    return text;
}

std::optional<QString> readTextArgument(const QString &command, const QStringList &positional)
{
    if (positional.size() > 1) {
        printError(command,
                   QStringLiteral("expected at most one TEXT argument; quote text that contains spaces"));
        return std::nullopt;
    }
    if (!positional.isEmpty())
        return positional.first();
    return readInputText(command, QStringLiteral("input"), maximumInputBytes);
}

bool writeStandardOutput(const QByteArray &bytes, QString *reason)
{
    // Straight to the descriptor: a stream's buffer would hold back the error of the
    // write that fails until a flush whose result is easily lost.
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(STDOUT_FILENO, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (reason)
                *reason = QString::fromLocal8Bit(std::strerror(written < 0 ? errno : ENOSPC));
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

bool printOutput(const QString &command, const QString &text)
{
    QString reason;
    if (writeStandardOutput(text.toUtf8(), &reason))
        return true;
    printError(command, QStringLiteral("cannot write to standard output: %1").arg(reason));
    return false;
}

std::optional<int> firstNonUtf8Argument(int argc, const char *const argv[])
{
    // The program's own name, argv[0], is not checked.
    for (int i = 1; i < argc; ++i) {
        // Stateless: an argument ending inside a sequence is not valid either.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = decoder(QByteArrayView(argv[i]));
        if (decoder.hasError())
            return i;
    }
    return std::nullopt;
}
