/*
 * Renders payloads as barcode images or drawings. runEncode registers the options, readRequest
 * turns them into a checked EncodeRequest or the first usage error, and encodeOne or encodeBatch
 * does the work. Both set up one barcode with makeBarcode, give it a payload and pass it to
 * writeSymbol, which checks sizes before drawing and then picks the raster or the drawing writer.
 * Results come back as an Outcome, which each caller prints in its own way. Files go through a
 * shared OutputFiles object whose sync() must follow the last write, since an error there still
 * changes the exit status.
 */
#include "batchprogress.h"
#include "batchreader.h"
#include "commands.h"
#include "commandsupport.h"
#include "optionparsers.h"
#include "printoptions.h"
#include "symbolarguments.h"
#include "symbolfile.h"
#include "symbollayout.h"

#include <Tarvik/Barcode>

#include <QColor>
#include <QFile>
#include <QStringDecoder>
#include <QTextStream>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The largest image written: far beyond any printed or displayed symbol, within what
// the image formats hold (JPEG ends at 65535 pixels a side), and small enough that
// a long payload or a large --size cannot make the command allocate gigabytes.
constexpr qreal maximumImageSide = 65535;
// The side limit alone would still admit 65535x65535, over four thousand million pixels, so the
// area needs a limit of its own.
constexpr qreal maximumImagePixels = 100'000'000;

// Both limits are inclusive: 10000x10000 just passes, and at the full width of 65535 a height of
// 1525 passes while 1526 does not. The product is taken in floating point, so large sides cannot
// overflow an integer. checkSymbol uses this for the smallest possible size and checkLayout for
// the chosen one.
bool fitsImageLimits(const QSizeF &size)
{
    return size.width() <= maximumImageSide && size.height() <= maximumImageSide
        && size.width() * size.height() <= maximumImagePixels;
}

QString imageLimitsText()
{
    return QStringLiteral("%1 pixels a side and %2 megapixels")
        .arg(maximumImageSide)
        .arg(maximumImagePixels / 1e6);
}

// Built from the library's own list, so the help text and the errors about --type name the same
// symbologies.
QString typeList()
{
    QStringList names;
    for (const Tarvik::BarcodeType type : Tarvik::Barcode::types())
        names << Tarvik::Barcode::typeName(type);
    return names.join(u", ");
}

// One line per symbology: its name here, its name in text and an example payload,
// separated by tabs.
int listTypes(const QString &command)
{
    QString list;
    for (const Tarvik::BarcodeType type : Tarvik::Barcode::types())
        list += Tarvik::Barcode::typeName(type) + u'\t' + Tarvik::Barcode::displayName(type) + u'\t'
            + Tarvik::Barcode::exampleData(type) + u'\t' + Tarvik::Barcode::contentRule(type) + u'\n';
    return printOutput(command, list) ? ExitSuccess : ExitUsage;
}

// QString::number keeps six significant digits by default and would print 1234567 as 1.23457e+06;
// 15 digits avoid that. Fractions still show where a size has them.
QString sizeText(const QSizeF &size)
{
    // Whole pixel counts in full, however large.
    return QStringLiteral("%1x%2").arg(QString::number(size.width(), 'g', 15),
                                       QString::number(size.height(), 'g', 15));
}

