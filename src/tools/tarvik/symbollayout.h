#pragma once

#include "printoptions.h"

#include <Tarvik/Barcode>

#include <QSizeF>
#include <QString>

#include <optional>

enum class OutputKind { Raster, Svg, Eps, Pdf };

// The size a symbol is drawn at: pixels, which are an image's own and, in SVG and
// PDF files, 1/96 inch unless a resolution says otherwise.
struct SymbolLayout
{
    QSizeF pixels;
    // The resolution to record in the file, when one was asked for or implied.
    std::optional<qreal> dotsPerInch;
    // Said once on standard error: how the printed module differs from the one asked for.
    QString warning;
};

// The resolution that relates pixels to physical size when none is given.
constexpr qreal defaultDotsPerInch = 96;

// Linear symbols drawn at a given module size are this many modules high, so that
// --scale 2 gives the preferred size of a linear symbol.
constexpr qreal linearHeightInModules = 25;

// `modules` is the symbol's minimum size (one pixel per module, quiet zone included).
SymbolLayout layoutSymbol(const PrintOptions &options, OutputKind kind, const Tarvik::Barcode &barcode,
                          const QSizeF &modules);
