#include "vectordocuments_p.h"

namespace Tarvik {

namespace {

void appendColour(QByteArray &out, const char *attribute, const QColor &color)
{
    out.append(' ').append(attribute).append("=\"").append(color.name(QColor::HexRgb).toLatin1()).append('"');
    if (color.alpha() != 255) {
        out.append(' ').append(attribute).append("-opacity=\"");
        appendNumber(out, std::round(color.alphaF() * 1000) / 1000);
        out.append('"');
    }
}

void appendEscaped(QByteArray &out, const QString &text)
{
    out.append(
        text.toUtf8().replace('&', "&amp;").replace('<', "&lt;").replace('>', "&gt;").replace('"', "&quot;"));
}

// Each bar as a move and three relative lines, each outline as a move and its turns,
// all but the bars' bottoms in whole modules.
void appendShapes(QByteArray &out, const SymbolDrawing &drawing)
{
    for (const QRectF &bar : drawing.bars) {
        out.append('M');
        appendNumber(out, int(bar.x()));
        out.append(' ');
        appendNumber(out, int(bar.y()));
        out.append('h');
        appendNumber(out, int(bar.width()));
        out.append('v');
        appendNumber(out, bar.height());
        out.append('h');
        appendNumber(out, -int(bar.width()));
        out.append('z');
    }
    std::size_t corner = 0;
    for (const int end : drawing.outlineEnds) {
        QPoint at = drawing.corners[corner++];
        out.append('M');
        appendNumber(out, at.x());
        out.append(' ');
        appendNumber(out, at.y());
        for (; corner < std::size_t(end); ++corner) {
            const QPoint next = drawing.corners[corner];
            out.append(next.y() == at.y() ? 'h' : 'v');
            appendNumber(out, next.y() == at.y() ? next.x() - at.x() : next.y() - at.y());
            at = next;
        }
        out.append('z');
    }
}

void appendText(QByteArray &out, const VectorPage &page)
{
    const SymbolDrawing &drawing = page.drawing;
    if (drawing.text.empty())
        return;
    out.append("<g font-family=\"");
    appendEscaped(out, drawing.font.family());
    out.append(",sans-serif\" font-size=\"");
    appendNumber(out, drawing.font.pixelSize() / SymbolDrawing::textScale);
    out.append("\" text-anchor=\"middle\"");
    appendColour(out, "fill", page.foreground);
    out.append(">\n");
    for (const TextRun &run : drawing.text) {
        out.append("<text x=\"");
        appendNumber(out, run.centre);
        out.append("\" y=\"");
        appendNumber(out, run.baseline);
        if (run.size != 1) {
            out.append("\" font-size=\"");
            appendNumber(out, drawing.font.pixelSize() * run.size / SymbolDrawing::textScale);
        }
        out.append("\">");
        appendEscaped(out, run.text);
        out.append("</text>\n");
    }
    out.append("</g>\n");
}

} // namespace

QByteArray svgDocument(const VectorPage &page)
{
    const SymbolDrawing &drawing = page.drawing;
    QByteArray out;
    out.reserve(512 + 24 * qsizetype(drawing.bars.size() + drawing.corners.size()));
    out.append("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"");
    appendNumber(out, drawing.size.width() * page.moduleMillimetres);
    out.append("mm\" height=\"");
    appendNumber(out, drawing.size.height() * page.moduleMillimetres);
    out.append("mm\" viewBox=\"0 0 ");
    appendNumber(out, drawing.size.width());
    out.append(' ');
    appendNumber(out, drawing.size.height());
    out.append("\">\n<title>");
    appendEscaped(out, page.title);
    out.append("</title>\n<desc>Generated with Tarvik</desc>\n");
    if (page.background.alpha() != 0) {
        out.append("<rect width=\"100%\" height=\"100%\"");
        appendColour(out, "fill", page.background);
        out.append("/>\n");
    }
    out.append("<path");
    appendColour(out, "fill", page.foreground);
    if (!drawing.corners.empty())
        out.append(" fill-rule=\"evenodd\"");
    out.append(" d=\"");
    appendShapes(out, drawing);
    out.append("\"/>\n");
    appendText(out, page);
    out.append("</svg>\n");
    return out;
}

} // namespace Tarvik
