#pragma once

#include "bitvector_p.h"

#include <QColor>
#include <QImage>

#include <vector>

namespace Tarvik {

struct AztecSymbol;

// Places the modules of an Aztec symbol (ISO/IEC 24778, clause 6). Positions are
// relative to the centre module, x to the right and y downwards, so every layer,
// the core and the reference grid keep their coordinates whatever the symbol's size.
class AztecPainter
{
public:
    AztecPainter(bool compact, int layers);

    // Bullseye and orientation marks; in full symbols the reference grid as well.
    void paintCore();
    // The layer stream (`padding` zero bits, then `data`, then `check`), outermost
    // layer first, each layer's four sides in turn.
    void paintLayers(int padding, const BitVector &data, const BitVector &check);
    // The mode message, clockwise round the core's outer ring from its top left.
    void paintModeMessage(const BitVector &modeMessage);
    // The symbol, dark modules in `dark`, all others in `light`.
    QImage toImage(QRgb dark, QRgb light) const;

    int radius() const { return m_radius; }
    bool isDark(int x, int y) const { return m_modules[index(x, y)]; }

private:
    std::size_t index(int x, int y) const { return std::size_t((m_radius + y) * m_side + m_radius + x); }
    void setDark(int x, int y) { m_modules[index(x, y)] = 1; }
    void paintRing(int distance);

    bool m_compact;
    int m_layers;
    int m_radius; // distance of the outermost ring from the centre
    int m_side;
    std::vector<quint8> m_modules; // one per module, row by row, 1 for dark
};

// The finished symbol at one pixel per module in QImage::Format_RGB32.
QImage paintAztecSymbol(const AztecSymbol &symbol, const QColor &foreground, const QColor &background);

} // namespace Tarvik
