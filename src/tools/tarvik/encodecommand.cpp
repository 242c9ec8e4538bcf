#include "commands.h"
#include "commandsupport.h"
#include "optionparsers.h"

#include <Tarvik/Barcode>

#include <QBuffer>
#include <QColor>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>
#include <QTextStream>

#include <array>
#include <unistd.h>

namespace {

struct TypeName
{
    const char *name;
    Tarvik::BarcodeType type;
};

constexpr std::array typeNames{
    TypeName{"qrcode", Tarvik::QRCode},   TypeName{"datamatrix", Tarvik::DataMatrix},
    TypeName{"aztec", Tarvik::Aztec},     TypeName{"code39", Tarvik::Code39},
    TypeName{"code93", Tarvik::Code93},   TypeName{"code128", Tarvik::Code128},
    TypeName{"pdf417", Tarvik::PDF417},   TypeName{"ean13", Tarvik::EAN13},
};

// The largest image written: far beyond any printed or displayed symbol, within what
// the image formats hold (JPEG ends at 65535 pixels a side), and small enough that
// a long payload or a large --size cannot make the command allocate gigabytes.
constexpr qreal maximumImageSide = 65535;
constexpr qreal maximumImagePixels = 100'000'000;

bool fitsImageLimits(const QSizeF &size)
{
    return size.width() <= maximumImageSide && size.height() <= maximumImageSide
        && size.width() * size.height() <= maximumImagePixels;
}

QString imageLimitsText()
{
    return QStringLiteral("%1 pixels a side and %2 megapixels").arg(maximumImageSide).arg(maximumImagePixels / 1e6);
}

std::optional<Tarvik::BarcodeType> typeFromName(const QString &name)
{
    for (const TypeName &entry : typeNames) {
        if (name.compare(QLatin1String(entry.name), Qt::CaseInsensitive) == 0)
            return entry.type;
    }
    return std::nullopt;
}

QString typeList()
{
    QStringList names;
    for (const TypeName &entry : typeNames)
        names << QString::fromLatin1(entry.name);
    return names.join(u", ");
}

QString sizeText(const QSizeF &size)
{
    // Whole pixel counts in full, however large.
    return QStringLiteral("%1x%2").arg(QString::number(size.width(), 'g', 15),
                                       QString::number(size.height(), 'g', 15));
}

} // namespace

