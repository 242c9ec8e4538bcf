/*
 * Turns the symbol-shaping options of the command line into one SymbolOptions value, driven by a
 * single table of descriptors. options() declares the table's entries to the parser, and read()
 * goes through the same table again once the parser has the arguments. It checks first that the
 * symbology takes each option given, then that no two of them exclude each other, and only then
 * has each descriptor's function read its value. The first problem found ends the reading with a
 * message, so a caller gets either a complete set of options or none.
 */
#include "symbolarguments.h"

#include <QRegularExpression>

namespace {

using Tarvik::Barcode;
using Tarvik::BarcodeType;
using Tarvik::SymbolOptions;

// What an option's value is read against.
struct Context
{
    // Held by reference, so a Context must not outlive the parser. applyLayers() uses it to see
    // another option than its own.
    const QCommandLineParser &parser;
    BarcodeType type;
};

// Declared ahead because Apply names the descriptor type, while the descriptor itself holds an
// Apply.
struct OptionDescriptor;
// Sets the option's value in `options`; the message for a bad value, else an empty string.
using Apply = QString (*)(const OptionDescriptor &descriptor, const QString &value, const Context &context,
                          SymbolOptions &options);

struct OptionDescriptor
{
    // Without the leading dashes: the parser is given and asked for the name in this form, and
    // messages add the dashes.
    const char *name;
    const char *help;
    const char *valueName; // null for a switch
    SymbolOptions::Option option; // the library's option it sets
    SymbolOptions::SymbolForm form; // the form a form switch chooses; AnyForm otherwise
    int exclusiveGroup; // options of one group other than 0 exclude each other
    // Called only for an option that was given and that the symbology takes, so it need not check
    // either.
    Apply apply;
};

// Both bounds are included, and text that is no number or overflows an int gives nothing, as a
// value out of range does. With 1 to 30, "30" gives 30, while "31" and "3x" give nothing.
std::optional<int> wholeNumber(const QString &text, int minimum, int maximum)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < minimum || value > maximum)
        return std::nullopt;
    return value;
}

// Each symbology's scale of error correction: percent for Aztec, PDF417's numbered
// levels, and the letters of QR Code elsewhere.
QString applyLevel(const OptionDescriptor &, const QString &value, const Context &context,
                   SymbolOptions &options)
{
    // The letters below are matched by length, so surrounding spaces have to go first.
    const QString text = value.trimmed();
    const QString name = Barcode::typeName(context.type);
    std::optional<int> level;
    switch (context.type) {
    case Tarvik::Aztec:
        // The percent sign is optional: "23%" and "23" both give 23. The message for a bad value
        // quotes the text with its sign.
        level = wholeNumber(text.endsWith(u'%') ? text.chopped(1) : text, 5, 95);
        if (!level)
            return QStringLiteral("bad --ecc '%1' for %2 (expected a percentage, 5 to 95)").arg(text, name);
        break;
    case Tarvik::PDF417:
        level = wholeNumber(text, 0, 8);
        if (!level)
            return QStringLiteral("bad --ecc '%1' for %2 (expected 0 to 8)").arg(text, name);
        break;
    default: {
        // Micro QR Code has no level H.
        const bool micro = context.type == Tarvik::MicroQRCode;
        const QString letters = micro ? QStringLiteral("LMQ") : QStringLiteral("LMQH");
        // The length is checked first because indexOf() also finds longer runs and the empty
        // string: "LM" would otherwise pass as L. Lower case is accepted, so "q" gives 2.
        const qsizetype index = text.size() == 1 ? letters.indexOf(text.toUpper()) : -1;
        if (index < 0)
            return QStringLiteral("bad --ecc '%1' for %2 (expected %3)")
                .arg(text, name, micro ? QStringLiteral("L, M or Q") : QStringLiteral("L, M, Q or H"));
        // The level is the letter's position, L 0, M 1, Q 2 and H 3. The Micro QR Code letters are
        // the start of the longer list, so a letter has the same number in both.
        level = int(index);
        break;
    }
    }
    // Every branch above has either returned a message or put a value in `level`.
    options.setErrorCorrectionLevel(*level);
    return {};
}

// The upper limit depends on the symbology: "5" is accepted for QR Code but refused for Micro QR
// Code with "expected 1 to 4". Whether the payload fits the version is not checked here.
QString applyVersion(const OptionDescriptor &, const QString &value, const Context &context,
                     SymbolOptions &options)
{
    const int maximum = context.type == Tarvik::MicroQRCode ? 4 : 40;
    const std::optional<int> version = wholeNumber(value, 1, maximum);
    if (!version)
        return QStringLiteral("bad --vers '%1' (expected 1 to %2)").arg(value).arg(maximum);
    options.setVersion(*version);
    return {};
}