// The options of `tarvik encode`, kept together so that parsing and reading them
// back stay side by side.
struct EncodeOptions
{
    QCommandLineOption type {QStringLiteral("type"), QStringLiteral("Symbology: %1.").arg(typeList()),
                             QStringLiteral("TYPE")};
    QCommandLineOption foreground {QStringLiteral("foreground"),
                                   QStringLiteral("Colour of bars and dark modules (default black)."),
                                   QStringLiteral("COLOR")};
    QCommandLineOption background {QStringLiteral("background"),
                                   QStringLiteral("Colour of spaces and light modules (default white)."),
                                   QStringLiteral("COLOR")};
    // These two bring their own sets of options and read them back themselves, in readRequest and
    // readSymbolOptions.
    PrintOptionParser print;
    SymbolArguments symbol;
    QCommandLineOption output {
        QStringLiteral("output"),
        QStringLiteral("File to write; its suffix chooses the format: png, jpg, webp and the other "
                       "image formats, or svg, eps or pdf. '-' or none writes PNG to standard output. With "
                       "--batch a pattern in which %n stands for the line number (%% for a percent "
                       "sign)."),
        QStringLiteral("FILE")};
    QCommandLineOption binary {
        QStringLiteral("binary"),
        QStringLiteral("Read the payload as raw bytes from standard input; with --batch, "
                       "payloads are separated by NUL bytes instead of line breaks.")};
    QCommandLineOption batch {
        QStringLiteral("batch"),
        QStringLiteral("Encode one payload per line of FILE ('-': standard input) into one "
                       "file each, named after --output."),
        QStringLiteral("FILE")};
    QCommandLineOption info {
        QStringLiteral("info"),
        QStringLiteral("Print the symbol's size in modules, without and with its quiet zone, and the "
                       "image or drawing size on standard error.")};
    QCommandLineOption listTypes {
        QStringLiteral("list-types"),
        QStringLiteral("List the symbologies, one a line: TYPE, its name in text, an example payload and "
                       "what a payload must keep to (empty where that is only its length), separated by "
                       "tabs; then exit.")};

    // The parser rejects an option it was not given, so a new member has to be added here as well
    // as declared above.
    QList<QCommandLineOption> all() const
    {
        return QList<QCommandLineOption> {type, foreground, background} + print.options() + symbol.options()
            + QList<QCommandLineOption> {output, binary, batch, info, listTypes};
    }
};

// Everything a run needs to know, read from the command line and checked.
struct EncodeRequest
{
    // The library's spelling of the type, not the one typed, for use in messages.
    QString typeName;
    // A placeholder until readSymbology has run; a request without --type is refused, so this
    // default is not what gets encoded.
    Tarvik::BarcodeType type = Tarvik::QRCode;
    std::optional<QColor> foreground;
    std::optional<QColor> background;
    PrintOptions print;
    Tarvik::SymbolOptions symbol;
    OutputTarget output;
    bool binary = false;
    bool info = false;
    // Also the mode switch: readOutput, readPayloadSource and runEncode all test whether it is
    // set. The value '-' means standard input.
    std::optional<QString> batchFile;
    QStringList data;
};

// A type of its own, so that readRequest's variant tells a message apart from a finished request.
// runEncode prints it and exits with ExitUsage.
struct UsageError
{
    QString message;
};

// Returns the colour, or nothing with the message in `error`. The readers below that fill an
// EncodeRequest work the other way round: they return the message, and nothing means success.
std::optional<QColor> readColour(const QCommandLineParser &parser, const QCommandLineOption &option,
                                 QString *error)
{
    const std::optional<QColor> color = parseColour(parser.value(option));
    if (!color)
        *error = QStringLiteral("bad colour '%1' (expected #rrggbb, #aarrggbb or a colour name)")
                     .arg(parser.value(option));
    return color;
}

std::optional<QString> readSymbology(const QCommandLineParser &parser, const EncodeOptions &options,
                                     EncodeRequest &request)
{
    if (!parser.isSet(options.type))
        return QStringLiteral("missing --type (one of: %1)").arg(typeList());
    const std::optional<Tarvik::BarcodeType> type = Tarvik::Barcode::typeFromName(parser.value(options.type));
    if (!type)
        return QStringLiteral("unknown type '%1' (one of: %2)").arg(parser.value(options.type), typeList());
    request.type = *type;
    request.typeName = Tarvik::Barcode::typeName(*type);
    return std::nullopt;
}

// Which symbol options are read depends on request.type, so this must run after readSymbology.
std::optional<QString> readSymbolOptions(const QCommandLineParser &parser, const EncodeOptions &options,
                                         EncodeRequest &request)
{
    QString error;
    const std::optional<Tarvik::SymbolOptions> symbol = options.symbol.read(parser, request.type, &error);
    if (!symbol)
        return error;
    request.symbol = *symbol;
    return std::nullopt;
}