int runEncode(const QStringList &arguments)
{
    const QString command = arguments.value(0);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Render DATA as a barcode image. Without DATA the payload is read from standard input "
                       "as UTF-8 text (one trailing line break removed), or as raw bytes with --binary."));
    const QCommandLineOption typeOption(QStringLiteral("type"), QStringLiteral("Symbology: %1.").arg(typeList()),
                                        QStringLiteral("TYPE"));
    const QCommandLineOption sizeOption(
        QStringLiteral("size"),
        QStringLiteral("Fit the image into WxH pixels (default: the preferred size at device pixel ratio 1)."),
        QStringLiteral("WxH"));
    const QCommandLineOption foregroundOption(QStringLiteral("foreground"),
                                              QStringLiteral("Colour of bars and dark modules (default black)."),
                                              QStringLiteral("COLOR"));
    const QCommandLineOption backgroundOption(
        QStringLiteral("background"), QStringLiteral("Colour of spaces and light modules (default white)."),
        QStringLiteral("COLOR"));
    const QCommandLineOption outputOption(
        QStringLiteral("output"),
        QStringLiteral("Image file to write; its suffix chooses the format. '-' or none writes PNG to standard output."),
        QStringLiteral("FILE"));
    const QCommandLineOption binaryOption(QStringLiteral("binary"),
                                          QStringLiteral("Read the payload as raw bytes from standard input."));
    const QCommandLineOption infoOption(
        QStringLiteral("info"), QStringLiteral("Print the symbol's size in modules and the image size on standard error."));
    parser.addOptions({typeOption, sizeOption, foregroundOption, backgroundOption, outputOption, binaryOption,
                       infoOption});
    parser.addPositionalArgument(QStringLiteral("DATA"), QStringLiteral("The text to encode."), QStringLiteral("[DATA]"));
    if (const std::optional<int> status = parseArguments(parser, arguments))
        return *status;

    if (!parser.isSet(typeOption)) {
        printError(command, QStringLiteral("missing --type (one of: %1)").arg(typeList()));
        return ExitUsage;
    }
    const std::optional<Tarvik::BarcodeType> type = typeFromName(parser.value(typeOption));
    if (!type) {
        printError(command, QStringLiteral("unknown type '%1' (one of: %2)").arg(parser.value(typeOption), typeList()));
        return ExitUsage;
    }
    std::optional<Tarvik::Barcode> barcode = Tarvik::Barcode::create(*type);
    if (!barcode) {
        printError(command, QStringLiteral("type '%1' is not available yet").arg(parser.value(typeOption)));
        return ExitUsage;
    }

    std::optional<QSizeF> size;
    if (parser.isSet(sizeOption)) {
        size = parseSize(parser.value(sizeOption));
        if (!size) {
            printError(command, QStringLiteral("bad size '%1' (expected WxH, for example 300x300)")
                                    .arg(parser.value(sizeOption)));
            return ExitUsage;
        }
    }
    for (const QCommandLineOption *option : {&foregroundOption, &backgroundOption}) {
        if (!parser.isSet(*option))
            continue;
        const std::optional<QColor> color = parseColour(parser.value(*option));
        if (!color) {
            printError(command, QStringLiteral("bad colour '%1' (expected #rrggbb, #aarrggbb or a colour name)")
                                    .arg(parser.value(*option)));
            return ExitUsage;
        }
        if (option == &foregroundOption)
            barcode->setForegroundColor(*color);
        else
            barcode->setBackgroundColor(*color);
    }

    const QString output = parser.value(outputOption);
    const bool toStandardOutput = output.isEmpty() || output == u"-";
    QByteArray imageFormat = "png";
    if (!toStandardOutput) {
        imageFormat = QFileInfo(output).suffix().toLower().toLatin1();
        if (!QImageWriter::supportedImageFormats().contains(imageFormat)) {
            printError(command, QStringLiteral("cannot write images of type '%1' (%2)")
                                    .arg(QString::fromLatin1(imageFormat), output));
            return ExitUsage;
        }
    } else if (isatty(STDOUT_FILENO)) {
        printError(command, QStringLiteral("refusing to write an image to a terminal; use --output FILE or redirect"));
        return ExitUsage;
    }

    const QStringList positional = parser.positionalArguments();
    if (positional.size() > 1) {
        printError(command, QStringLiteral("expected at most one DATA argument; quote text that contains spaces"));
        return ExitUsage;
    }
    if (parser.isSet(binaryOption)) {
        if (!positional.isEmpty()) {
            printError(command, QStringLiteral("--binary reads the payload from standard input; do not pass DATA"));
            return ExitUsage;
        }
        const std::optional<QByteArray> bytes = readInputBytes(command, QStringLiteral("payload"), maximumInputBytes);
        if (!bytes)
            return ExitUsage;
        barcode->setData(*bytes);
    } else if (!positional.isEmpty()) {
        barcode->setData(positional.first());
    } else {
        const std::optional<QString> text = readInputText(command, QStringLiteral("payload"), maximumInputBytes,
                                                          QStringLiteral("; use --binary for raw bytes"));
        if (!text)
            return ExitUsage;
        barcode->setData(*text);
    }
    if (barcode->data().isEmpty() && barcode->byteArrayData().isEmpty()) {
        printError(command, QStringLiteral("nothing to encode: the payload is empty"));
        return ExitFailure;
    }

    const QSizeF minimum = barcode->minimumSize();
    if (minimum.isEmpty()) {
        printError(command, QStringLiteral("this payload cannot be encoded as %1").arg(parser.value(typeOption).toLower()));
        return ExitFailure;
    }
    if (!fitsImageLimits(minimum)) {
        printError(command, QStringLiteral("the symbol needs %1 pixels, more than the largest image written (%2)")
                                .arg(sizeText(minimum), imageLimitsText()));
        return ExitFailure;
    }
    const QSizeF requested = size.value_or(barcode->preferredSize(1.0));
    if (!fitsImageLimits(requested)) {
        printError(command, QStringLiteral("the %1 size %2 is larger than the largest image written (%3)%4")
                                .arg(size ? QStringLiteral("requested") : QStringLiteral("preferred"),
                                     sizeText(requested), imageLimitsText(),
                                     size ? QString() : QStringLiteral("; choose a smaller one with --size")));
        return size ? ExitUsage : ExitFailure;
    }
    const QImage image = barcode->toImage(requested);
    if (image.isNull()) {
        printError(command, QStringLiteral("size %1 is smaller than the symbol's minimum size of %2 pixels")
                                .arg(sizeText(requested), sizeText(minimum)));
        return ExitFailure;
    }

    if (toStandardOutput) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "png") || !writeStandardOutput(png)) {
            printError(command, QStringLiteral("cannot write to standard output"));
            return ExitUsage;
        }
    } else {
        // QSaveFile leaves no partial file behind when writing fails.
        QSaveFile file(output);
        QImageWriter writer(&file, imageFormat);
        if (!file.open(QIODevice::WriteOnly) || !writer.write(image) || !file.commit()) {
            const QString reason = file.error() != QFileDevice::NoError ? file.errorString() : writer.errorString();
            printError(command, QStringLiteral("cannot write %1: %2").arg(output, reason));
            return ExitUsage;
        }
    }
    if (parser.isSet(infoOption)) {
        QTextStream(stderr) << "symbol " << sizeText(minimum) << " modules, image " << image.width() << 'x'
                            << image.height() << " pixels" << Qt::endl;
    }
    return ExitSuccess;
}
