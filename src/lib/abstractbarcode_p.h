#pragma once

#include "barcode.h"
#include "encoder_p.h"
#include "symboloptions.h"

#include <QColor>
#include <QImage>
#include <QVariant>

namespace Tarvik {

struct Symbology;

// The state of one Barcode: its symbology's row, the payload, options and colours, and
// what they give, cached: the encoded symbol (or its refusal) and its image at one pixel
// per module. Encoding is the row's function; this class only decides when to call it.
//
// The name stays from the time this was the base of every encoder, since the exported
// constructor Barcode(std::unique_ptr<AbstractBarcodePrivate> &&) carries it.
class AbstractBarcodePrivate final
{
public:
    explicit AbstractBarcodePrivate(const Symbology &symbology);
    ~AbstractBarcodePrivate();

    AbstractBarcodePrivate(const AbstractBarcodePrivate &) = delete;
    AbstractBarcodePrivate &operator=(const AbstractBarcodePrivate &) = delete;

    const Symbology &symbology() const { return *m_symbology; }

    bool isEmpty() const;
    // Encodes the payload unless its symbol is known; a refused payload is tried again.
    void recompute();
    const Encoded &symbol() const { return m_symbol; }
    const ModuleGrid &grid() const { return m_symbol.grid; }
    // Why there is no symbol: NoDataError without a payload, else the encoder's refusal.
    Barcode::Error error() const;
    // The cached image at one pixel per module, rendered from the grid on first use.
    const QImage &image();
    // The grid's size with its quiet zone, the symbol's size at one pixel per module.
    QSize symbolSize() const { return m_symbol.grid.outerSize(); }
    bool sizeTooSmall(const QSizeF &size) const;
    QSizeF preferredSize(qreal devicePixelRatio) const;
    // The text to draw under the symbol: empty unless it is shown and the symbol is linear.
    SymbolText shownText() const;

    const QVariant &data() const { return m_data; }
    template<typename T> void setData(const T &data)
    {
        m_data.setValue(data); // in place when the variant already holds this type
        dropSymbol();
    }
    const SymbolOptions &options() const { return m_options; }
    void setOptions(const SymbolOptions &options);
    QColor foreground() const { return m_foreground; }
    void setForeground(const QColor &color);
    QColor background() const { return m_background; }
    void setBackground(const QColor &color);
    int quietZone() const { return m_quietZone; }
    // Replaces the symbology's quiet zone by `modules` on each side it has one (all
    // four for two-dimensional symbols, left and right for linear ones); -1 restores
    // the symbology's own.
    void setQuietZone(int modules);
    qreal barHeight() const { return m_barHeight; }
    void setBarHeight(qreal modules) { m_barHeight = modules; }
    // The bars' height in modules that the symbology's standard asks for at modules
    // `moduleMillimetres` wide; 0 for symbols without bars.
    qreal standardBarHeight(qreal moduleMillimetres) const;
    // The height in modules of a linear symbol whose bars are `barHeight` high: with
    // the text under them where it is shown and has room.
    qreal heightWithText(qreal barHeight) const;
    bool isTextVisible() const { return m_textVisible; }
    // Text outside the bars widens a quiet zone too small for it.
    void setTextVisible(bool visible);

private:
    // The row's encoding, or the refusal of an option the row does not list.
    Encoded encode() const;
    void dropSymbol();
    void applyQuietZone();

    const Symbology *m_symbology;
    QVariant m_data;
    SymbolOptions m_options;
    Encoded m_symbol;
    QImage m_cache;
    QColor m_foreground = Qt::black;
    QColor m_background = Qt::white;
    QMargins m_symbologyQuietZone; // as encoded, while m_quietZone overrides it
    int m_quietZone = -1;
    qreal m_barHeight = 0;
    bool m_textVisible = false;
};

} // namespace Tarvik
