#include "commands.h"
#include "commandsupport.h"

#include <Tarvik/ImageScanner>

#include <QFileInfo>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMetaEnum>
#include <QTextStream>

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
    const QMetaEnum keys = formatEnum();
    Tarvik::Format::BarcodeFormats formats;
    for (const QString &item : list.split(u',')) {
        const QString name = item.trimmed();
        int i = 0;
        while (i < keys.keyCount() && name.compare(QLatin1String(keys.key(i)), Qt::CaseInsensitive) != 0)
            ++i;
        if (i == keys.keyCount()) {
            *unknown = name;
            return std::nullopt;
        }
        formats |= Tarvik::Format::BarcodeFormat(keys.value(i));
    }
    return formats;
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

QString plainLine(const QString &file, const Tarvik::ScanResult &result)
{
    if (!result.hasContent())
        return file + QStringLiteral("\tnot found");
    // GS1 data in the form people read; its content holds separator bytes.
    const QString content = !result.gs1ElementString().isEmpty() ? result.gs1ElementString()
        : result.hasText()                                       ? escapedText(result.text())
                           : QStringLiteral("hex:") + QString::fromLatin1(result.binaryData().toHex());
    return file + u'\t' + formatName(result.format()) + u'\t' + content;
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

// Photographs of a hundred megapixels exist; an image claiming more is far more
// likely a decompression bomb than a picture of a barcode.
constexpr qint64 maximumPixels = 128 * 1024 * 1024;
// Enough for the largest image accepted above even at 8 bytes per pixel.
constexpr int allocationLimitMegabytes = 1024;

// The image in `file`, or a null image and the reason in `error`. The size in the
// header is checked before any pixel is decoded, so a small file cannot make the
// command allocate gigabytes.
QImage readImage(const QString &file, QString *error)
{
    if (QFileInfo(file).isDir()) {
        *error = QStringLiteral("is a directory");
        return {};
    }
    QImageReader reader(file);
    reader.setAllocationLimit(allocationLimitMegabytes);
    if (!reader.canRead()) {
        *error = reader.errorString();
        return {};
    }
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > maximumPixels) {
        *error
            = QStringLiteral("the image claims %1x%2 pixels, more than the %3 megapixels this command reads")
                  .arg(size.width())
                  .arg(size.height())
                  .arg(maximumPixels >> 20);
        return {};
    }
    const QImage image = reader.read();
    if (image.isNull()) {
        *error = size.isValid()
            ? QStringLiteral("damaged or truncated image data (%1)").arg(reader.errorString())
            : reader.errorString();
    }
    return image;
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

    QTextStream out(stdout);
    int status = ExitSuccess;
    for (const QString &file : files) {
        QString error;
        const QImage image = readImage(file, &error);
        if (image.isNull()) {
            printError(command, QStringLiteral("cannot read %1: %2").arg(file, error));
            status = ExitUsage;
            continue;
        }
        const Tarvik::ScanResult result = Tarvik::ImageScanner::scan(image, formats);
        out << (parser.isSet(jsonOption) ? jsonLine(file, result) : plainLine(file, result)) << Qt::endl;
        if (!result.hasContent() && status == ExitSuccess)
            status = ExitFailure;
    }
    return status;
}
