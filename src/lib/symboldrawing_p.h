#pragma once

#include "barcode.h"
#include "modulegrid_p.h"
#include "symboltext_p.h"

#include <QFont>
#include <QPainterPath>
#include <QPoint>
#include <QRectF>
#include <QSizeF>

#include <functional>
#include <vector>

namespace Tarvik {

// A symbol as shapes, the one model that painting and every vector writer draw. Units
// are modules, x to the right and y down from the top left of the quiet zone, so that
// module edges fall on whole numbers.
struct SymbolDrawing
{
    // Quiet zone and text included.
    QSizeF size;
    // A linear symbol's bars, each run of dark modules one rectangle; whole numbers but
    // for the bottoms, which end where the text begins.
    std::vector<QRectF> bars;
    // A two-dimensional symbol's dark modules as closed outlines along the module
    // edges, which the odd-even rule fills: the corners of each outline in turn, and
    // past each outline's last corner an index into outlineEnds.
    std::vector<QPoint> corners;
    std::vector<int> outlineEnds;
    // The text under a linear symbol's bars, and its font, whose pixel size counts
    // textScale units a module.
    std::vector<TextRun> text;
    QFont font;

    static constexpr qreal textScale = 64;

    bool isEmpty() const { return size.isEmpty(); }
};

// The drawing of `grid`, a linear one `height` modules high, text included, with
// `text` under its bars where it is legible at `devicePixelsPerModule`. A
// two-dimensional symbol is as high as its grid. Drawing text needs a QGuiApplication.
SymbolDrawing drawSymbol(const ModuleGrid &grid, Barcode::Dimensions dimensions, const SymbolText &text,
                         qreal height, qreal devicePixelsPerModule);

// The height in modules of the band that `text` takes under the bars of `grid`,
// from the bottom of the bars that are not guards down; 0 without text.
qreal textBandHeight(const ModuleGrid &grid, const SymbolText &text);

// The dark shapes as one path in module units, to be filled with its own fill rule.
QPainterPath darkShapes(const SymbolDrawing &drawing);

// The text's glyphs as outlines in module units, for writers that carry no fonts.
QPainterPath textOutlines(const SymbolDrawing &drawing);

// The dark modules as rectangles in module units, `origin` being the grid's first
// module: each horizontal run of dark modules, merged with the same run in the rows
// below it, so that a finder pattern's column or a PDF417 row of equal rows is one
// rectangle rather than many. `lastRowBottom(x)` gives where a rectangle that reaches
// the grid's last row ends, `firstRowTop(x)`, where given, where one that starts in the
// first row begins; rows are `rowHeight` modules high.
std::vector<QRectF> darkModules(const ModuleGrid &grid, QPoint origin,
                                const std::function<qreal(int)> &lastRowBottom,
                                const std::function<qreal(int)> &firstRowTop = {}, qreal rowHeight = 1);

} // namespace Tarvik
