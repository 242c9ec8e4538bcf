#include "vectordocuments_p.h"

#include <cmath>

namespace Tarvik {

namespace {

// Short names keep the document small; R draws a rectangle from x y w h.
constexpr char prologue[]
    = "/M{moveto}bind def /L{lineto}bind def /C{curveto}bind def /Z{closepath}bind def\n"
      "/R{4 2 roll moveto 1 index 0 rlineto 0 exch rlineto neg 0 rlineto closepath}bind def\n";

void appendPoint(QByteArray &out, qreal x, qreal y)
{
    appendNumber(out, x);
    out.append(' ');
    appendNumber(out, y);
    out.append(' ');
}

void appendShapes(QByteArray &out, const SymbolDrawing &drawing)
{
    int count = 0;
    for (const QRectF &bar : drawing.bars) {
        appendPoint(out, bar.x(), bar.y());
        appendPoint(out, bar.width(), bar.height());
        out.append(++count % 8 ? "R " : "R\n");
    }
    if (!drawing.bars.empty())
        out.append("fill\n");
    std::size_t corner = 0;
    for (const int end : drawing.outlineEnds) {
        appendPoint(out, drawing.corners[corner].x(), drawing.corners[corner].y());
        out.append("M ");
        for (++corner; corner < std::size_t(end); ++corner) {
            appendPoint(out, drawing.corners[corner].x(), drawing.corners[corner].y());
            out.append(++count % 8 ? "L " : "L\n");
        }
        out.append("Z\n");
    }
    if (!drawing.corners.empty())
        out.append("eofill\n");
}

void appendOutlines(QByteArray &out, const QPainterPath &path)
{
    if (path.isEmpty())
        return;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        if (i && element.type == QPainterPath::MoveToElement)
            out.append("Z\n");
        appendPoint(out, element.x, element.y);
        switch (element.type) {
        case QPainterPath::MoveToElement:
            out.append("M\n");
            break;
        case QPainterPath::LineToElement:
            out.append("L\n");
            break;
        case QPainterPath::CurveToElement:
            break;
        case QPainterPath::CurveToDataElement:
            if (path.elementAt(i - 1).type == QPainterPath::CurveToDataElement)
                out.append("C\n");
            break;
        }
    }
    out.append("Z fill\n");
}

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
    appendPoint(out, scale, 0);
    appendPoint(out, 0, -scale);
    appendPoint(out, 0, points.height());
    out.append("] concat\n");
    appendRgb(out, page.foreground);
    out.append("setrgbcolor\n");
    appendShapes(out, drawing);
    appendOutlines(out, textOutlines(drawing));
    out.append("grestore\n%%EOF\n");
    return out;
}

} // namespace Tarvik
