#pragma once

#include "bitvector_p.h"
#include "modulegrid_p.h"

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
    int radius() const { return m_radius; }
    bool isDark(int x, int y) const { return m_grid.isDark(m_radius + x, m_radius + y); }
    // The symbol's modules; an Aztec symbol has no quiet zone.
    const ModuleGrid &grid() const { return m_grid; }
    ModuleGrid takeGrid() { return std::move(m_grid); }

private:
    void setDark(int x, int y) { m_grid.setDark(m_radius + x, m_radius + y); }
    void paintRing(int distance);

    bool m_compact;
    int m_layers;
    int m_radius; // distance of the outermost ring from the centre
    ModuleGrid m_grid;
};

// The finished symbol's modules.
ModuleGrid paintAztecSymbol(const AztecSymbol &symbol);

} // namespace Tarvik
