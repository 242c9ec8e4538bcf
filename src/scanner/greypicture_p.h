#pragma once

// Operations on 8-bit grey pictures (QImage::Format_Grayscale8) for the retries and
// the search for several symbols; none of them reads a pixel outside the picture.

#include <QImage>
#include <QPolygonF>

namespace Tarvik {

// Half the size, each pixel the mean of a 2 x 2 block; null below 2 x 2 pixels.
QImage halved(const QImage &grey);
// Twice the size, interpolated bilinearly between pixel centres.
QImage doubled(const QImage &grey);
// Dark and light swapped.
QImage inverted(const QImage &grey);

// Fills the convex `polygon` (pixel centres inside it, edges included) with `value`.
void fillConvexPolygon(QImage &grey, const QPolygonF &polygon, uchar value);
// The grey level that nine tenths of the pixels inside `polygon` do not exceed: the
// light modules of a symbol, the value to blank it with.
uchar lightLevel(const QImage &grey, const QPolygonF &polygon);

// The bars of a linear symbol around the scan lines `corners` (top left, top right,
// bottom right, bottom left as the reader reports them): the lines are followed
// sideways while they cross the pattern of the middle one, and where the bars lean
// against the lines, followed again on lines square to the bars. The frame keeps the
// corners' order and reading direction.
QPolygonF linearSymbolBars(const QImage &grey, const QPolygonF &corners);
// The bars' frame reaching a little beyond the first and the last bar and beside the
// outer lines: the area to blank the symbol out with.
QPolygonF linearSymbolArea(const QImage &grey, const QPolygonF &corners);
// The same around a frame that linearSymbolBars gave.
QPolygonF areaAroundBars(const QPolygonF &bars);

} // namespace Tarvik
