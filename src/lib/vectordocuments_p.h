#pragma once

#include "symboldrawing_p.h"

#include <QByteArray>
#include <QColor>
#include <QPainterPath>
#include <QString>

#include <charconv>
#include <cmath>

namespace Tarvik {

// A drawing on its way into a document: the symbol in module units and the size of
// a module on paper.
struct VectorPage
{
    SymbolDrawing drawing;
    qreal moduleMillimetres = 0;
    QColor foreground;
    QColor background;
    QString title;

    qreal modulePoints() const { return moduleMillimetres / 25.4 * 72; }
};

QByteArray svgDocument(const VectorPage &page);
QByteArray epsDocument(const VectorPage &page);
QByteArray pdfDocument(const VectorPage &page);

// The path operators of PostScript (as the EPS prologue abbreviates them) and of
// PDF, which draw the same shapes under other names.
struct PathOperators
{
    const char *rectangle; // x y width height
    const char *moveTo;
    const char *lineTo;
    const char *curveTo;
    const char *close;
    const char *fill;
    const char *evenOddFill;
};

constexpr PathOperators postScriptOperators {"R", "M", "L", "C", "Z", "fill", "eofill"};
constexpr PathOperators pdfOperators {"re", "m", "l", "c", "h", "f", "f*"};

// "x y " in the document's number form.
void appendPoint(QByteArray &out, qreal x, qreal y);
// The drawing's bars, filled, then its outlines, filled by the even-odd rule.
void appendShapes(QByteArray &out, const SymbolDrawing &drawing, const PathOperators &operators);
// The outlines of text, filled.
void appendOutlines(QByteArray &out, const QPainterPath &path, const PathOperators &operators);

// Numbers as documents want them: the shortest form that holds them to a ten
// thousandth, whole numbers without a point.
inline void appendNumber(QByteArray &out, double value)
{
    char digits[32];
    const double rounded = std::round(value * 10000) / 10000;
    const auto end = std::to_chars(digits, digits + sizeof digits, rounded == 0 ? 0.0 : rounded).ptr;
    out.append(digits, end - digits);
}

inline void appendNumber(QByteArray &out, int value)
{
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end - digits);
}

// The colour's red, green and blue from 0 to 1, for PostScript and PDF.
inline void appendRgb(QByteArray &out, const QColor &color)
{
    const QColor rgb = color.toRgb();
    for (const float component : {rgb.redF(), rgb.greenF(), rgb.blueF()}) {
        appendNumber(out, std::round(double(component) * 1000) / 1000);
        out.append(' ');
    }
}

} // namespace Tarvik