// Each condition assigns and tests at once: the parsed colour lands in the request, and an empty
// result ends the reading with its message. A colour that was not given stays unset, which
// makeBarcode takes as leaving the barcode's own colour alone.
std::optional<QString> readColours(const QCommandLineParser &parser, const EncodeOptions &options,
                                   EncodeRequest &request)
{
    QString error;
    if (parser.isSet(options.foreground)
        && !(request.foreground = readColour(parser, options.foreground, &error)))
        return error;
    if (parser.isSet(options.background)
        && !(request.background = readColour(parser, options.background, &error)))
        return error;
    return std::nullopt;
}

// Relies on request.batchFile being set already, because a batch and a single symbol have
// different rules for the target: a batch needs a file pattern with a line number, while a single
// symbol may go to standard output.
std::optional<QString> readOutput(const QCommandLineParser &parser, const EncodeOptions &options,
                                  EncodeRequest &request)
{
    QString error;
    const std::optional<OutputTarget> target = outputTarget(parser.value(options.output), &error);
    if (!target)
        return error;
    request.output = *target;
    if (request.batchFile) {
        if (request.output.standardOutput)
            return QStringLiteral(
                "--batch writes one file per line: give --output a pattern such as 'label-%n.png'");
        if (!hasLineNumberField(request.output.path))
            return QStringLiteral(
                       "the --output pattern '%1' needs %n for the line number, or every line would "
                       "write the same file")
                .arg(request.output.path);
    } else if (request.output.standardOutput && isatty(STDOUT_FILENO)) {
        // Image bytes would only garble a terminal; a pipe or a redirected file passes this test.
        return QStringLiteral("refusing to write an image to a terminal; use --output FILE or redirect");
    }
    return std::nullopt;
}

// A payload comes from one place: the batch file, raw standard input, the DATA argument, or
// standard input as text. Combinations that name two of them are refused here, so encodeOne can
// choose by simple tests. --binary together with --batch is allowed, since there it changes the
// record separator and skips the text decoding.
std::optional<QString> readPayloadSource(const QCommandLineParser &parser, const EncodeOptions &options,
                                         EncodeRequest &request)
{
    request.data = parser.positionalArguments();
    request.binary = parser.isSet(options.binary);
    if (request.data.size() > 1)
        return QStringLiteral("expected at most one DATA argument; quote text that contains spaces");
    if (request.batchFile && !request.data.isEmpty())
        return QStringLiteral("--batch reads the payloads from its file; do not pass DATA");
    if (request.binary && !request.batchFile && !request.data.isEmpty())
        return QStringLiteral("--binary reads the payload from standard input; do not pass DATA");
    return std::nullopt;
}

// Needs the type and its name as well as the print options, so it runs after the steps in
// readRequest.
std::optional<QString> checkPrintOptions(const EncodeRequest &request)
{
    if (request.print.text && Tarvik::Barcode::typeDimensions(request.type) != Tarvik::Barcode::OneDimension)
        return QStringLiteral("--text is for the linear symbologies (%1), not %2")
            .arg(linearTypeNames(), request.typeName);
    if (request.print.height
        && Tarvik::Barcode::typeDimensions(request.type) != Tarvik::Barcode::OneDimension)
        return QStringLiteral("--height is for the linear symbologies (%1); %2 is as high as its modules")
            .arg(linearTypeNames(), request.typeName);
    return std::nullopt;
}

// Fills the request in dependency order and stops at the first problem, so one message is reported
// per run. No payload is read and no symbol is drawn here.
std::variant<EncodeRequest, UsageError> readRequest(const QCommandLineParser &parser,
                                                    const EncodeOptions &options)
{
    EncodeRequest request;
    request.info = parser.isSet(options.info);
    // Set before the steps below, two of which test it.
    if (parser.isSet(options.batch))
        request.batchFile = parser.value(options.batch);
    QString error;
    const std::optional<PrintOptions> print = options.print.read(parser, &error);
    if (!print)
        return UsageError {error};
    request.print = *print;
    // The order matters: readSymbology supplies the type that readSymbolOptions reads. The steps
    // must also share one signature, or the type of the braced list could not be deduced.
    for (const auto step : {readSymbology, readSymbolOptions, readColours, readOutput, readPayloadSource}) {
        if (const std::optional<QString> message = step(parser, options, request))
            return UsageError {*message};
    }
    if (const std::optional<QString> message = checkPrintOptions(request))
        return UsageError {*message};
    return request;
}

