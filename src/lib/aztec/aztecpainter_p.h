#pragma once

#include "bitvector_p.h"

#include <QColor>
#include <QImage>

#include <vector>

namespace Tarvik {

struct AztecSymbol;

// Places the modules of an Aztec symbol (ISO/IEC 24778, clause 6) on a canvas of the
// form's largest size, 27 x 27 (compact) or 151 x 151 (full), where every layer has
// a fixed place, and cuts the symbol out of it. Positions are relative to the centre
// module, x to the right and y downwards.
class AztecPainter
{
public:
    explicit AztecPainter(bool compact);

    // Bullseye and orientation marks; in full symbols the reference grid as well.
    void paintCore();
    // The layer stream (`padding` zero bits, then `data`, then `check`), outermost
    // layer first, each layer's four sides in turn.
    void paintLayers(int layers, int padding, const BitVector &data, const BitVector &check);
    // The mode message, clockwise round the core's outer ring from its top left.
    void paintModeMessage(const BitVector &modeMessage);
    // The symbol of `layers` layers, dark modules in `dark`, all others in `light`.
    QImage cropSymbol(int layers, QRgb dark, QRgb light) const;

    bool isDark(int x, int y) const { return m_modules[index(x, y)]; }

private:
    std::size_t index(int x, int y) const { return std::size_t((m_centre + y) * m_side + m_centre + x); }
    void setDark(int x, int y) { m_modules[index(x, y)] = 1; }
    void paintRing(int distance);

    bool m_compact;
    int m_side;
    int m_centre;
    std::vector<quint8> m_modules; // one per module, 1 for dark
};

// The finished symbol at one pixel per module in QImage::Format_RGB32.
QImage paintAztecSymbol(const AztecSymbol &symbol, const QColor &foreground, const QColor &background);

} // namespace Tarvik
