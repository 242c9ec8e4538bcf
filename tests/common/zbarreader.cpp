/*
 * Saves an image as a PNG file in a temporary directory, runs zbarimg on it and returns what it
 * prints. A failed save, a timeout, a crash, a non-zero exit code or output without a closing line
 * break gives no value.
 */
#include "zbarreader.h"

#include <QProcess>
#include <QTemporaryDir>

namespace TestSupport {

std::optional<QByteArray> readWithZbar(const QImage &image)
{
    return readWithZbar(image, {});
}

std::optional<QByteArray> readWithZbar(const QImage &image, const QStringList &settings)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("symbol.png"));
    if (!dir.isValid() || !image.save(file))
        return std::nullopt;
    QProcess zbarimg;
    // --raw prints the content alone, followed by one line break per symbol.
    zbarimg.start(QStringLiteral(TARVIK_ZBARIMG),
                  QStringList {QStringLiteral("--quiet"), QStringLiteral("--raw")} + settings
                      + QStringList {file});
    if (!zbarimg.waitForFinished(30000) || zbarimg.exitStatus() != QProcess::NormalExit
        || zbarimg.exitCode() != 0)
        return std::nullopt;
    QByteArray output = zbarimg.readAllStandardOutput();
    if (!output.endsWith('\n'))
        return std::nullopt;
    // Only the last break goes, so "abc\ndef\n" becomes "abc\ndef".
    output.chop(1);
    return output;
}

} // namespace TestSupport