// Applies everything except the payload, which the caller sets. Colours and quiet zone are touched
// only when given, so the barcode's defaults hold otherwise. encodeBatch calls this once and
// reuses the result for all its records.
Tarvik::Barcode makeBarcode(const EncodeRequest &request)
{
    Tarvik::Barcode barcode = *Tarvik::Barcode::create(request.type);
    if (request.foreground)
        barcode.setForegroundColor(*request.foreground);
    if (request.background)
        barcode.setBackgroundColor(*request.background);
    if (request.print.quietZone)
        barcode.setQuietZone(*request.print.quietZone);
    barcode.setTextVisible(request.print.text);
    barcode.setOptions(request.symbol);
    return barcode;
}

// What became of one payload: the exit status and what to say about it.
struct Outcome
{
    int status = ExitSuccess;
    QString error;
    QString warning; // said once per run
    QString info;
};

// A failed outcome carries the error alone; any warning or info gathered before it is dropped.
Outcome failure(int status, const QString &message)
{
    return Outcome {status, message, {}, {}};
}

// Why the barcode gives no symbol at `minimum` (its size at one pixel per module) that
// an image could hold; nothing when it does.
std::optional<Outcome> checkSymbol(const Tarvik::Barcode &barcode, const EncodeRequest &request,
                                   const QSizeF &minimum)
{
    // QSizeF::isEmpty is true when either side is zero or less, which here means that the barcode
    // has no symbol to show.
    if (minimum.isEmpty()) {
        // No character is ever left out, so one the symbology cannot hold refuses it all.
        const QString rule = Tarvik::Barcode::contentRule(request.type);
        const QString reason = barcode.errorString();
        // With options, the reason is about them rather than the characters; some
        // reasons say what the symbology holds themselves.
        const QString holds = rule.isEmpty() || !request.symbol.isDefault() || reason.contains(rule)
            ? QString()
            : QStringLiteral(" (it holds %1)").arg(rule);
        // The three strings go into one arg() call, which replaces them together; with chained
        // calls, a %1 quoted in the reason would be taken for a placeholder.
        return failure(ExitFailure,
                       QStringLiteral("this payload cannot be encoded as %1%2: %3")
                           .arg(request.typeName, holds, reason));
    }
    // At one pixel per module nothing smaller can be drawn, so no --size could help. That is why
    // this counts as a failure of the payload and not as a usage error.
    if (!fitsImageLimits(minimum)) {
        return failure(ExitFailure,
                       QStringLiteral("the symbol needs %1 pixels, more than the largest image written (%2)")
                           .arg(sizeText(minimum), imageLimitsText()));
    }
    return std::nullopt;
}

// Why the size the layout chose cannot be written; nothing when it can.
std::optional<Outcome> checkLayout(const SymbolLayout &layout, const EncodeRequest &request)
{
    if (fitsImageLimits(layout.pixels))
        return std::nullopt;
    // A size that follows from --size, a scale or a module width is the user's to correct and
    // gives ExitUsage. Otherwise the payload led to it, so the status is ExitFailure and the
    // message points to --size.
    const bool asked = request.print.size || request.print.scale || request.print.moduleWidth;
    return failure(asked ? ExitUsage : ExitFailure,
                   QStringLiteral("the %1 size %2 is larger than the largest image written (%3)%4")
                       .arg(asked ? QStringLiteral("requested") : QStringLiteral("preferred"),
                            sizeText(layout.pixels), imageLimitsText(),
                            asked ? QString() : QStringLiteral("; choose a smaller one with --size")));
}

