/*
 * Runs the scan command: the arguments become settings and names, the names become a list of
 * pictures, and the pictures are decoded on several threads while a report prints the outcomes in
 * input order. An exit status travels along the whole way: parsing may end the command with one,
 * collecting the inputs may raise it, and ScanReport takes it over and returns the final value.
 * Bad usage or an unreadable picture outranks a picture without a barcode. scanPicture() works
 * from constant settings and its own loader, so the printing state stays in ScanReport.
 */
#include "commands.h"
#include "commandsupport.h"
#include "optionparsers.h"
#include "orderedjobs.h"
#include "scaninputs.h"
#include "scanoutput.h"
#include "scanprogress.h"

#include <Tarvik/ImageScanner>
#include <Tarvik/PictureLoader>

#include <QMetaEnum>
#include <QThread>

#include <optional>

namespace {

// The names accepted and listed come from the enum's meta-object, so the help text, the error
// message and the parser follow the enum without a table of their own.
QMetaEnum formatEnum()
{
    return QMetaEnum::fromType<Tarvik::Format::BarcodeFormat>();
}

QString formatList()
{
    const QMetaEnum keys = formatEnum();
    QStringList names;
    for (int i = 0; i < keys.keyCount(); ++i) {
        // NoFormat is left out of the list because it names no symbology, though it is the default
        // in ScanSettings and means no restriction.
        if (keys.value(i) != Tarvik::Format::NoFormat)
            names << QString::fromLatin1(keys.key(i));
    }
    return names.join(u", ");
}

// A comma-separated list of key names, in any letter case; NoFormat stands for all.
std::optional<Tarvik::Format::BarcodeFormats> parseFormats(const QString &list, QString *unknown)
{
    const std::optional<int> formats = parseKeyList(formatEnum(), list, unknown);
    if (!formats)
        return std::nullopt;
    return Tarvik::Format::BarcodeFormats(*formats);
}

// A picture on standard input, held whole while it is decoded, at most as large as a
// file the command reads.
QImage standardInputPicture(Tarvik::PictureLoader &loader, QString *error)
{
    const qsizetype limit = loader.maximumFileSize();
    const std::optional<QByteArray> bytes = readStandardInput(limit);
    // The two failures are told apart by the optional: no value is reported as input over the
    // limit, an empty array as no data.
    if (!bytes || bytes->isEmpty()) {
        *error = bytes ? QStringLiteral("no data") : QStringLiteral("more than %1 bytes").arg(limit);
        return QImage();
    }
    // The error string is read after loading, since it describes the outcome of that load.
    const QImage image = loader.load(*bytes);
    *error = loader.errorString();
    return image;
}

// The retries of a thorough scan read a picture three times more, one of them from a
// copy with dark and light swapped: a picture larger than this is read once, so that
// none takes much more than two bytes a pixel or more than a few seconds.
constexpr qint64 largestThoroughPixels = 64 << 20;

// Filled once by readSettings() and then only read, as the scanning threads share one instance by
// reference.
struct ScanSettings
{
    Tarvik::Format::BarcodeFormats formats = Tarvik::Format::NoFormat;
    Tarvik::ScanOptions options;
    bool all = false;
    ScanOutputForm form = ScanOutputForm::Plain;
    int threads = 1;
};

// What became of one picture: its symbols, or why it could not be read.
struct PictureOutcome
{
    QList<Tarvik::ScanResult> results;
    QString error; // set when the picture could not be read
};

// Runs on the worker threads. It reports nothing itself: a failure goes into outcome.error, and a
// picture that was read but holds no barcode gives an empty list with no error, which ScanReport
// counts differently.
PictureOutcome scanPicture(const ScanInput &input, const ScanSettings &settings)
{
    PictureOutcome outcome;
    Tarvik::PictureLoader loader;
    QString error;
    const QImage image = input.standardInput ? standardInputPicture(loader, &error) : loader.load(input.name);
    if (image.isNull()) {
        // Standard input can fail before the loader sees any data, so its message comes from
        // standardInputPicture() and not from the loader.
        outcome.error = input.standardInput ? error : loader.errorString();
        return outcome;
    }
    // A copy, because switching off the retries for one large picture must not affect the others
    // that share the settings.
    Tarvik::ScanOptions options = settings.options;
    // The width is widened before multiplying, as 50000 x 50000 would overflow an int. The limit
    // itself still gets the retries: 8192 x 8192 is exactly 67108864 pixels and stays thorough,
    // 8193 x 8192 is read once.
    if (qint64(image.width()) * image.height() > largestThoroughPixels)
        options.setThorough(false);
    if (settings.all) {
        outcome.results = Tarvik::ImageScanner::scanAll(image, settings.formats, options);
    } else {
        const Tarvik::ScanResult result = Tarvik::ImageScanner::scan(image, settings.formats, options);
        // A result without content is dropped, so that "nothing found" is an empty list here just
        // as it is with --all.
        if (result.hasContent())
            outcome.results << result;
    }
    return outcome;
}

// Refuses 0, negative numbers, text that is no number and values too large for an int; the caller
// words the message.
std::optional<int> parseJobs(const QString &value)
{
    bool ok = false;
    const int jobs = value.toInt(&ok);
    if (!ok || jobs < 1)
        return std::nullopt;
    return jobs;
}

const char scanDescription[]
    = "Find and decode a barcode in each picture FILE. Each picture gives one line on standard output: "
      "the file name, the symbology and the content, separated by tabs, or 'not found'. Control "
      "characters and backslashes in text are escaped as in C; binary content is printed as hex:<hex "
      "digits>, and GS1 data in its parenthesised form, (01)09506000134352(10)ABC123. A directory stands "
      "for the pictures below it, at any depth, in sorted order; '-' reads one picture from standard "
      "input. Pictures are scanned on all cores, and the lines come in the order of the arguments.\nExit "
      "status: 0 when every picture held a barcode, 1 when some did not, 2 for bad usage or a file that "
      "cannot be read as a picture.";

// The command line, parsed: the settings, or the exit status to stop with.
struct ScanCommandLine
{
    ScanSettings settings;
    QStringList names;
    // Without a value the scan goes ahead. With one, names may be unfilled and settings only
    // partly read, so neither should be used.
    std::optional<int> status;
};

// The same objects are registered with the parser and later used to query it. An option added here
// must also go into the addOptions() list in readCommandLine(), or the parser refuses it as
// unknown.
struct ScanParserOptions
{
    QCommandLineOption formats {QStringLiteral("formats"),
                                QStringLiteral("Look only for these symbologies, separated by commas, in any "
                                               "letter case: %1 (default: all).")
                                    .arg(formatList()),
                                QStringLiteral("LIST")};
    QCommandLineOption json {
        QStringLiteral("json"),
        QStringLiteral("Print JSON Lines instead, one JSON object per line: file, found, and for a barcode "
                       "format, symbologyIdentifier (such as ]Q1), text, or binary (hex) and decodedText "
                       "(the reader's text of the bytes), for GS1 data text (separators as \\u001d), "
                       "binary, gs1 (true) and elementString (the parenthesised form), rect as [x, y, width, "
                       "height], "
                       "corners as four [x, y] points (top left, top right, bottom right, bottom left of the "
                       "symbol) in picture pixels, and orientation in degrees, clockwise. A picture that "
                       "cannot be read gives found (false) and error, the reason.")};
    QCommandLineOption raw {QStringLiteral("raw"),
                            QStringLiteral("Print only each barcode's content, its exact bytes, and a line "
                                           "break; nothing for a picture without one.")};
    QCommandLineOption all {QStringLiteral("all"),
                            QStringLiteral("Find every barcode in each picture: one line (or JSON object) "
                                           "per barcode, top to bottom, then left to right.")};
    QCommandLineOption fast {
        QStringLiteral("fast"),
        QStringLiteral("Read each picture once. By default a picture of up to 64 megapixels in which nothing "
                       "is found is read again: larger, smaller, with a fixed threshold and with dark and "
                       "light swapped.")};
    QCommandLineOption code39Plain {
        QStringLiteral("code39-plain"),
        QStringLiteral("Give Code 39 as its plain characters. By default, where every shift character ($, %, "
                       "/, +) begins a full-ASCII pair, the pairs are expanded (12+A+B reads 12ab, "
                       "symbologyIdentifier ]A4).")};
    // Both spellings belong to one option, so a single isSet() covers -j and --jobs.
    QCommandLineOption jobs {{QStringLiteral("j"), QStringLiteral("jobs")},
                             QStringLiteral("Scan at most N pictures at a time (default: one per core)."),
                             QStringLiteral("N")};
};

// The settings the options ask for; an exit status after reporting a bad value.
std::optional<int> readSettings(const QCommandLineParser &parser, const ScanParserOptions &options,
                                const QString &command, ScanSettings &settings)
{
    if (parser.isSet(options.formats)) {
        QString unknown;
        const std::optional<Tarvik::Format::BarcodeFormats> parsed
            = parseFormats(parser.value(options.formats), &unknown);
        if (!parsed) {
            printError(command,
                       QStringLiteral("unknown format '%1' (one of: %2)").arg(unknown, formatList()));
            return ExitUsage;
        }
        settings.formats = *parsed;
    }
    // The default is set first and replaced only by a valid --jobs value.
    settings.threads = QThread::idealThreadCount();
    if (parser.isSet(options.jobs)) {
        const std::optional<int> jobs = parseJobs(parser.value(options.jobs));
        if (!jobs) {
            printError(command,
                       QStringLiteral("-j takes a whole number of at least 1, not '%1'")
                           .arg(parser.value(options.jobs)));
            return ExitUsage;
        }
        settings.threads = *jobs;
    }
    // Each of the two selects an output form and settings.form holds just one, so the pair is
    // refused before either is applied.
    if (parser.isSet(options.json) && parser.isSet(options.raw)) {
        printError(command, QStringLiteral("--json and --raw cannot be combined"));
        return ExitUsage;
    }
    // These two switches turn a default off, hence the negation: without --fast the scan is
    // thorough, and without --code39-plain the full-ASCII pairs are expanded.
    settings.options.setThorough(!parser.isSet(options.fast));
    settings.options.setCode39FullAscii(!parser.isSet(options.code39Plain));
    settings.all = parser.isSet(options.all);
    if (parser.isSet(options.json))
        settings.form = ScanOutputForm::Json;
    else if (parser.isSet(options.raw))
        settings.form = ScanOutputForm::Raw;
    // No value means success here, unlike in the parse functions above, where it means failure.
    return std::nullopt;
}

ScanCommandLine readCommandLine(const QStringList &arguments)
{
    // value(0) gives an empty string for an empty list where indexing would be out of range.
    const QString command = arguments.value(0);
    ScanCommandLine line;
    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromUtf8(scanDescription));
    const ScanParserOptions options;
    parser.addOptions({options.formats, options.json, options.raw, options.all, options.fast,
                       options.code39Plain, options.jobs});
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("Pictures or directories of pictures to scan; '-' for "
                                                "standard input."),
                                 QStringLiteral("FILE..."));
    // The options and the positional argument must be registered before this call, which parses
    // against them. Settings are read only if it gives no status.
    line.status = parseArguments(parser, arguments);
    if (!line.status)
        line.status = readSettings(parser, options, command, line.settings);
    if (line.status)
        return line;
    line.names = parser.positionalArguments();
    if (line.names.isEmpty()) {
        printError(command, QStringLiteral("no image files given"));
        line.status = ExitUsage;
    } else if (line.names.count(QStringLiteral("-")) > 1) {
        // The first "-" would use up the stream and leave nothing for a second one, so the count
        // is checked before any reading starts.
        printError(command, QStringLiteral("standard input ('-') can be read only once"));
        line.status = ExitUsage;
    }
    return line;
}

