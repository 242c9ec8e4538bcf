#pragma once

#include "barcode.h"
#include "modulegrid_p.h"
#include "symboltext_p.h"

#include <QColor>
#include <QImage>
#include <QRectF>

class QPainter;

namespace Tarvik {

// The one place where modules become pixels. Every symbology is drawn alike: dark
// modules in the foreground, light modules and the quiet zone in the background, both
// colours exactly as given, alpha included, in QImage::Format_ARGB32. Each module
// becomes a solid block of scaleX x scaleY pixels; a null image for an empty grid, a
// factor below 1 or an image that cannot be allocated.
QImage renderImage(const ModuleGrid &grid, const QColor &foreground, const QColor &background, int scaleX = 1,
                   int scaleY = 1);

// Draws the grid, quiet zone included, into `target` of any painter: a
// two-dimensional symbol with square modules, centred; a linear one filling the
// target, with `text` under its bars where it is legible. The background covers
// the symbol's area; the dark modules are one path, filled once, of rectangles
// that merge each run of dark modules with the same run in the rows below, so
// that vector renderers show no seams between modules and files stay small
// (images painted without antialiasing get the same rectangles one by one).
void paintGrid(QPainter *painter, const ModuleGrid &grid, Barcode::Dimensions dimensions,
               const QColor &foreground, const QColor &background, const QRectF &target,
               const SymbolText &text = {});

// Turns an image of the grid rendered `scaleX` pixels a module and at the
// image's full height into one with `text` under the bars, where it is legible.
void paintTextUnderBars(QImage &image, const ModuleGrid &grid, const QColor &foreground,
                        const QColor &background, int scaleX, const SymbolText &text);

} // namespace Tarvik
