/*
 * Turns SVG, EPS and PDF drawings into images whose pixels tests can examine. renderSvg() draws
 * within the process, while the other functions run command-line tools and wait for them to end.
 * rasteriseSvg() and rasteriseEps() pass their data through files in a temporary directory and
 * share runRasteriser(); rasterisePdf() lets its tool read the caller's file directly.
 */
#include "vectorrenderer.h"

#include <QFile>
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
    // The size is rounded to whole pixels, and the drawing is then fitted to that rounded size, so
    // it fills the image: 33 units at scale 2.5 become 83 pixels.
    const QSize size = (QSizeF(renderer.defaultSize()) * scale).toSize();
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(0, 0), size));
    return image;
}

namespace {

// Runs `program` and gives the PNG file it wrote to `output`.
QImage runRasteriser(const QString &program, const QStringList &arguments, const QString &output,
                     QString *error)
{
    QProcess process;
    process.start(program, arguments);
    // Covers a program that did not start, one still running after 60 seconds, a crash and a
    // non-zero exit code. `error` is written only in these cases and must not be null.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        *error = QStringLiteral("%1 failed: %2 %3")
                     .arg(program, process.errorString(),
                          QString::fromLocal8Bit(process.readAllStandardError()));
        return {};
    }
    // The file is loaded into memory here, so the image stays usable once the caller's temporary
    // directory is gone.
    return QImage(output);
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A partial write counts as failure. The file is closed on return, before the rasteriser opens
    // it.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

QImage rasteriseSvg(const QByteArray &svg, int width, QString *error)
{
    // Removes the directory with both files when it goes out of scope, so it has to live until the
    // output has been loaded.
    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("drawing.svg"));
    const QString output = dir.filePath(QStringLiteral("drawing.png"));
    if (!writeFile(input, svg))
        return {};
    return runRasteriser(QStringLiteral("rsvg-convert"),
                         {QStringLiteral("--width"), QString::number(width),
                          QStringLiteral("--background-color"), QStringLiteral("white"),
                          QStringLiteral("--output"), output, input},
                         output, error);
}

QImage rasteriseEps(const QByteArray &eps, int dotsPerInch, QString *error)
{
    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("drawing.eps"));
    const QString output = dir.filePath(QStringLiteral("drawing.png"));
    if (!writeFile(input, eps))
        return {};
    // -dBATCH and -dNOPAUSE make gs exit by itself instead of waiting for input. At 300 dots per
    // inch, a bounding box 144 points wide gives 144 / 72 * 300 = 600 pixels.
    return runRasteriser(QStringLiteral("gs"),
                         {QStringLiteral("-q"), QStringLiteral("-dSAFER"), QStringLiteral("-dBATCH"),
                          QStringLiteral("-dNOPAUSE"), QStringLiteral("-dEPSCrop"),
                          QStringLiteral("-sDEVICE=pnggray"), QStringLiteral("-r%1").arg(dotsPerInch),
                          QStringLiteral("-sOutputFile=") + output, input},
                         output, error);
}

QImage rasterisePdf(const QString &path, int dotsPerInch, QString *error)
{
    QTemporaryDir dir;
    // pdftoppm adds the extension itself, and with -singlefile no page number, so the result is
    // "page.png".
    const QString prefix = dir.filePath(QStringLiteral("page"));
    QProcess pdftoppm;
    pdftoppm.start(QStringLiteral("pdftoppm"),
                   {QStringLiteral("-r"), QString::number(dotsPerInch), QStringLiteral("-png"),
                    QStringLiteral("-singlefile"), path, prefix});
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
    // The exit code is not looked at: without a "Page size" line in the output, the pattern finds
    // nothing and the size returned is empty.
    if (!pdfinfo.waitForFinished(60000))
        return {};
    // "Page size: 595.28 x 841.89 pts" gives 595.28 by 841.89.
    static const QRegularExpression pattern(QStringLiteral(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)"));
    const QRegularExpressionMatch match
        = pattern.match(QString::fromLocal8Bit(pdfinfo.readAllStandardOutput()));
    return match.hasMatch() ? QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble()) : QSizeF();
}

} // namespace TestSupport
