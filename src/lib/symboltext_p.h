#pragma once

#include "modulegrid_p.h"

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

#include <vector>

class QPainter;

namespace Tarvik {

// Human-readable text under a linear symbol, as retail and logistics labels carry it.
struct SymbolText
{
    // Centred: the text centred under the bars (Code 39, 93, 128). Ean13: the GS1
    // layout, the first digit left of the symbol, two groups of six under the
    // halves, and the guard bars reaching down between them.
    enum Layout { Centred, Ean13 };

    Layout layout = Centred;
    QString text;
};

// The left quiet zone, in modules, that the first digit of the Ean13 layout stands
// in: where a smaller quiet zone is asked for with text, the symbol keeps this much.
constexpr int eanFirstDigitQuietZone = 7;

// One line of text, centred on `centre` at `baseline`.
struct TextRun
{
    QString text;
    qreal centre = 0;
    qreal baseline = 0;
};

// Where the bars end and the text goes when `text` is drawn under `grid` into
// `target`, modules being `moduleWidth` wide. Coordinates are the target's.
class SymbolTextPlacement
{
public:
    // `deviceScale` is how many device pixels one target unit covers vertically:
    // text is drawn only where it is legible on the device.
    SymbolTextPlacement(const SymbolText &text, const ModuleGrid &grid, const QRectF &target,
                        qreal moduleWidth, qreal deviceScale);

    bool isVisible() const { return m_visible; }
    // The bottom of the module column x of the grid (0 is its first module past
    // the quiet zone): the guard bars of EAN-13 reach lower than the others.
    qreal barBottom(int x) const;

    // The text's font and lines, where isVisible().
    const QFont &font() const { return m_font; }
    std::vector<TextRun> runs() const;
    // Where the text band starts: the bottom of the bars that are not guards.
    qreal textBandTop() const { return m_barBottom; }

    // Draws the text (after the bars, drawn with barBottom()).
    void draw(QPainter *painter, const QColor &color) const;
    // Turns bars drawn at the target's full height into bars with text: clears the
    // text band, draws the guard bars' extension and the text.
    void paintUnderBars(QPainter *painter, const ModuleGrid &grid, const QColor &foreground,
                        const QColor &background) const;

private:
    bool isGuard(int x) const;

    SymbolText::Layout m_layout;
    QString m_text;
    QRectF m_target;
    qreal m_left = 0; // the x of the grid's first module
    qreal m_moduleWidth = 0;
    qreal m_symbolWidth = 0;
    QFont m_font;
    qreal m_barBottom = 0;
    qreal m_guardBottom = 0;
    qreal m_baseline = 0;
    QRectF m_band;
    bool m_visible = false;
};

// The text for a payload: control characters become a printable placeholder, so
// that the text shows where the symbol holds something that cannot be printed.
QString printableText(const QString &text);

} // namespace Tarvik