// The pictures the names stand for; a name that stands for none is reported and makes
// the exit status that of bad usage.
QList<ScanInput> collectInputs(const QString &command, const QStringList &names, int &status)
{
    QStringList problems;
    // A name that fails does not stop the others: their pictures are still scanned, and only the
    // exit status records the problem. An empty list comes with at least one problem, so a run
    // without pictures cannot end in success.
    const QList<ScanInput> inputs = expandScanArguments(names, &problems);
    for (const QString &problem : std::as_const(problems)) {
        printError(command, problem);
        status = ExitUsage;
    }
    return inputs;
}

// Prints what became of each picture, as the pictures finish, in the order of the
// inputs. After a failed write the pictures still running are left unreported.
class ScanReport
{
public:
    ScanReport(const QString &command, const ScanSettings &settings, int pictures, int status)
        : m_command(command)
        , m_settings(settings)
        , m_progress(command, pictures)
        , m_status(status)
    {
    }

    // Handles one outcome and then advances the progress, whether the picture could be read or
    // not. The status only gets worse: ExitFailure replaces ExitSuccess alone, so if one picture
    // is unreadable and the next holds no barcode, the result stays ExitUsage.
    void report(const ScanInput &input, const PictureOutcome &outcome)
    {
        if (!outcome.error.isEmpty()) {
            m_progress.clear();
            // The message for people names standard input in words and escapes file names, while
            // the output functions get the name as given.
            const QString name
                = input.standardInput ? QStringLiteral("standard input") : escapedText(input.name);
            printError(m_command, QStringLiteral("cannot read %1: %2").arg(name, outcome.error));
            m_status = ExitUsage;
            write(scanErrorOutput(input.name, outcome.error, m_settings.form));
        } else {
            write(scanOutput(input.name, outcome.results, m_settings.form));
            if (outcome.results.isEmpty() && m_status == ExitSuccess)
                m_status = ExitFailure;
        }
        m_progress.advance();
    }

