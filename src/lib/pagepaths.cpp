/*
 * Turns a symbol's bars and corner outlines, or a painter path, into the text of path operators,
 * each written after its operands. The operator names come from the caller's PathOperators, so the
 * geometry is walked the same way whatever names are passed. Output is appended to the caller's
 * buffer, and appendPoint ends with a space so that a number or an operator can follow at once.
 */
#include "vectordocuments_p.h"

namespace Tarvik {

void appendPoint(QByteArray &out, qreal x, qreal y)
{
    appendNumber(out, x);
    out.append(' ');
    appendNumber(out, y);
    out.append(' ');
}

namespace {

// Eight operators a line keeps the lines of a large symbol short.
void appendOperator(QByteArray &out, const char *name, int &count)
{
    out.append(name);
    out.append(++count % 8 ? ' ' : '\n');
}

} // namespace

void appendShapes(QByteArray &out, const SymbolDrawing &drawing, const PathOperators &operators)
{
    int count = 0;
    for (const QRectF &bar : drawing.bars) {
        appendPoint(out, bar.x(), bar.y());
        appendPoint(out, bar.width(), bar.height());
        appendOperator(out, operators.rectangle, count);
    }
    if (!drawing.bars.empty())
        out.append(operators.fill).append('\n');
    // Runs on across the outlines, each end being the index one past an outline's last corner.
    // With ends 4 and 8, corner 0 is the move and 1 to 3 are lines, then 4 starts the next
    // outline.
    std::size_t corner = 0;
    for (const int end : drawing.outlineEnds) {
        appendPoint(out, drawing.corners[corner].x(), drawing.corners[corner].y());
        out.append(operators.moveTo).append(' ');
        for (++corner; corner < std::size_t(end); ++corner) {
            appendPoint(out, drawing.corners[corner].x(), drawing.corners[corner].y());
            appendOperator(out, operators.lineTo, count);
        }
        out.append(operators.close).append('\n');
    }
    // Outlines with holes (a ring of modules) are filled by the even-odd rule.
    if (!drawing.corners.empty())
        out.append(operators.evenOddFill).append('\n');
}

void appendOutlines(QByteArray &out, const QPainterPath &path, const PathOperators &operators)
{
    if (path.isEmpty())
        return;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        // A new subpath closes the one before it; the last is closed after the loop.
        if (i && element.type == QPainterPath::MoveToElement)
            out.append(operators.close).append('\n');
        appendPoint(out, element.x, element.y);
        switch (element.type) {
        case QPainterPath::MoveToElement:
            out.append(operators.moveTo).append('\n');
            break;
        case QPainterPath::LineToElement:
            out.append(operators.lineTo).append('\n');
            break;
        case QPainterPath::CurveToElement:
            break;
        // A cubic curve arrives as a CurveToElement and two data elements; its operator is due at
        // the second, once three points are written.
        case QPainterPath::CurveToDataElement:
            if (path.elementAt(i - 1).type == QPainterPath::CurveToDataElement)
                out.append(operators.curveTo).append('\n');
            break;
        }
    }
    out.append(operators.close).append(' ').append(operators.fill).append('\n');
}

} // namespace Tarvik
