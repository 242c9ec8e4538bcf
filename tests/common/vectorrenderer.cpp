/*
 * Turns vector output into something tests can measure. SVG is drawn in this process by Qt, while
 * PDF files go to poppler's command line tools, each given up to a minute to finish.
 */
#include "vectorrenderer.h"

#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTemporaryDir>

namespace TestSupport {

QImage renderSvg(const QByteArray &svg, qreal scale)
{
    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        return {};
    // Rounds to whole pixels, and the drawing is stretched to fit: 33 x 20 at a scale of 1.5 gives
    // 50 x 30.
    const QSize size = (QSizeF(renderer.defaultSize()) * scale).toSize();
    QImage image(size, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, and an SVG need not paint its own background.
    image.fill(Qt::white);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(0, 0), size));
    return image;
}

QImage rasterisePdf(const QString &path, int dotsPerInch, QString *error)
{
    // Removed with its contents on return, by which time the PNG has been loaded into the returned
    // image.
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("page"));
    QProcess pdftoppm;
    pdftoppm.start(QStringLiteral("pdftoppm"),
                   {QStringLiteral("-r"), QString::number(dotsPerInch), QStringLiteral("-png"),
                    QStringLiteral("-singlefile"), path, prefix});
    // waitForFinished() also returns false when the program could not be started. `error` must
    // point to a string and is written only on failure.
    if (!pdftoppm.waitForFinished(60000) || pdftoppm.exitStatus() != QProcess::NormalExit
        || pdftoppm.exitCode() != 0) {
        *error = QStringLiteral("pdftoppm failed: %1 %2")
                     .arg(pdftoppm.errorString(), QString::fromLocal8Bit(pdftoppm.readAllStandardError()));
        return {};
    }
    return QImage(prefix + QStringLiteral(".png"));
}

QSizeF pdfPageSize(const QString &path)
{
    QProcess pdfinfo;
    pdfinfo.start(QStringLiteral("pdfinfo"), {path});
    if (!pdfinfo.waitForFinished(60000))
        return {};
    static const QRegularExpression pattern(QStringLiteral(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)"));
    const QRegularExpressionMatch match
        = pattern.match(QString::fromLocal8Bit(pdfinfo.readAllStandardOutput()));
    // Output without a matching line gives an invalid size; "Page size: 595.28 x 841.89 pts" gives
    // 595.28 x 841.89.
    return match.hasMatch() ? QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble()) : QSizeF();
}

} // namespace TestSupport
