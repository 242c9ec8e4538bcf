/*
 * Saves the image as a PNG file in a temporary directory, runs dmtxread on it and returns what
 * that prints.
 */
#include "dmtxreader.h"

#include <QProcess>
#include <QTemporaryDir>

namespace TestSupport {

std::optional<QByteArray> readWithDmtxread(const QImage &image)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("symbol.png"));
    if (!dir.isValid() || !image.save(file))
        return std::nullopt;
    QProcess dmtxread;
    // One symbol, its message bytes alone on standard output.
    dmtxread.start(QStringLiteral(TARVIK_DMTXREAD), {QStringLiteral("--stop-after=1"), file});
    // A timeout, a crash or a nonzero exit code gives nothing, just as a picture without a symbol
    // does.
    if (!dmtxread.waitForFinished(60000) || dmtxread.exitStatus() != QProcess::NormalExit
        || dmtxread.exitCode() != 0)
        return std::nullopt;
    return dmtxread.readAllStandardOutput();
}

} // namespace TestSupport
