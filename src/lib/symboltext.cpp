#include "symboltext_p.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Tarvik {

namespace {

// The font the project installs on Debian (fonts-dejavu-core); any sans serif
// stands in where it is missing.
QFont textFont(qreal pixelSize)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(qMax(1, qRound(pixelSize)));
    return font;
}

// Text below this height in device pixels is not legible; the bars keep the whole
// height then.
constexpr qreal minimumLegiblePixels = 7;
// The text's nominal size relative to the module: EAN-13 digits at their nominal
// size are about 2.75 mm high under modules of 0.33 mm.
constexpr qreal fontModules = 8;
// The gap between bars and text, and how far a retail symbol's guard bars reach below
// the other bars (GS1: 5 modules).
constexpr qreal gapModules = 0.5;
constexpr qreal guardModules = 5;
// A retail symbol's digits are seven modules wide, in its groups and in the quiet zone.
constexpr int digitModules = 7;
// UPC's digits outside the bars, against those under them.
constexpr qreal outsideDigitScale = 0.75;
// An add-on's digits stand over its seven-module digits, which follow its four-module
// start nine modules apart.
constexpr int addOnStartModules = 4;
constexpr int addOnDigitPitch = 9;

} // namespace

QString printableText(const QString &text)
{
    QString printable = text;
    for (QChar &c : printable) {
        if (c.category() == QChar::Other_Control)
            c = QChar::ReplacementCharacter;
    }
    return printable;
}

SymbolTextPlacement::SymbolTextPlacement(const SymbolText &text, const ModuleGrid &grid, const QRectF &target,
                                         qreal moduleWidth, qreal deviceScale)
    : m_layout(text.layout)
    , m_text(text.text)
    , m_target(target)
    , m_left(target.left() + grid.quietZone().left() * moduleWidth)
    , m_moduleWidth(moduleWidth)
    , m_symbolWidth(grid.width() * moduleWidth)
{
    m_barBottom = target.bottom();
    m_guardBottom = target.bottom();
    m_addOnTop = target.top();
    if (m_text.isEmpty() || grid.isEmpty() || moduleWidth <= 0)
        return;
    // A retail layout needs its symbol's modules and digits, and an add-on's beside
    // them; anything else is centred.
    if (m_layout) {
        const qsizetype plus = m_text.indexOf(u'+');
        const QString addOn = plus < 0 ? QString() : m_text.mid(plus + 1);
        const int width = m_layout->symbolWidth + (addOn.isEmpty() ? 0 : addOnGap + addOnWidth(addOn.size()));
        if (grid.width() == width && (plus < 0 ? m_text.size() : plus) == m_layout->digitCount()) {
            m_text.truncate(m_layout->digitCount());
            m_addOn = addOn;
            m_addOnFirst = m_layout->symbolWidth + addOnGap;
            m_symbolWidth = m_layout->symbolWidth * moduleWidth;
        } else {
            m_layout = nullptr;
        }
    }

    qreal pixelSize = fontModules * moduleWidth;
    // Centred text shrinks to the symbol's width rather than reach past it.
    if (!m_layout) {
        const qreal width = QFontMetricsF(textFont(pixelSize)).horizontalAdvance(m_text);
        if (width > m_symbolWidth)
            pixelSize *= m_symbolWidth / width;
    }
    m_font = textFont(pixelSize);
    const QFontMetricsF metrics(m_font);
    const qreal gap = gapModules * moduleWidth;
    const qreal textHeight = metrics.ascent() + metrics.descent();
    if (m_font.pixelSize() * deviceScale < minimumLegiblePixels || textHeight + gap > target.height() / 2)
        return;

    m_visible = true;
    m_baseline = target.bottom() - metrics.descent();
    // Digits carry no descenders: their top is the cap height above the baseline.
    const qreal textTop = m_layout ? m_baseline - metrics.capHeight() : target.bottom() - textHeight;
    m_barBottom = textTop - gap;
    m_guardBottom = m_layout ? qMin(target.bottom(), m_barBottom + guardModules * moduleWidth) : m_barBottom;
    m_band = QRectF(target.left(), m_barBottom, target.width(), target.bottom() - m_barBottom);
    if (!m_addOn.isEmpty())
        placeAddOn(grid, metrics);
}

// GS1: the add-on's digits stand above its bars, which start below them and reach down
// as far as the guard bars.
void SymbolTextPlacement::placeAddOn(const ModuleGrid &grid, const QFontMetricsF &metrics)
{
    m_addOnBaseline = m_target.top() + metrics.capHeight();
    m_addOnTop = m_addOnBaseline + gapModules * m_moduleWidth;
    const qreal left = m_left + m_addOnFirst * m_moduleWidth;
    m_addOnBand = QRectF(left, m_target.top(), (grid.width() - m_addOnFirst) * m_moduleWidth,
                         m_addOnTop - m_target.top());
}