    int status() const { return m_status; }

private:
    void write(const QByteArray &output)
    {
        // After one failed write nothing more is written, so the failure is reported once. Empty
        // output returns before the progress is cleared, as there is nothing to make room for.
        if (!m_written || output.isEmpty())
            return;
        m_progress.clearForOutput();
        QString reason;
        m_written = writeStandardOutput(output, &reason);
        if (!m_written) {
            printError(m_command, QStringLiteral("cannot write to standard output: ") + reason);
            m_status = ExitUsage;
        }
    }

    QString m_command;
    // Held by reference, so the settings must outlive the report; in scanAndReport() they belong
    // to the caller.
    const ScanSettings &m_settings;
    ScanProgress m_progress;
    int m_status;
    bool m_written = true;
};

int scanAndReport(const QString &command, const QList<ScanInput> &inputs, const ScanSettings &settings,
                  int status)
{
    ScanReport report(command, settings, int(inputs.size()), status);
    // The first callback produces an outcome for an index, the second reports it. No more threads
    // than pictures are asked for: 3 pictures with 8 threads allowed use 3.
    runOrdered<PictureOutcome>(
        int(inputs.size()), std::min(settings.threads, int(inputs.size())),
        [&](int index) { return scanPicture(inputs[index], settings); },
        [&](int index, PictureOutcome &&outcome) { report.report(inputs[index], outcome); });
    return report.status();
}

} // namespace

int runScan(const QStringList &arguments)
{
    const QString command = arguments.value(0);
    const ScanCommandLine line = readCommandLine(arguments);
    if (line.status)
        return *line.status;
    // Passed by reference to collectInputs(), which raises it for names that stand for no picture,
    // and then on to the report as its starting value.
    int status = ExitSuccess;
    const QList<ScanInput> inputs = collectInputs(command, line.names, status);
    return scanAndReport(command, inputs, line.settings, status);
}