// --compact lowers the limit from 32 to 4 layers. It is looked up in the parser, not in `options`,
// because "layers" comes before "compact" in the table and the form is not yet set when this runs.
QString applyLayers(const OptionDescriptor &, const QString &value, const Context &context,
                    SymbolOptions &options)
{
    const int maximum = context.parser.isSet(QStringLiteral("compact")) ? 4 : 32;
    const std::optional<int> layers = wholeNumber(value, 1, maximum);
    if (!layers)
        return QStringLiteral("bad --layers '%1' (expected 1 to %2)").arg(value).arg(maximum);
    options.setLayers(*layers);
    return {};
}

// Shared by the form switches, which have no value: the descriptor says which form to set.
QString applyForm(const OptionDescriptor &descriptor, const QString &, const Context &,
                  SymbolOptions &options)
{
    options.setForm(descriptor.form);
    return {};
}

QString applyMatrixSize(const OptionDescriptor &, const QString &value, const Context &,
                        SymbolOptions &options)
{
    // Rows and columns of at least one: a zero would leave the size to the encoder.
    static const QRegularExpression pattern(QStringLiteral(R"(^([1-9]\d{0,2})[xX]([1-9]\d{0,2})$)"));
    // The pattern allows at most three digits a side, so the conversions below cannot overflow. It
    // checks the notation alone, not whether a symbol of that size exists.
    const QRegularExpressionMatch match = pattern.match(value);
    if (!match.hasMatch())
        return QStringLiteral("bad --symbol-size '%1' (expected ROWSxCOLUMNS, for example 16x48)").arg(value);
    // The argument gives rows first but QSize takes the width first, so the captures are swapped:
    // "16x48" becomes QSize(48, 16).
    options.setMatrixSize(QSize(match.captured(2).toInt(), match.captured(1).toInt()));
    return {};
}

QString applyColumns(const OptionDescriptor &, const QString &value, const Context &, SymbolOptions &options)
{
    const std::optional<int> columns = wholeNumber(value, 1, 30);
    if (!columns)
        return QStringLiteral("bad --cols '%1' (expected 1 to 30)").arg(value);
    options.setColumns(*columns);
    return {};
}

QString applyGs1(const OptionDescriptor &, const QString &, const Context &, SymbolOptions &options)
{
    options.setGs1(true);
    return {};
}

QString applyFullAscii(const OptionDescriptor &, const QString &, const Context &, SymbolOptions &options)
{
    options.setFullAscii(true);
    return {};
}

// NoGroup has to stay 0, the value that marks an option as free of any group. conflict() names the
// other groups itself, so a new one must be added there too.
enum ExclusiveGroup { NoGroup, AztecForm, DataMatrixForm };

// The order here is the order in which options are declared, checked and applied, so it decides
// which of several errors is reported. An entry whose form is not AnyForm is tried out on a
// barcode by takes(); symbol-size keeps AnyForm though it shares a group with form switches.
constexpr OptionDescriptor descriptors[] = {
    {"ecc",
     "Minimum error correction: L, M, Q or H for qrcode; L, M or Q (M4 only) for microqr; the percentage of "
     "check words, 5 to 95, for aztec; 0 to 8 for pdf417.",
     "LEVEL", SymbolOptions::ErrorCorrectionLevel, SymbolOptions::AnyForm, NoGroup, &applyLevel},
    {"vers",
     "QR Code version, 1 (21x21 modules) to 40 (177x177); Micro QR Code version, 1 (M1, 11x11) to 4 (M4, "
     "17x17). The payload must fit it.",
     "N", SymbolOptions::Version, SymbolOptions::AnyForm, NoGroup, &applyVersion},
    {"layers", "Aztec layers: 1 to 4 give a compact symbol, 5 to 32 a full-range one.", "N",
     SymbolOptions::Layers, SymbolOptions::AnyForm, NoGroup, &applyLayers},
    {"compact", "Aztec: a compact symbol (1 to 4 layers).", nullptr, SymbolOptions::Form,
     SymbolOptions::CompactForm, AztecForm, &applyForm},
    {"full-range", "Aztec: a full-range symbol (1 to 32 layers).", nullptr, SymbolOptions::Form,
     SymbolOptions::FullRangeForm, AztecForm, &applyForm},
    {"square", "Data Matrix: the smallest square symbol (the default).", nullptr, SymbolOptions::Form,
     SymbolOptions::SquareForm, DataMatrixForm, &applyForm},
    {"rectangular", "Data Matrix: the smallest rectangular symbol (8x18 to 16x48).", nullptr,
     SymbolOptions::Form, SymbolOptions::RectangularForm, DataMatrixForm, &applyForm},
    {"symbol-size",
     "Data Matrix symbol of ROWSxCOLUMNS modules, such as 24x24 or 16x48; the payload must fit it.", "RxC",
     SymbolOptions::MatrixSize, SymbolOptions::AnyForm, DataMatrixForm, &applyMatrixSize},
    {"cols", "PDF417 data columns, 1 to 30.", "N", SymbolOptions::Columns, SymbolOptions::AnyForm, NoGroup,
     &applyColumns},
    {"gs1",
     "DATA is a GS1 element string such as (01)09506000134352(10)ABC123, checked and written as GS1-128 "
     "(code128), GS1 Data Matrix or GS1 QR Code.",
     nullptr, SymbolOptions::Gs1, SymbolOptions::AnyForm, NoGroup, &applyGs1},
    {"full-ascii",
     "Code 39: all 128 ASCII characters, those beyond its own 43 as the standard's full-ASCII pairs.",
     nullptr, SymbolOptions::FullAscii, SymbolOptions::AnyForm, NoGroup, &applyFullAscii},
};