// The symbol's modules, alone and with the quiet zone: "symbol 21x21 modules, 29x29 with
// its quiet zone".
QString symbolInfo(const Tarvik::Barcode &barcode)
{
    // minimumSize is measured at one pixel per module, so its pixel counts can be printed as
    // module counts.
    return QStringLiteral("symbol %1 modules, %2 with its quiet zone")
        .arg(sizeText(barcode.moduleCount()), sizeText(barcode.minimumSize()));
}

// SVG, EPS or PDF output.
Outcome writeDrawingFile(Tarvik::Barcode &barcode, const EncodeRequest &request, const QString &path,
                         const SymbolLayout &layout, OutputFiles &files)
{
    Outcome outcome;
    outcome.warning = layout.warning;
    if (const std::optional<QString> error = writeDrawing(barcode, request.output, path, layout, files))
        return failure(ExitUsage, *error);
    if (request.info) {
        // Layout sizes are in pixels, so dividing by the dots per inch gives inches, and 25.4
        // turns those into millimetres: 600 pixels at 300 dots per inch are 2 inches, printed as
        // 50.80 mm. Without a resolution in the layout the default one is used.
        const QSizeF millimetres = layout.pixels / layout.dotsPerInch.value_or(defaultDotsPerInch) * 25.4;
        outcome.info = QStringLiteral("%1, drawing %2x%3 mm")
                           .arg(symbolInfo(barcode), QString::number(millimetres.width(), 'f', 2),
                                QString::number(millimetres.height(), 'f', 2));
    }
    return outcome;
}

// Raster output: the symbol enlarged by whole pixels per module.
Outcome writeImageFile(Tarvik::Barcode &barcode, const EncodeRequest &request, const QString &path,
                       const SymbolLayout &layout, const QSizeF &minimum, OutputFiles &files)
{
    Outcome outcome;
    outcome.warning = layout.warning;
    const QSizeF requested = layout.pixels;
    const QImage image = barcode.toImage(requested);
    // Must be tested before the image is measured or written; a null image has no size to compare.
    if (image.isNull()) {
        return failure(ExitFailure,
                       QStringLiteral("size %1 is smaller than the symbol's minimum size of %2 pixels")
                           .arg(sizeText(requested), sizeText(minimum)));
    }
    // With whole pixels per module the image can differ from what --size asked for. For a 29x29
    // minimum and a 300x300 request, an image of 290x290 gives 290 / 29 = 10 pixels per module in
    // the message. This replaces the layout's warning, and sizes that did not come from --size are
    // not remarked on.
    if (request.print.size && QSizeF(image.size()) != requested) {
        outcome.warning = QStringLiteral("%1 fits %2 pixels per module: the image is %3")
                              .arg(sizeText(requested))
                              .arg(image.width() / minimum.width())
                              .arg(sizeText(image.size()));
    }
    if (const std::optional<QString> error
        = writeImage(image, request.output, path, layout.dotsPerInch, files))
        return failure(ExitUsage, *error);
    if (request.info) {
        outcome.info = QStringLiteral("%1, image %2x%3 pixels")
                           .arg(symbolInfo(barcode))
                           .arg(image.width())
                           .arg(image.height());
    }
    return outcome;
}

// Draws the barcode, whose payload is set, into its file.
Outcome writeSymbol(Tarvik::Barcode &barcode, const EncodeRequest &request, const QString &path,
                    OutputFiles &files)
{
    // The payload may have been set as text or as bytes, so it counts as empty only when both are.
    if (barcode.data().isEmpty() && barcode.byteArrayData().isEmpty())
        return failure(ExitFailure, QStringLiteral("nothing to encode: the payload is empty"));
    const QSizeF minimum = barcode.minimumSize();
    if (std::optional<Outcome> refusal = checkSymbol(barcode, request, minimum))
        return *refusal;
    // The order keeps large work out: the symbol must exist and fit at its minimum size before a
    // layout is chosen, and the layout must fit before toImage allocates any pixels.
    const SymbolLayout layout = layoutSymbol(request.print, request.output.kind, barcode, minimum);
    if (std::optional<Outcome> refusal = checkLayout(layout, request))
        return *refusal;
    if (request.output.kind != OutputKind::Raster)
        return writeDrawingFile(barcode, request, path, layout, files);
    return writeImageFile(barcode, request, path, layout, minimum, files);
}

