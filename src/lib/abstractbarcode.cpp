/*
 * Turns a payload and its options into a symbol grid, then into a picture, doing each step only
 * when its result is absent. Setters that affect the encoding call dropSymbol(), after which
 * recompute() has to run before the grid, text or error describe the new state. Setters for
 * margins, text and colours keep the grid and discard just the cached image, which image() renders
 * again on demand. Margins are stored in the grid itself, so they are reapplied whenever the
 * requested quiet zone or the shown text changes.
 */
#include "abstractbarcode_p.h"

#include "symboldrawing_p.h"

#include "gridrenderer_p.h"
#include "symbologies_p.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

namespace Tarvik {

// Keeps the address alone, so the symbology must outlive this object.
AbstractBarcodePrivate::AbstractBarcodePrivate(const Symbology &symbology)
    : m_symbology(&symbology)
{
}

AbstractBarcodePrivate::~AbstractBarcodePrivate() = default;

bool AbstractBarcodePrivate::isEmpty() const
{
    // Read in place: toString() and toByteArray() would copy, if only a reference.
    switch (m_data.typeId()) {
    case QMetaType::QString:
        return static_cast<const QString *>(m_data.constData())->isEmpty();
    case QMetaType::QByteArray:
        return static_cast<const QByteArray *>(m_data.constData())->isEmpty();
    // A payload of another type counts as empty, so recompute() does not encode it.
    default:
        return true;
    }
}

Encoded AbstractBarcodePrivate::encode() const
{
    // Most barcodes set no option; one comparison tells.
    static const SymbolOptions none;
    // Options are checked before the encoder runs, so an unsupported one gives a refusal with its
    // reason instead of a symbol.
    if (m_options != none) {
        const QString reason = unsupportedOption(m_options, *m_symbology);
        if (!reason.isEmpty())
            return Encoded::refusal(Barcode::UnsupportedOptionError, reason);
    }
    return m_symbology->encode(m_data, m_options);
}

void AbstractBarcodePrivate::recompute()
{
    // A grid that is present counts as current; a change to the encoder's input must clear it
    // first.
    if (!m_symbol.grid.isEmpty() || isEmpty())
        return;
    m_symbol = encode();
    if (m_symbol.isRefused())
        return;
    // The symbology's margins are a fallback for encoders that set none.
    if (m_symbol.grid.quietZone().isNull())
        m_symbol.grid.setQuietZone(m_symbology->quietZone);
    m_symbol.text.layout = m_symbology->textLayout;
    // Saved before any override, so that a later negative setting can restore it.
    m_symbologyQuietZone = m_symbol.grid.quietZone();
    if (m_quietZone >= 0)
        applyQuietZone();
}

Barcode::Error AbstractBarcodePrivate::error() const
{
    // An empty payload is never encoded, so it is reported here and not through the symbol's own
    // error.
    return isEmpty() ? Barcode::NoDataError : m_symbol.error;
}

void AbstractBarcodePrivate::setQuietZone(int modules)
{
    // Every negative value becomes -1, the symbology's own margins. Without a grid the value is
    // just stored, and recompute() applies it.
    m_quietZone = modules < 0 ? -1 : modules;
    if (m_symbol.grid.isEmpty())
        return;
    applyQuietZone();
    m_cache = QImage();
}

void AbstractBarcodePrivate::applyQuietZone()
{
    const int modules = m_quietZone;
    const int vertical = m_symbology->dimensions == Barcode::TwoDimensions ? modules : 0;
    // A request for 2 modules gives a linear symbol margins of 2, 0, 2, 0; the sides are then
    // widened where digits stand outside.
    QMargins margins = modules < 0 ? m_symbologyQuietZone : QMargins(modules, vertical, modules, vertical);
    // Digits outside the bars keep the room they stand in.
    if (const TextLayout *layout = shownText().layout) {
        if (layout->leadingDigits > 0)
            margins.setLeft(qMax(margins.left(), outsideDigitQuietZone));
        if (layout->trailingDigits > 0)
            margins.setRight(qMax(margins.right(), outsideDigitQuietZone));
    }
    m_symbol.grid.setQuietZone(margins);
}

void AbstractBarcodePrivate::setTextVisible(bool visible)
{
    m_textVisible = visible;
    if (m_symbol.grid.isEmpty())
        return;
    // Hiding or showing text changes whether outside digits need room.
    applyQuietZone();
    m_cache = QImage();
}

void AbstractBarcodePrivate::setOptions(const SymbolOptions &options)
{
    m_options = options;
    dropSymbol();
}

void AbstractBarcodePrivate::setForeground(const QColor &color)
{
    m_foreground = color;
    m_cache = QImage();
}

void AbstractBarcodePrivate::setBackground(const QColor &color)
{
    m_background = color;
    m_cache = QImage();
}

SymbolText AbstractBarcodePrivate::shownText() const
{
    if (!m_textVisible || m_symbology->dimensions != Barcode::OneDimension || m_symbol.grid.isEmpty())
        return {};
    if (!m_symbol.text.text.isEmpty())
        return m_symbol.text;
    // Without text from the encoder, the payload itself is shown in printable form.
    return {m_symbol.text.layout, printableText(payloadText(m_data))};
}

const QImage &AbstractBarcodePrivate::image()
{
    if (m_cache.isNull())
        m_cache = renderImage(m_symbol.grid, m_foreground, m_background);
    return m_cache;
}

bool AbstractBarcodePrivate::sizeTooSmall(const QSizeF &size) const
{
    const QSize symbol = symbolSize();
    return size.width() < qreal(symbol.width()) || size.height() < qreal(symbol.height());
}

// Layout and saved margins stay, since recompute() overwrites them on success.
void AbstractBarcodePrivate::dropSymbol()
{
    // In place: a payload is set once per symbol, and often.
    m_symbol.grid.clear();
    m_symbol.text.text.clear();
    m_symbol.error = Barcode::NoError;
    m_symbol.errorString.clear();
    m_cache = QImage();
}

// The result is in modules. With a share of 0.15, 200 modules of 0.25 mm and a 5 mm minimum, it is
// max(30, 20) = 30. The negated comparison also turns away NaN.
qreal AbstractBarcodePrivate::standardBarHeight(qreal moduleMillimetres) const
{
    const PrintHeight &height = m_symbology->printHeight;
    if (m_symbol.grid.isEmpty() || m_symbology->dimensions != Barcode::OneDimension
        || !(moduleMillimetres > 0))
        return 0;
    if (height.modules > 0)
        return height.modules;
    return qMax(height.lengthShare * m_symbol.grid.width(), height.minimumMillimetres / moduleMillimetres);
}

qreal AbstractBarcodePrivate::heightWithText(qreal barHeight) const
{
    // Text takes at most half the symbol's height; below that the bars keep it all.
    const qreal band = textBandHeight(m_symbol.grid, shownText());
    // Bars of 40 with a band of 10 give 50; a band of 50 adds nothing.
    return band > 0 && band <= barHeight ? barHeight + band : barHeight;
}

QSizeF AbstractBarcodePrivate::preferredSize(qreal devicePixelRatio) const
{
    const QSize symbol = symbolSize();
    const qreal w = symbol.width();
    const qreal h = symbol.height();
    // A ratio that is not a number takes the high-density factor.
    const qreal factor = devicePixelRatio < 2.0 ? m_symbology->screenScale : m_symbology->screenScale / 2.0;
    switch (m_symbology->dimensions) {
    case Barcode::TwoDimensions:
        return QSizeF(qRound(factor * w), qRound(factor * h));
    case Barcode::OneDimension:
        if (m_barHeight > 0)
            return QSizeF(factor * w, std::ceil(factor * heightWithText(m_barHeight)));
        // The floor of 50 is not multiplied by the factor.
        return QSizeF(factor * w, std::max(h, qreal(50)));
    default:
        return QSizeF(-1, -1);
    }
}

} // namespace Tarvik
