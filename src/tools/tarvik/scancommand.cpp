#include "commands.h"
#include "commandsupport.h"
#include "optionparsers.h"
#include "orderedjobs.h"
#include "scancontent.h"
#include "scaninputs.h"
#include "scanprogress.h"

#include <Tarvik/ImageScanner>
#include <Tarvik/PictureLoader>

#include <QJsonArray>
#include <QJsonDocument>
#include <QMetaEnum>
#include <QThread>

#include <optional>

namespace {

QMetaEnum formatEnum()
{
    return QMetaEnum::fromType<Tarvik::Format::BarcodeFormat>();
}

QString formatList()
{
    const QMetaEnum keys = formatEnum();
    QStringList names;
    for (int i = 0; i < keys.keyCount(); ++i) {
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

QString formatName(Tarvik::Format::BarcodeFormat format)
{
    return QString::fromLatin1(formatEnum().valueToKey(format));
}

// Keeps one result on one line: control characters and the backslash are escaped
// as in C.
QString escapedText(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\\':
            escaped += QStringLiteral("\\\\");
            break;
        case u'\n':
            escaped += QStringLiteral("\\n");
            break;
        case u'\r':
            escaped += QStringLiteral("\\r");
            break;
        case u'\t':
            escaped += QStringLiteral("\\t");
            break;
        default:
            if (c.unicode() < 0x20 || c.unicode() == 0x7f)
                escaped += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
            else
                escaped += c;
        }
    }
    return escaped;
}

QString jsonString(const QString &text)
{
    const QByteArray array = QJsonDocument(QJsonArray {text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

// GS1 data in the form people read (its content holds separator bytes), text escaped,
// bytes in hex.
QString contentText(const Tarvik::ScanResult &result)
{
    if (!result.gs1ElementString().isEmpty())
        return result.gs1ElementString();
    return result.hasText() ? escapedText(result.text())
                            : QStringLiteral("hex:") + QString::fromLatin1(result.binaryData().toHex());
}

// The file name is escaped as the text is, since a name may hold a line break too.
QString plainLine(const QString &file, const Tarvik::ScanResult &result)
{
    const QString name = escapedText(file);
    if (!result.hasContent())
        return name + QStringLiteral("\tnot found");
    return name + u'\t' + formatName(result.format()) + u'\t' + contentText(result);
}

QString jsonNumber(qreal value)
{
    return QString::number(value, 'g', 12);
}

// The keys in a fixed, readable order: file, found, format, text or binary, content
// for typed content, for GS1 data gs1 and elementString, rect, corners, orientation.
QString jsonLine(const QString &file, const Tarvik::ScanResult &result)
{
    QString line = QStringLiteral("{\"file\":") + jsonString(file);
    if (!result.hasContent())
        return line + QStringLiteral(",\"found\":false}");
    line += QStringLiteral(",\"found\":true,\"format\":") + jsonString(formatName(result.format()));
    if (result.hasText())
        line += QStringLiteral(",\"text\":") + jsonString(result.text());
    else
        line += QStringLiteral(",\"binary\":\"") + QString::fromLatin1(result.binaryData().toHex()) + u'"';
    line += contentJsonMember(result);
    if (result.isGs1()) {
        line += QStringLiteral(",\"gs1\":true");
        if (!result.gs1ElementString().isEmpty())
            line += QStringLiteral(",\"elementString\":") + jsonString(result.gs1ElementString());
    }
    const QRect rect = result.boundingRect();
    line += QStringLiteral(",\"rect\":[%1,%2,%3,%4]")
                .arg(rect.x())
                .arg(rect.y())
                .arg(rect.width())
                .arg(rect.height());
    QStringList corners;
    for (const QPointF &corner : result.corners())
        corners << u'[' + jsonNumber(corner.x()) + u',' + jsonNumber(corner.y()) + u']';
    line += QStringLiteral(",\"corners\":[") + corners.join(u',') + QStringLiteral("],\"orientation\":")
        + QString::number(result.orientation()) + u'}';
    return line;
}

// A picture on standard input, held whole while it is decoded, at most as large as a
// file the command reads.
QImage standardInputPicture(Tarvik::PictureLoader &loader, QString *error)
{
    const qsizetype limit = loader.maximumFileSize();
    const std::optional<QByteArray> bytes = readStandardInput(limit);
    if (!bytes || bytes->isEmpty()) {
        *error = bytes ? QStringLiteral("no data") : QStringLiteral("more than %1 bytes").arg(limit);
        return QImage();
    }
    const QImage image = loader.load(*bytes);
    *error = loader.errorString();
    return image;
}

// The retries of a thorough scan read a picture three times more, one of them from a
// copy with dark and light swapped: a picture larger than this is read once, so that
// none takes much more than two bytes a pixel or more than a few seconds.
constexpr qint64 largestThoroughPixels = 64 << 20;

struct ScanSettings
{
    Tarvik::Format::BarcodeFormats formats = Tarvik::Format::NoFormat;
    Tarvik::ScanOptions options;
    bool all = false;
    bool json = false;
};

// What became of one picture: its symbols, or why it could not be read.
struct PictureOutcome
{
    QList<Tarvik::ScanResult> results;
    QString error; // set when the picture could not be read
};

PictureOutcome scanPicture(const ScanInput &input, const ScanSettings &settings)
{
    PictureOutcome outcome;
    Tarvik::PictureLoader loader;
    QString error;
    const QImage image = input.standardInput ? standardInputPicture(loader, &error) : loader.load(input.name);
    if (image.isNull()) {
        outcome.error = input.standardInput ? error : loader.errorString();
        return outcome;
    }
    Tarvik::ScanOptions options = settings.options;
    if (qint64(image.width()) * image.height() > largestThoroughPixels)
        options.setThorough(false);
    if (settings.all) {
        outcome.results = Tarvik::ImageScanner::scanAll(image, settings.formats, options);
    } else {
        const Tarvik::ScanResult result = Tarvik::ImageScanner::scan(image, settings.formats, options);
        if (result.hasContent())
            outcome.results << result;
    }
    return outcome;
}

// One line for each symbol found, or one saying that none was.
QStringList outputLines(const QString &name, const PictureOutcome &outcome, const ScanSettings &settings)
{
    QList<Tarvik::ScanResult> results = outcome.results;
    if (results.isEmpty())
        results << Tarvik::ScanResult();
    QStringList lines;
    for (const Tarvik::ScanResult &result : std::as_const(results))
        lines << (settings.json ? jsonLine(name, result) : plainLine(name, result));
    return lines;
}

std::optional<int> parseJobs(const QString &value)
{
    bool ok = false;
    const int jobs = value.toInt(&ok);
    if (!ok || jobs < 1)
        return std::nullopt;
    return jobs;
}

} // namespace

int runScan(const QStringList &arguments)
{
    const QString command = arguments.value(0);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Find and decode a barcode in each picture FILE. Each picture gives one line on standard output: "
        "the file name, the symbology and the content, separated by tabs, or 'not found'. Control "
        "characters and backslashes in text are escaped as in C; binary content is printed as hex:<hex "
        "digits>, and GS1 data in its parenthesised form, (01)09506000134352(10)ABC123. A directory stands "
        "for the pictures below it, at any depth, in sorted order; '-' reads one picture from standard "
        "input. Pictures are scanned on all cores, and the lines come in the order of the arguments.\nExit "
        "status: 0 when every picture held a barcode, 1 when some did not, 2 for bad usage or a file that "
        "cannot be read as a picture."));
    const QCommandLineOption formatsOption(
        QStringLiteral("formats"),
        QStringLiteral("Look only for these symbologies, separated by commas, in any letter case: %1 "
                       "(default: all).")
            .arg(formatList()),
        QStringLiteral("LIST"));
    const QCommandLineOption jsonOption(
        QStringLiteral("json"),
        QStringLiteral("Print JSON Lines instead, one JSON object per line: file, found, and for a barcode "
                       "format, text or binary (hex), for GS1 data gs1 (true) and elementString (the "
                       "parenthesised form), rect as [x, y, width, height], corners as four [x, y] points "
                       "(top left, top right, bottom right, bottom left of the symbol) in picture pixels, "
                       "and orientation in degrees, clockwise."));
    const QCommandLineOption allOption(
        QStringLiteral("all"),
        QStringLiteral("Find every barcode in each picture: one line (or JSON object) per barcode, top to "
                       "bottom, then left to right."));
    const QCommandLineOption fastOption(
        QStringLiteral("fast"),
        QStringLiteral("Read each picture once. By default a picture of up to 64 megapixels in which nothing "
                       "is found is read again: smaller, larger, with a fixed threshold and with dark and "
                       "light swapped."));
    const QCommandLineOption jobsOption(
        {QStringLiteral("j"), QStringLiteral("jobs")},
        QStringLiteral("Scan at most N pictures at a time (default: one per core)."), QStringLiteral("N"));
    parser.addOptions({formatsOption, jsonOption, allOption, fastOption, jobsOption});
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("Pictures or directories of pictures to scan; '-' for "
                                                "standard input."),
                                 QStringLiteral("FILE..."));
    if (const std::optional<int> status = parseArguments(parser, arguments))
        return *status;