// All three go to standard error, because standard output may be carrying the image itself. The
// info line has no command prefix. encodeBatch does not use this; it prints through its progress
// object, with a record number in front.
void report(const Outcome &outcome, const QString &command)
{
    if (!outcome.warning.isEmpty())
        printError(command, outcome.warning);
    if (!outcome.error.isEmpty())
        printError(command, outcome.error);
    if (!outcome.info.isEmpty())
        QTextStream(stderr) << outcome.info << Qt::endl;
}

// Encodes a single payload from raw standard input, the DATA argument or standard input as text,
// in that order of choice. The two input readers print their own errors, hence the bare return
// when they give nothing.
int encodeOne(const EncodeRequest &request, const QString &command)
{
    Tarvik::Barcode barcode = makeBarcode(request);
    if (request.binary) {
        const std::optional<QByteArray> bytes
            = readInputBytes(command, QStringLiteral("payload"), maximumInputBytes);
        if (!bytes)
            return ExitUsage;
        barcode.setData(*bytes);
    } else if (!request.data.isEmpty()) {
        // The list is tested, not the string: an empty DATA argument ("") lands here and fails in
        // writeSymbol as an empty payload, and the command does not wait on standard input.
        barcode.setData(request.data.first());
    } else {
        const std::optional<QString> text
            = readInputText(command, QStringLiteral("payload"), maximumInputBytes,
                            QStringLiteral("; use --binary for raw bytes"));
        if (!text)
            return ExitUsage;
        barcode.setData(*text);
    }
    OutputFiles files;
    Outcome outcome = writeSymbol(barcode, request, request.output.path, files);
    if (outcome.status == ExitSuccess) {
        // A write can still fail at this point, so success is final only after sync(). Its error
        // replaces the whole outcome, and no info is printed for a file that may not be complete.
        if (const std::optional<QString> error = files.sync())
            outcome = failure(ExitUsage, *error);
    }
    report(outcome, command);
    return outcome.status;
}

// A device other than a terminal, such as /dev/zero, never ends: with --binary each of
// its NUL bytes is an empty record skipped, without it one endless line.
QString endlessSource(int descriptor)
{
    // An empty result means the source may be read, and that includes a failed fstat. The test
    // looks at the kind of file and not at its content, so regular files and pipes pass, as does a
    // terminal, where the user can end the input.
    struct stat status = {};
    if (::fstat(descriptor, &status) != 0 || !(S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode))
        || isatty(descriptor))
        return QString();
    return QStringLiteral("a device, whose records may never end; give a file or a pipe");
}

