#pragma once

#include "outputfiles.h"
#include "symbollayout.h"

#include <Tarvik/Barcode>

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

// Where `tarvik encode` writes: a file whose suffix chooses the format, or PNG on
// standard output. In a batch the path is a pattern with %n for the line number.
struct OutputTarget
{
    QString path;
    bool standardOutput = false;
    OutputKind kind = OutputKind::Raster;
    QByteArray imageFormat = "png";
};

// The target for an --output value, or nothing with `error` set.
std::optional<OutputTarget> outputTarget(const QString &path, QString *error);

// The path for one line of a batch: %n becomes the line number, %% a percent sign.
QString batchOutputPath(const QString &pattern, qint64 lineNumber);
bool hasLineNumberField(QString pattern);

// Writes the barcode as an SVG or PDF drawing of layout.pixels at the layout's
// resolution (96 dpi unless given) through `files`; gives the reason when that fails.
std::optional<QString> writeDrawing(Tarvik::Barcode &barcode, const OutputTarget &target, const QString &path,
                                    const SymbolLayout &layout, OutputFiles &files);

// Writes the image through `files`, whole or not at all; gives the reason when that
// fails.
std::optional<QString> writeImage(const QImage &image, const OutputTarget &target, const QString &path,
                                  std::optional<qreal> dotsPerInch, OutputFiles &files);