QString nameOf(const OptionDescriptor &descriptor)
{
    return QString::fromLatin1(descriptor.name);
}

// Whether `type` takes the option: the library lists the options of each symbology,
// and a form switch also needs a symbology that has the form, which the library
// tells by refusing it.
bool takes(BarcodeType type, const OptionDescriptor &descriptor)
{
    if (!Barcode::supportedOptions(type).testFlag(descriptor.option))
        return false;
    if (descriptor.form == SymbolOptions::AnyForm)
        return true;
    // A trial barcode with the symbology's own example data, so that the answer does not depend on
    // the user's payload.
    std::optional<Barcode> barcode = Barcode::create(type);
    SymbolOptions form;
    form.setForm(descriptor.form);
    barcode->setOptions(form);
    barcode->setData(Barcode::exampleData(type));
    // Only this error means that the form is refused; any other leaves the option counted as
    // taken.
    return barcode->error() != Barcode::UnsupportedOptionError;
}

// The list must not be empty, since takeLast() needs an element. One name is returned as it is; a,
// b and c become "a, b and c".
QString joined(QStringList names)
{
    const QString last = names.takeLast();
    return names.isEmpty() ? last : names.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

// Every option names the symbologies it applies to, so that a misplaced one is bad
// usage rather than a symbol that cannot be made.
QString misplaced(const OptionDescriptor &descriptor)
{
    QStringList names;
    for (const BarcodeType type : Barcode::types()) {
        if (takes(type, descriptor))
            names.append(Barcode::typeName(type));
    }
    // Alphabetical order keeps the message independent of the order in which the library lists its
    // types.
    names.sort();
    return QStringLiteral("--%1 applies to %2 only").arg(nameOf(descriptor), joined(names));
}

// The message names the whole group, not just the options given: --square with --symbol-size gives
// "--square, --rectangular and --symbol-size exclude each other".
QString conflict(const QCommandLineParser &parser)
{
    for (const int group : {AztecForm, DataMatrixForm}) {
        QStringList groupNames;
        int set = 0;
        for (const OptionDescriptor &descriptor : descriptors) {
            if (descriptor.exclusiveGroup != group)
                continue;
            groupNames.append(QStringLiteral("--") + nameOf(descriptor));
            // Adds 0 or 1, so a switch repeated on the command line still counts once.
            set += parser.isSet(nameOf(descriptor));
        }
        if (set > 1)
            return QStringLiteral("%1 exclude each other").arg(joined(groupNames));
    }
    return {};
}

} // namespace

QList<QCommandLineOption> SymbolArguments::options() const
{
    QList<QCommandLineOption> options;
    for (const OptionDescriptor &descriptor : descriptors) {
        const QString help = QString::fromUtf8(descriptor.help);
        // A value name makes the parser require a value after the option; without one it is a
        // plain switch.
        options.append(descriptor.valueName ? QCommandLineOption(nameOf(descriptor), help,
                                                                 QString::fromLatin1(descriptor.valueName))
                                            : QCommandLineOption(nameOf(descriptor), help));
    }
    return options;
}

std::optional<Tarvik::SymbolOptions> SymbolArguments::read(const QCommandLineParser &parser,
                                                           Tarvik::BarcodeType type, QString *error) const
{
    // A separate pass before any value is read, so that an option the symbology lacks is reported
    // as such and not as a bad value. applyLevel() relies on it too, since its default case treats
    // any other symbology as one with letter levels.
    for (const OptionDescriptor &descriptor : descriptors) {
        if (parser.isSet(nameOf(descriptor)) && !takes(type, descriptor)) {
            *error = misplaced(descriptor);
            return std::nullopt;
        }
    }
    if (const QString message = conflict(parser); !message.isEmpty()) {
        *error = message;
        return std::nullopt;
    }
    SymbolOptions options;
    const Context context {parser, type};
    for (const OptionDescriptor &descriptor : descriptors) {
        if (!parser.isSet(nameOf(descriptor)))
            continue;
        // A switch has no value to ask for. When an option is repeated, the parser gives its last
        // value.
        const QString value = descriptor.valueName ? parser.value(nameOf(descriptor)) : QString();
        if (const QString message = descriptor.apply(descriptor, value, context, options);
            !message.isEmpty()) {
            *error = message;
            return std::nullopt;
        }
    }
    // Options that were not given are left as a default SymbolOptions has them.
    return options;
}
