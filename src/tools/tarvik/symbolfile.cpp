#include "symbolfile.h"

#include "pngwriter.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

std::optional<OutputTarget> outputTarget(const QString &path, QString *error)
{
    OutputTarget target;
    if (path.isEmpty() || path == u"-") {
        target.standardOutput = true;
        return target;
    }
    target.path = path;
    target.imageFormat = QFileInfo(path).suffix().toLower().toLatin1();
    // A pipe or a device has no suffix to tell: it takes PNG, as standard output does.
    if (target.imageFormat.isEmpty() && OutputFiles::writesDirectly(path)) {
        target.imageFormat = "png";
        return target;
    }
    if (target.imageFormat == "svg" || target.imageFormat == "pdf") {
        target.kind = target.imageFormat == "svg" ? OutputKind::Svg : OutputKind::Pdf;
        return target;
    }
    if (!QImageWriter::supportedImageFormats().contains(target.imageFormat)) {
        *error = QStringLiteral("cannot write images of type '%1' (%2)")
                     .arg(QString::fromLatin1(target.imageFormat), path);
        return std::nullopt;
    }
    return target;
}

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
            ++i;
        } else {
            path += pattern[i];
        }
    }
    return path;
}

namespace {

constexpr qreal pointsPerInch = 72;
// PDF viewers need not show pages beyond 14400 units a side (200 inches).
constexpr qreal maximumPdfPoints = 14400;
// QSvgGenerator takes whole units for the document size and resolution; this many
// of them per pixel keep the printed size exact to a hundredth of a pixel.
constexpr int svgUnitsPerPixel = 100;

// The drawing is made in module units (its view box is the symbol's size in
// modules), so that module edges fall on whole numbers and the file stays small;
// the document's width and height give the printed size.
QByteArray svgDrawing(Tarvik::Barcode &barcode, const SymbolLayout &layout, qreal dotsPerInch)
{
    const qreal modulesWide = barcode.minimumSize().width();
    const QSizeF viewBox(modulesWide, layout.pixels.height() * modulesWide / layout.pixels.width());
    QByteArray svg;
    QBuffer buffer(&svg);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize((layout.pixels * svgUnitsPerPixel).toSize());
    generator.setResolution(qRound(dotsPerInch * svgUnitsPerPixel));
    generator.setViewBox(QRectF(QPointF(0, 0), viewBox));
    generator.setTitle(Tarvik::Barcode::displayName(barcode.format()));
    generator.setDescription(QStringLiteral("Generated with Tarvik"));
    QPainter painter(&generator);
    barcode.paint(&painter, QRectF(QPointF(0, 0), viewBox));
    painter.end();
    return svg;
}

std::optional<QByteArray> pdfDrawing(Tarvik::Barcode &barcode, const SymbolLayout &layout, qreal dotsPerInch,
                                     QString *error)
{
    const QSizeF points = layout.pixels / dotsPerInch * pointsPerInch;
    if (points.width() > maximumPdfPoints || points.height() > maximumPdfPoints) {
        *error = QStringLiteral(
                     "the symbol would be %1 x %2 inches, larger than the largest PDF page (200 inches "
                     "a side)")
                     .arg(points.width() / pointsPerInch, 0, 'f', 1)
                     .arg(points.height() / pointsPerInch, 0, 'f', 1);
        return std::nullopt;
    }
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setCreator(QStringLiteral("Tarvik"));
    writer.setTitle(Tarvik::Barcode::displayName(barcode.format()));
    // Qt's PDF pages measure whole points; the symbol fills its page, so it is
    // scaled by at most half a point to the page's size.
    writer.setPageSize(QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch));
    writer.setPageMargins(QMarginsF());
    QPainter painter;
    if (!painter.begin(&writer)) {
        *error = QStringLiteral("cannot start the PDF document");
        return std::nullopt;
    }
    barcode.paint(&painter, QRectF(0, 0, writer.width(), writer.height()));
    painter.end();
    return pdf;
}

std::optional<QByteArray> encodeImage(const QImage &image, const QByteArray &format,
                                      std::optional<qreal> dotsPerInch, QString *error)
{
    if (format == "png") {
        if (std::optional<QByteArray> png = twoColourPng(image, dotsPerInch))
            return png;
    }
    QImage stamped = image;
    if (dotsPerInch) {
        const int perMetre = qRound(*dotsPerInch / 0.0254);
        stamped.setDotsPerMeterX(perMetre);
        stamped.setDotsPerMeterY(perMetre);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(stamped)) {
        *error = writer.errorString();
        return std::nullopt;
    }
    return bytes;
}

} // namespace

std::optional<QString> writeDrawing(Tarvik::Barcode &barcode, const OutputTarget &target, const QString &path,
                                    const SymbolLayout &layout, OutputFiles &files)
{
    const qreal dotsPerInch = layout.dotsPerInch.value_or(defaultDotsPerInch);
    if (target.kind == OutputKind::Svg)
        return files.write(path, svgDrawing(barcode, layout, dotsPerInch));
    QString error;
    const std::optional<QByteArray> pdf = pdfDrawing(barcode, layout, dotsPerInch, &error);
    if (!pdf)
        return QStringLiteral("cannot write %1: %2").arg(path, error);
    return files.write(path, *pdf);
}

std::optional<QString> writeImage(const QImage &image, const OutputTarget &target, const QString &path,
                                  std::optional<qreal> dotsPerInch, OutputFiles &files)
{
    QString error;
    const std::optional<QByteArray> bytes = encodeImage(image, target.imageFormat, dotsPerInch, &error);
    const QString name = target.standardOutput ? QStringLiteral("-") : path;
    if (!bytes) {
        return QStringLiteral("cannot write %1: %2")
            .arg(target.standardOutput ? QStringLiteral("to standard output") : path, error);
    }
    return files.write(name, *bytes);
}
