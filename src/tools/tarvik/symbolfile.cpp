/*
 * Works out where an encoded symbol goes and in which format, then produces its bytes.
 * outputTarget() settles the kind and image format from the path; for a batch, batchOutputPath()
 * makes each line's path from the pattern. writeDrawing() or writeImage() then builds the complete
 * document in memory before handing it to OutputFiles, so a failed encoding writes nothing. Both
 * return a message on failure and nothing on success.
 */
#include "symbolfile.h"

#include "pngwriter.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>

#include <Tarvik/VectorWriter>

namespace {

// The documents drawn rather than rendered, by suffix.
struct DrawingFormat
{
    // In lower case, as outputTarget() lowers the path's suffix before comparing.
    const char *suffix;
    OutputKind kind;
    Tarvik::VectorWriter::Format format;
};

// Read both ways: outputTarget() goes from suffix to kind, writeDrawing() from kind to the
// writer's format.
constexpr DrawingFormat drawingFormats[] = {
    {"svg", OutputKind::Svg, Tarvik::VectorWriter::Svg},
    {"eps", OutputKind::Eps, Tarvik::VectorWriter::Eps},
    {"pdf", OutputKind::Pdf, Tarvik::VectorWriter::Pdf},
};

// Null for OutputKind::Raster, which has no entry in the table.
const DrawingFormat *drawingFormat(OutputKind kind)
{
    for (const DrawingFormat &format : drawingFormats) {
        if (format.kind == kind)
            return &format;
    }
    return nullptr;
}

} // namespace

std::optional<OutputTarget> outputTarget(const QString &path, QString *error)
{
    OutputTarget target;
    // Standard output keeps the defaults of OutputTarget, raster and PNG, and leaves the path
    // empty.
    if (path.isEmpty() || path == u"-") {
        target.standardOutput = true;
        return target;
    }
    target.path = path;
    // Only what follows the last dot counts, in any case: "label.v2.SVG" gives "svg".
    target.imageFormat = QFileInfo(path).suffix().toLower().toLatin1();
    // A pipe or a device has no suffix to tell: it takes PNG, as standard output does.
    if (target.imageFormat.isEmpty() && OutputFiles::writesDirectly(path)) {
        target.imageFormat = "png";
        return target;
    }
    // Drawing suffixes are matched before the image formats, so these files go to the vector
    // writer whatever image plugins are installed.
    for (const DrawingFormat &format : drawingFormats) {
        if (target.imageFormat == format.suffix) {
            target.kind = format.kind;
            return target;
        }
    }
    // Asking for the formats loads every image plugin, which costs more than writing a
    // symbol; the formats Qt writes itself need no asking.
    if (target.imageFormat.isEmpty()) {
        *error = QStringLiteral("cannot tell the format of %1: the name has no suffix, such as .png, "
                                ".svg, .eps or .pdf")
                     .arg(path);
        return std::nullopt;
    }
    static const QByteArrayList builtIn {"png", "bmp", "ppm", "pgm", "pbm", "xbm", "xpm"};
    if (!builtIn.contains(target.imageFormat)
        && !QImageWriter::supportedImageFormats().contains(target.imageFormat)) {
        *error = QStringLiteral("cannot write images of type '%1' (%2)")
                     .arg(QString::fromLatin1(target.imageFormat), path);
        return std::nullopt;
    }
    return target;
}

// Pairs of percent signs are removed first, so that an escaped one does not pass for a field:
// "a%%n.png" has none, while "a%%%n.png" has one. Taken by value because replace() changes the
// string.
bool hasLineNumberField(QString pattern)
{
    return pattern.replace(QStringLiteral("%%"), QString()).contains(QStringLiteral("%n"));
}

QString batchOutputPath(const QString &pattern, qint64 lineNumber)
{
    QString path;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == u'%' && i + 1 < pattern.size()
            && (pattern[i + 1] == u'n' || pattern[i + 1] == u'%')) {
            path += pattern[i + 1] == u'n' ? QString::number(lineNumber) : QStringLiteral("%");
            // Skips the second character of the pair; otherwise the second sign of "%%n" would be
            // read as the start of a field.
            ++i;
        } else {
            path += pattern[i];
        }
    }
    return path;
}

namespace {

std::optional<QByteArray> encodeImage(const QImage &image, const QByteArray &format,
                                      std::optional<qreal> dotsPerInch, QString *error)
{
    // When twoColourPng() gives nothing, the image falls through to Qt's own PNG writer below.
    if (format == "png") {
        if (std::optional<QByteArray> png = twoColourPng(image, dotsPerInch))
            return png;
    }
    // The resolution is set on a copy, since the caller's image is const.
    QImage stamped = image;
    if (dotsPerInch) {
        // Qt stores dots per metre and an inch is 0.0254 m: 300 dpi becomes 11811.
        const int perMetre = qRound(*dotsPerInch / 0.0254);
        stamped.setDotsPerMeterX(perMetre);
        stamped.setDotsPerMeterY(perMetre);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format is passed explicitly because a buffer has no file name to take it from.
    QImageWriter writer(&buffer, format);
    if (!writer.write(stamped)) {
        *error = writer.errorString();
        return std::nullopt;
    }
    return bytes;
}

} // namespace

// The target must be of a drawing kind: drawingFormat() gives null for a raster one, and its
// result is dereferenced here.
std::optional<QString> writeDrawing(Tarvik::Barcode &barcode, const OutputTarget &target, const QString &path,
                                    const SymbolLayout &layout, OutputFiles &files)
{
    // Modules are square in the drawing: a linear symbol's height counts modules.
    const qreal dotsPerInch = layout.dotsPerInch.value_or(defaultDotsPerInch);
    // The minimum size has one pixel per module, so 200 pixels across 100 modules are 2 pixels
    // each.
    const qreal modulePixels = layout.pixels.width() / barcode.minimumSize().width();
    Tarvik::VectorWriter writer(drawingFormat(target.kind)->format);
    // In millimetres: 2 pixels at 96 dpi are about 0.53 mm.
    writer.setModuleWidth(modulePixels / dotsPerInch * 25.4);
    // The height goes back from pixels to modules: 50 pixels at 2 per module are 25.
    writer.setSymbolHeight(layout.pixels.height() / modulePixels);
    const QByteArray document = writer.document(barcode);
    if (document.isEmpty())
        return QStringLiteral("cannot write %1: %2").arg(path, writer.errorString());
    return files.write(path, document);
}

// The path is separate from the target because in a batch the target holds the pattern, while each
// image needs a path of its own.
std::optional<QString> writeImage(const QImage &image, const OutputTarget &target, const QString &path,
                                  std::optional<qreal> dotsPerInch, OutputFiles &files)
{
    QString error;
    const std::optional<QByteArray> bytes = encodeImage(image, target.imageFormat, dotsPerInch, &error);
    // The target's path is empty for standard output, so OutputFiles is given "-" instead.
    const QString name = target.standardOutput ? QStringLiteral("-") : path;
    if (!bytes) {
        return QStringLiteral("cannot write %1: %2")
            .arg(target.standardOutput ? QStringLiteral("to standard output") : path, error);
    }
    return files.write(name, *bytes);
}
