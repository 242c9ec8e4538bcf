#include "commands.h"
#include "commandsupport.h"
#include "optionparsers.h"
#include "pictureloader.h"

#include <Tarvik/ImageScanner>

#include <QJsonArray>
#include <QJsonDocument>
#include <QMetaEnum>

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

// The file name is escaped as the text is, since a name may hold a line break too.
QString plainLine(const QString &file, const Tarvik::ScanResult &result)
{
    const QString name = escapedText(file);
    if (!result.hasContent())
        return name + QStringLiteral("\tnot found");
    // GS1 data in the form people read; its content holds separator bytes.
    const QString content = !result.gs1ElementString().isEmpty() ? result.gs1ElementString()
        : result.hasText()                                       ? escapedText(result.text())
                           : QStringLiteral("hex:") + QString::fromLatin1(result.binaryData().toHex());
    return name + u'\t' + formatName(result.format()) + u'\t' + content;
}

// The keys in a fixed, readable order: file, found, format, text or binary, for GS1
// data gs1 and elementString, rect.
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
    if (result.isGs1()) {
        line += QStringLiteral(",\"gs1\":true");
        if (!result.gs1ElementString().isEmpty())
            line += QStringLiteral(",\"elementString\":") + jsonString(result.gs1ElementString());
    }
    const QRect rect = result.boundingRect();
    line += QStringLiteral(",\"rect\":[%1,%2,%3,%4]}")
                .arg(rect.x())
                .arg(rect.y())
                .arg(rect.width())
                .arg(rect.height());
    return line;
}

} // namespace

int runScan(const QStringList &arguments)
{
    const QString command = arguments.value(0);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Find and decode one barcode in each image FILE. Each file gives one line on standard output: "
        "the file name, the symbology and the content, separated by tabs, or 'not found'. Control "
        "characters and backslashes in text are escaped as in C; binary content is printed as hex:<hex "
        "digits>, and GS1 data in its parenthesised form, (01)09506000134352(10)ABC123.\nExit status: 0 "
        "when every file held a barcode, 1 when some did not, 2 for bad usage or a file that cannot be read "
        "as an image."));
    const QCommandLineOption formatsOption(
        QStringLiteral("formats"),
        QStringLiteral("Look only for these symbologies, separated by commas, in any letter case: %1 "
                       "(default: all).")
            .arg(formatList()),
        QStringLiteral("LIST"));
    const QCommandLineOption jsonOption(
        QStringLiteral("json"),
        QStringLiteral("Print one JSON object per file instead: file, found, and for a barcode format, text "
                       "or binary (hex), for GS1 data gs1 (true) and elementString (the parenthesised "
                       "form), and rect as [x, y, width, height] in image pixels."));
    parser.addOptions({formatsOption, jsonOption});
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("Image files to scan."),
                                 QStringLiteral("FILE..."));
    if (const std::optional<int> status = parseArguments(parser, arguments))
        return *status;

    Tarvik::Format::BarcodeFormats formats = Tarvik::Format::NoFormat;
    if (parser.isSet(formatsOption)) {
        QString unknown;
        const std::optional<Tarvik::Format::BarcodeFormats> parsed
            = parseFormats(parser.value(formatsOption), &unknown);
        if (!parsed) {
            printError(command,
                       QStringLiteral("unknown format '%1' (one of: %2)").arg(unknown, formatList()));
            return ExitUsage;
        }
        formats = *parsed;
    }
    const QStringList files = parser.positionalArguments();
    if (files.isEmpty()) {
        printError(command, QStringLiteral("no image files given"));
        return ExitUsage;
    }

    int status = ExitSuccess;
    for (const QString &file : files) {
        const Picture picture = loadPicture(file);
        const QImage &image = picture.image;
        if (image.isNull()) {
            printError(command, QStringLiteral("cannot read %1: %2").arg(escapedText(file), picture.error));
            status = ExitUsage;
            continue;
        }
        const Tarvik::ScanResult result = Tarvik::ImageScanner::scan(image, formats);
        const QString line = parser.isSet(jsonOption) ? jsonLine(file, result) : plainLine(file, result);
        if (!printOutput(command, line + u'\n'))
            return ExitUsage;
        if (!result.hasContent() && status == ExitSuccess)
            status = ExitFailure;
    }
    return status;
}