// Every line gets its own file and its own messages; a bad line is reported with
// its number and the run goes on. The exit status is the worst of all lines.
int encodeBatch(const EncodeRequest &request, const QString &command)
{
    QFile file;
    const bool fromStandardInput = *request.batchFile == u"-";
    // Standard input is opened through the existing stdin handle; any other name is set first and
    // then opened, with the comma expression yielding the result of open.
    const bool opened = fromStandardInput
        ? file.open(stdin, QIODevice::ReadOnly)
        : (file.setFileName(*request.batchFile), file.open(QIODevice::ReadOnly));
    // The handle is valid only after a successful open, so the device test waits for that. Either
    // kind of problem ends the run before a single record is read.
    const QString problem = opened ? endlessSource(file.handle()) : file.errorString();
    if (!problem.isEmpty()) {
        printError(command, QStringLiteral("cannot read %1: %2").arg(*request.batchFile, problem));
        return ExitUsage;
    }
    BatchReader reader(&file,
                       request.binary ? BatchReader::Separator::Nul : BatchReader::Separator::LineBreak,
                       maximumInputBytes);
    // -1 stands for an unknown total: standard input and sequential files such as pipes have no
    // size to measure progress against.
    BatchProgress progress(command, fromStandardInput || file.isSequential() ? -1 : file.size());
    // Shared by all records; only the payload changes between them, so each branch below must
    // either set a new one or keep writeSymbol from running, or the previous record would be drawn
    // again.
    Tarvik::Barcode barcode = makeBarcode(request);
    OutputFiles files;
    int status = ExitSuccess;
    bool warned = false;
    const QString unit = request.binary ? QStringLiteral("record") : QStringLiteral("line");
    while (const std::optional<BatchReader::Record> record = reader.next()) {
        const QString prefix = QStringLiteral("%1 %2: ").arg(unit).arg(record->number);
        Outcome outcome;
        // Tested before the bytes are looked at, so an oversized record is reported as such and
        // not taken for an empty one or decoded.
        if (record->tooLong) {
            outcome = failure(
                ExitFailure, QStringLiteral("payload too large (more than %1 bytes)").arg(maximumInputBytes));
        } else if (record->bytes.isEmpty()) {
            // An empty record gets no file and no error, and leaves the exit status as it was; the
            // continue also skips lineDone.
            progress.emptyLine();
            continue;
        } else if (request.binary) {
            barcode.setData(record->bytes);
        } else {
            // Stateless: a line ending inside a sequence is not valid either.
            QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            // The decoder call returns a lazy result, and converting it to QString does the
            // decoding. With auto here, hasError would be asked before any byte had been read.
            const QString text = decoder(record->bytes);
            if (decoder.hasError())
                outcome = failure(ExitFailure, QStringLiteral("not valid UTF-8; use --binary for raw bytes"));
            else
                barcode.setData(text);
        }
        if (outcome.status == ExitSuccess)
            outcome
                = writeSymbol(barcode, request, batchOutputPath(request.output.path, record->number), files);
        // The options are the same for all records, so a warning is likely to repeat; the first
        // one stands for the rest. Errors and info lines are printed for each record.
        if (!outcome.warning.isEmpty() && !warned) {
            progress.print(prefix + outcome.warning);
            warned = true;
        }
        if (!outcome.error.isEmpty())
            progress.print(prefix + outcome.error);
        if (!outcome.info.isEmpty())
            progress.print(prefix + outcome.info);
        // Works because the statuses rise with severity: results of 0, 1 and 0 give 1, and a
        // single file that cannot be written raises the run to 2.
        status = qMax(status, outcome.status);
        progress.lineDone(record->number, reader.bytesRead(), outcome.status == ExitSuccess);
    }
    // next() ends the loop by returning nothing, so a read error has to be asked for separately,
    // or a batch cut short would look complete.
    if (reader.hasError()) {
        progress.print(QStringLiteral("cannot read %1: %2").arg(*request.batchFile, file.errorString()));
        status = ExitUsage;
    }
    // Done once, after the last record, for all files of the run. ExitUsage is the highest status,
    // so setting it directly cannot hide a worse one.
    if (const std::optional<QString> error = files.sync()) {
        progress.print(*error);
        status = ExitUsage;
    }
    progress.printSummary();
    return status;
}

} // namespace

int runEncode(const QStringList &arguments)
{
    const QString command = arguments.value(0);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Render DATA as a barcode image. Without DATA the payload is read from standard input "
                       "as UTF-8 text (one trailing line break removed), or as raw bytes with --binary."));
    const EncodeOptions options;
    parser.addOptions(options.all());
    parser.addPositionalArgument(QStringLiteral("DATA"), QStringLiteral("The text to encode."),
                                 QStringLiteral("[DATA]"));
    if (const std::optional<int> status = parseArguments(parser, arguments))
        return *status;
    // Handled before readRequest, which would refuse the command line for its missing --type.
    if (parser.isSet(options.listTypes))
        return listTypes(command);

    const std::variant<EncodeRequest, UsageError> request = readRequest(parser, options);
    if (const auto *error = std::get_if<UsageError>(&request)) {
        printError(command, error->message);
        return ExitUsage;
    }
    // A reference into `request`, which lives until the chosen function has returned.
    const EncodeRequest &valid = std::get<EncodeRequest>(request);
    return valid.batchFile ? encodeBatch(valid, command) : encodeOne(valid, command);
}
