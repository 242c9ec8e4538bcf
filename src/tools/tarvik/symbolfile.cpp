#include "symbolfile.h"

#include "commandsupport.h"
#include "pngwriter.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

std::optional<OutputTarget> outputTarget(const QString &path, QString *error)
{
    OutputTarget target;
    if (path.isEmpty() || path == u"-") {
        target.standardOutput = true;
        return target;
    }
    target.path = path;
    target.imageFormat = QFileInfo(path).suffix().toLower().toLatin1();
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

std::optional<QString> writeImage(const QImage &image, const OutputTarget &target, const QString &path,
                                  std::optional<qreal> dotsPerInch)
{
    QString error;
    const std::optional<QByteArray> bytes = encodeImage(image, target.imageFormat, dotsPerInch, &error);
    if (target.standardOutput) {
        if (!bytes || !writeStandardOutput(*bytes))
            return QStringLiteral("cannot write to standard output");
        return std::nullopt;
    }
    if (!bytes)
        return QStringLiteral("cannot write %1: %2").arg(path, error);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size() || !file.commit())
        return QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
    return std::nullopt;
}
