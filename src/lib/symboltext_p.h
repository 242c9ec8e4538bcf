#pragma once

#include "modulegrid_p.h"

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

#include <array>
#include <vector>

class QFontMetricsF;
class QPainter;

namespace Tarvik {

// Where the digits of a retail symbol stand (EAN-13 and its kin in GS1's layout):
// some left of the bars, in the quiet zone, groups of seven-module digits under the
// bars, some right of them; and the guard bars, which reach down between the groups.
// Module numbers count from the symbol's first module past the quiet zone.
struct TextLayout
{
    struct DigitGroup
    {
        int firstModule = 0;
        int digits = 0; // 0: no group
    };
    struct ModuleRange
    {
        int first = 0;
        int end = 0; // past the last
    };

    int symbolWidth = 0; // the modules it is laid out for; other symbols get centred text
    int leadingDigits = 0;
    std::array<DigitGroup, 2> groups;
    std::array<ModuleRange, 3> guards;
    int trailingDigits = 0;
    // UPC's digits outside the bars are set smaller than those under them.
    bool smallOutsideDigits = false;

    constexpr int digitCount() const
    {
        return leadingDigits + groups[0].digits + groups[1].digits + trailingDigits;
    }
};

// An EAN-2 or EAN-5 add-on stands this many modules right of its symbol (GS1: 7 to 12)
// and is this many modules wide.
constexpr int addOnGap = 9;
constexpr int addOnWidth(qsizetype digits)
{
    return 4 + int(digits) * 7 + int(digits - 1) * 2;
}

// Human-readable text under a linear symbol, as retail and logistics labels carry it:
// centred under the bars, or in a retail layout. There an EAN-2 or EAN-5 add-on's
// digits follow a '+' ("4006381333931+12") and stand above the add-on's bars.
struct SymbolText
{
    const TextLayout *layout = nullptr; // null: centred
    QString text;
};

// The quiet zone, in modules, that digits outside the bars of a retail layout stand
// in: where a smaller quiet zone is asked for with text, the symbol keeps this much on
// each side that has such digits.
constexpr int outsideDigitQuietZone = 7;

// One line of text, centred on `centre` at `baseline`.
struct TextRun
{
    QString text;
    qreal centre = 0;
    qreal baseline = 0;
    qreal size = 1; // relative to the font's pixel size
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
    // the quiet zone): the guard bars of a retail layout reach lower than the others.
    qreal barBottom(int x) const;
    // The top of the module column x: an add-on's bars start below its digits.
    qreal barTop(int x) const;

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
    std::vector<TextRun> retailRuns(const QFontMetricsF &metrics) const;
    TextRun outsideRun(const QString &digits, qreal centre, bool leading) const;
    void placeAddOn(const ModuleGrid &grid, const QFontMetricsF &metrics);

    const TextLayout *m_layout;
    QString m_text;
    QString m_addOn; // the add-on's digits, drawn above its bars
    int m_addOnFirst = 0; // the add-on's first module
    qreal m_addOnTop = 0; // the top of the add-on's bars
    qreal m_addOnBaseline = 0;
    QRectF m_addOnBand; // the digits' band above them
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
