/*
 * Builds an Encapsulated PostScript document in one byte array: header comments, the prologue, an
 * optional background, then the drawing's shapes and its text as outlines. The order matters,
 * since the shapes rely on the prologue's operators and on the matrix set before them. The colour
 * and matrix changes stay between gsave and grestore.
 */
#include "vectordocuments_p.h"

#include <cmath>

namespace Tarvik {

namespace {

// Short names keep the document small; R draws a rectangle from x y w h.
constexpr char prologue[]
    = "/M{moveto}bind def /L{lineto}bind def /C{curveto}bind def /Z{closepath}bind def\n"
      "/R{4 2 roll moveto 1 index 0 rlineto 0 exch rlineto neg 0 rlineto closepath}bind def\n";

// Parentheses and backslashes would end or alter a PostScript string, so each gets a backslash:
// a(b becomes (a\(b).
QByteArray postScriptText(const QString &text)
{
    QByteArray out("(");
    for (const char c : text.toLatin1()) {
        if (c == '(' || c == ')' || c == '\\')
            out.append('\\');
        out.append(c);
    }
    return out.append(')');
}

} // namespace

QByteArray epsDocument(const VectorPage &page)
{
    const SymbolDrawing &drawing = page.drawing;
    const qreal scale = page.modulePoints();
    const QSizeF points = drawing.size * scale;
    QByteArray out;
    out.reserve(1024 + 16 * qsizetype(drawing.bars.size() + drawing.corners.size()));
    out.append("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 ");
    appendPoint(out, std::ceil(points.width()), std::ceil(points.height()));
    out.append("\n%%HiResBoundingBox: 0 0 ");
    appendPoint(out, points.width(), points.height());
    out.append("\n%%Title: ").append(postScriptText(page.title));
    out.append("\n%%Creator: Tarvik\n%%Pages: 0\n%%EndComments\n");
    out.append(prologue);
    out.append("gsave\n");
    if (page.background.alpha() != 0) {
        appendRgb(out, page.background);
        out.append("setrgbcolor 0 0 ");
        appendPoint(out, points.width(), points.height());
        out.append("rectfill\n");
    }
    // Module units from the top left, as the drawing has them.
    out.append("[");
    // The matrix [s 0 0 -s 0 h] flips y: at 2 points a module and 60 points of height, y 0 lands
    // at 60 and y 30 at 0.
    appendPoint(out, scale, 0);
    appendPoint(out, 0, -scale);
    appendPoint(out, 0, points.height());
    out.append("] concat\n");
    appendRgb(out, page.foreground);
    out.append("setrgbcolor\n");
    appendShapes(out, drawing, postScriptOperators);
    appendOutlines(out, textOutlines(drawing), postScriptOperators);
    out.append("grestore\n%%EOF\n");
    return out;
}

} // namespace Tarvik