    ScanSettings settings;
    if (parser.isSet(formatsOption)) {
        QString unknown;
        const std::optional<Tarvik::Format::BarcodeFormats> parsed
            = parseFormats(parser.value(formatsOption), &unknown);
        if (!parsed) {
            printError(command,
                       QStringLiteral("unknown format '%1' (one of: %2)").arg(unknown, formatList()));
            return ExitUsage;
        }
        settings.formats = *parsed;
    }
    int threads = QThread::idealThreadCount();
    if (parser.isSet(jobsOption)) {
        const std::optional<int> jobs = parseJobs(parser.value(jobsOption));
        if (!jobs) {
            printError(command,
                       QStringLiteral("-j takes a whole number of at least 1, not '%1'")
                           .arg(parser.value(jobsOption)));
            return ExitUsage;
        }
        threads = *jobs;
    }
    settings.options.setThorough(!parser.isSet(fastOption));
    settings.all = parser.isSet(allOption);
    settings.json = parser.isSet(jsonOption);

    const QStringList names = parser.positionalArguments();
    if (names.isEmpty()) {
        printError(command, QStringLiteral("no image files given"));
        return ExitUsage;
    }
    if (names.count(QStringLiteral("-")) > 1) {
        printError(command, QStringLiteral("standard input ('-') can be read only once"));
        return ExitUsage;
    }
    QStringList problems;
    const QList<ScanInput> inputs = expandScanArguments(names, &problems);
    int status = ExitSuccess;
    for (const QString &problem : std::as_const(problems)) {
        printError(command, problem);
        status = ExitUsage;
    }

    bool written = true;
    ScanProgress progress(command, int(inputs.size()));
    runOrdered<PictureOutcome>(
        int(inputs.size()), std::min(threads, int(inputs.size())),
        [&](int index) { return scanPicture(inputs[index], settings); },
        [&](int index, PictureOutcome &&outcome) {
            const ScanInput &input = inputs[index];
            if (!outcome.error.isEmpty()) {
                progress.clear();
                const QString name
                    = input.standardInput ? QStringLiteral("standard input") : escapedText(input.name);
                printError(command, QStringLiteral("cannot read %1: %2").arg(name, outcome.error));
                status = ExitUsage;
            } else if (written) {
                progress.clearForOutput();
                // After a failed write the pictures still running are left unreported.
                written
                    = printOutput(command, outputLines(input.name, outcome, settings).join(u'\n') + u'\n');
                if (!written)
                    status = ExitUsage;
                else if (outcome.results.isEmpty() && status == ExitSuccess)
                    status = ExitFailure;
            }
            progress.advance();
        });
    return status;
}
