#pragma once

#include <QByteArray>
#include <QCommandLineParser>
#include <QIODevice>
#include <QString>

#include <optional>

// Exit statuses shared by every command.
enum ExitStatus {
    ExitSuccess = 0,
    ExitFailure = 1, // the work itself failed: nothing to encode, nothing found, ...
    ExitUsage = 2, // bad arguments or unusable files
};

// Prints "<command>: <message>" on standard error.
void printError(const QString &command, const QString &message);

// Parses the arguments, handling --help and --version; returns an exit status when
// the command should stop here (help shown or bad usage).
std::optional<int> parseArguments(QCommandLineParser &parser, const QStringList &arguments);

// Reads `device` to its end, up to `limit` bytes; an empty optional when it holds more.
std::optional<QByteArray> readAtMost(QIODevice &device, qsizetype limit);
// Reads all of standard input, up to `limit` bytes; an empty optional when it holds more.
std::optional<QByteArray> readStandardInput(qsizetype limit);
// Input as text: one trailing line break removed, as the shell's $(...) would; empty
// when the bytes are not valid UTF-8.
std::optional<QString> textFromInput(QByteArray bytes);

// The most any command reads from standard input: far more than any symbol or
// contact record holds, small enough that a runaway pipe cannot exhaust memory.
constexpr qsizetype maximumInputBytes = 1 << 20;

// Standard input for a command: at most `limit` bytes, called `what` in the error
// printed when there are more. As text it must be UTF-8 (`hint` is added to that
// error), and one trailing line break is removed, as the shell's $(...) would.
std::optional<QByteArray> readInputBytes(const QString &command, const QString &what, qsizetype limit);
std::optional<QString> readInputText(const QString &command, const QString &what, qsizetype limit,
                                     const QString &hint = {});
// The one TEXT argument of a command that reads text, or else its standard input;
// nothing, the error printed, for more than one argument or input it cannot read.
std::optional<QString> readTextArgument(const QString &command, const QStringList &positional);

// Writes all of `bytes`; false when standard output takes less (a full disk, a closed
// pipe), with the system's reason in `reason`.
bool writeStandardOutput(const QByteArray &bytes, QString *reason = nullptr);
// `text` as UTF-8 on standard output; on failure prints "<command>: cannot write to
// standard output: <the system's reason>" and returns false.
bool printOutput(const QString &command, const QString &text);

// The index of the first argument that is not valid UTF-8, which Qt would otherwise
// turn silently into replacement characters.
std::optional<int> firstNonUtf8Argument(int argc, const char *const argv[]);