bool SymbolTextPlacement::isGuard(int x) const
{
    if (!m_addOn.isEmpty() && x >= m_addOnFirst)
        return true;
    return m_layout
        && std::any_of(
               m_layout->guards.cbegin(), m_layout->guards.cend(),
               [x](const TextLayout::ModuleRange &guard) { return x >= guard.first && x < guard.end; });
}

qreal SymbolTextPlacement::barBottom(int x) const
{
    return isGuard(x) ? m_guardBottom : m_barBottom;
}

qreal SymbolTextPlacement::barTop(int x) const
{
    return m_visible && !m_addOn.isEmpty() && x >= m_addOnFirst ? m_addOnTop : m_target.top();
}

std::vector<TextRun> SymbolTextPlacement::runs() const
{
    if (!m_visible)
        return {};
    if (m_layout)
        return retailRuns(QFontMetricsF(m_font));
    return {{m_text, m_left + m_symbolWidth / 2, m_baseline}};
}

std::vector<TextRun> SymbolTextPlacement::retailRuns(const QFontMetricsF &) const
{
    std::vector<TextRun> runs;
    // Digits outside the bars stand in the quiet zone a module off the guards.
    const qreal outside = (digitModules / 2.0 + 1) * m_moduleWidth;
    const QString leading = m_text.left(m_layout->leadingDigits);
    if (!leading.isEmpty())
        runs.push_back(outsideRun(leading, m_left - outside, true));
    qsizetype next = leading.size();
    for (const TextLayout::DigitGroup &group : m_layout->groups) {
        for (int i = 0; i < group.digits; ++i) {
            const qreal slot = (group.firstModule + digitModules * i + digitModules / 2.0) * m_moduleWidth;
            runs.push_back({m_text.mid(next++, 1), m_left + slot, m_baseline});
        }
    }
    const QString trailing = m_text.mid(next);
    if (!trailing.isEmpty())
        runs.push_back(outsideRun(trailing, m_left + m_symbolWidth + outside, false));
    for (qsizetype i = 0; i < m_addOn.size(); ++i) {
        const int first = m_addOnFirst + addOnStartModules + addOnDigitPitch * int(i);
        runs.push_back(
            {m_addOn.mid(i, 1), m_left + (first + digitModules / 2.0) * m_moduleWidth, m_addOnBaseline});
    }
    return runs;
}

// Digits left or right of the bars, centred on `centre` or moved in to the target's
// edge when a narrow quiet zone leaves less room; smaller for UPC.
TextRun SymbolTextPlacement::outsideRun(const QString &digits, qreal centre, bool leading) const
{
    const qreal size = m_layout->smallOutsideDigits ? outsideDigitScale : 1;
    const qreal width = QFontMetricsF(textFont(m_font.pixelSize() * size)).horizontalAdvance(digits);
    const qreal x
        = leading ? qMax(centre, m_target.left() + width / 2) : qMin(centre, m_target.right() - width / 2);
    return {digits, x, m_baseline, size};
}

void SymbolTextPlacement::draw(QPainter *painter, const QColor &color) const
{
    if (!m_visible)
        return;
    painter->save();
    painter->setPen(color);
    for (const TextRun &run : runs()) {
        const QFont font = run.size == 1 ? m_font : textFont(m_font.pixelSize() * run.size);
        painter->setFont(font);
        painter->drawText(
            QPointF(run.centre - QFontMetricsF(font).horizontalAdvance(run.text) / 2, run.baseline),
            run.text);
    }
    painter->restore();
}

void SymbolTextPlacement::paintUnderBars(QPainter *painter, const ModuleGrid &grid, const QColor &foreground,
                                         const QColor &background) const
{
    if (!m_visible)
        return;
    painter->save();
    painter->setCompositionMode(QPainter::CompositionMode_Source);
    painter->fillRect(m_band, background);
    if (!m_addOn.isEmpty())
        painter->fillRect(m_addOnBand, background);
    if (m_guardBottom > m_barBottom) {
        for (int y = 0; y < grid.height(); ++y) {
            grid.forEachRun(y, [&](int x, int length, bool dark) {
                if (dark && isGuard(x))
                    painter->fillRect(QRectF(m_left + x * m_moduleWidth, m_barBottom, length * m_moduleWidth,
                                             m_guardBottom - m_barBottom),
                                      foreground);
            });
        }
    }
    painter->restore();
    draw(painter, foreground);
}

} // namespace Tarvik
