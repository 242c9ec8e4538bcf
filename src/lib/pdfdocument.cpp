#include "vectordocuments_p.h"

#include <cmath>

namespace Tarvik {

namespace {

// The page's drawing: the background over the whole page, then the symbol centred
// on it in module units from its top left.
QByteArray contents(const VectorPage &page, const QSizeF &pagePoints)
{
    const qreal scale = page.modulePoints();
    const QSizeF symbol = page.drawing.size * scale;
    QByteArray out;
    out.reserve(256 + 24 * qsizetype(page.drawing.bars.size() + page.drawing.corners.size()));
    if (page.background.alpha() != 0) {
        appendRgb(out, page.background);
        out.append("rg 0 0 ");
        appendPoint(out, pagePoints.width(), pagePoints.height());
        out.append("re f\n");
    }
    appendRgb(out, page.foreground);
    out.append("rg\n");
    appendPoint(out, scale, 0);
    appendPoint(out, 0, -scale);
    appendPoint(out, (pagePoints.width() - symbol.width()) / 2,
                pagePoints.height() - (pagePoints.height() - symbol.height()) / 2);
    out.append("cm\n");
    appendShapes(out, page.drawing, pdfOperators);
    appendOutlines(out, textOutlines(page.drawing), pdfOperators);
    return out;
}

QByteArray pdfText(const QString &text)
{
    // UTF-16 with a byte order mark, as PDF text strings may be.
    QByteArray out("<FEFF");
    for (const QChar c : text)
        out.append(QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper());
    return out.append('>');
}

} // namespace

QByteArray pdfDocument(const VectorPage &page)
{
    // Whole points, as some printing paths expect of a page.
    const QSizeF symbol = page.drawing.size * page.modulePoints();
    const QSizeF pagePoints(std::ceil(symbol.width() - 1e-6), std::ceil(symbol.height() - 1e-6));
    const QByteArray stream = contents(page, pagePoints);

    QByteArray out("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
    QList<qsizetype> offsets;
    const auto object = [&](const QByteArray &body) {
        offsets.append(out.size());
        appendNumber(out, int(offsets.size()));
        out.append(" 0 obj\n").append(body).append("\nendobj\n");
    };
    object("<< /Type /Catalog /Pages 2 0 R >>");
    object("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    QByteArray box;
    appendPoint(box, pagePoints.width(), pagePoints.height());
    object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + box + "] /Resources << >> /Contents 4 0 R >>");
    // qCompress() puts the length before the zlib stream that Flate decodes.
    const QByteArray compressed = qCompress(stream).mid(4);
    object("<< /Length " + QByteArray::number(compressed.size()) + " /Filter /FlateDecode >>\nstream\n"
           + compressed + "\nendstream");
    object("<< /Title " + pdfText(page.title) + " /Creator (Tarvik) /Producer (Tarvik) >>");
    const qsizetype table = out.size();
    out.append("xref\n0 ").append(QByteArray::number(offsets.size() + 1)).append("\n0000000000 65535 f \n");
    for (const qsizetype offset : offsets)
        out.append(QByteArray::number(offset).rightJustified(10, '0')).append(" 00000 n \n");
    out.append("trailer\n<< /Size ").append(QByteArray::number(offsets.size() + 1));
    out.append(" /Root 1 0 R /Info 5 0 R >>\nstartxref\n")
        .append(QByteArray::number(table))
        .append("\n%%EOF\n");
    return out;
}

} // namespace Tarvik
