#include "aztecpainter_p.h"

#include "aztecbarcode_p.h"

#include <array>
#include <mutex>
#include <vector>

namespace Tarvik {

namespace {

// Distance of each layer's outer ring from the centre. Full layers step by three where
// they would otherwise meet a reference grid line.
constexpr std::array<int, 4> compactRadius {7, 9, 11, 13};
constexpr std::array<int, 32> fullRadius {9,  11, 13, 15, 18, 20, 22, 24, 26, 28, 30, 33, 35, 37, 39, 41,
                                          43, 45, 47, 50, 52, 54, 56, 58, 60, 62, 65, 67, 69, 71, 73, 75};

// Every 16th row and column from the centre belongs to the reference grid.
constexpr bool onGrid(int coordinate)
{
    return coordinate % 16 == 0;
}

int layerRadius(bool compact, int layer)
{
    return compact ? compactRadius[layer - 1] : fullRadius[layer - 1];
}

// The module index, row by row in a symbol of radius `radius`, of every data position in
// stream order: each layer's left side, then its bottom, right and top sides, which are
// the left side turned counter-clockwise about the centre a quarter turn at a time,
// (x, y) becoming (y, -x), (-x, -y) and (-y, x). They depend on the configuration
// alone, so each is built once.
std::vector<quint32> buildPositions(bool compact, int layers)
{
    const int radius = layerRadius(compact, layers);
    const int side = 2 * radius + 1;
    const auto index = [radius, side](int x, int y) { return quint32((radius + y) * side + radius + x); };
    struct Position
    {
        int x;
        int y;
    };
    std::vector<quint32> positions;
    positions.reserve(std::size_t(((compact ? 88 : 112) + 16 * layers) * layers));
    std::vector<Position> leftSide;
    leftSide.reserve(std::size_t(2 * side));
    for (int layer = layers; layer >= 1; --layer) {
        // The left side: two columns, outer first in each row. The inner column steps
        // over a grid column, and the side then stops one row earlier.
        const int r = layerRadius(compact, layer);
        const bool stepped = !compact && onGrid(-r + 1);
        const int inner = stepped ? -r + 2 : -r + 1;
        const int last = r - 2 - (stepped ? 1 : 0);
        leftSide.clear();
        for (int y = -r; y <= last; ++y) {
            if (compact || !onGrid(y)) {
                leftSide.push_back({-r, y});
                leftSide.push_back({inner, y});
            }
        }
        for (const Position &p : leftSide)
            positions.push_back(index(p.x, p.y));
        for (const Position &p : leftSide)
            positions.push_back(index(p.y, -p.x));
        for (const Position &p : leftSide)
            positions.push_back(index(-p.x, -p.y));
        for (const Position &p : leftSide)
            positions.push_back(index(-p.y, p.x));
    }
    return positions;
}

const std::vector<quint32> &layerPositions(bool compact, int layers)
{
    constexpr int configurations = int(compactRadius.size() + fullRadius.size());
    static std::array<std::once_flag, configurations> built;
    static std::array<std::vector<quint32>, configurations> positions;
    const int slot = compact ? layers - 1 : int(compactRadius.size()) + layers - 1;
    std::call_once(built[slot], [&] { positions[slot] = buildPositions(compact, layers); });
    return positions[slot];
}

} // namespace

AztecPainter::AztecPainter(bool compact, int layers)
    : m_compact(compact)
    , m_layers(layers)
    , m_radius(layerRadius(compact, layers))
    , m_grid(2 * m_radius + 1, 2 * m_radius + 1)
{
}

void AztecPainter::paintRing(int distance)
{
    for (int t = -distance; t <= distance; ++t) {
        setDark(t, -distance);
        setDark(t, distance);
        setDark(-distance, t);
        setDark(distance, t);
    }
}

void AztecPainter::paintCore()
{
    if (!m_compact) {
        // Grid lines alternate dark and light, dark at even coordinates. Inside the
        // core those dark modules all fall on the bullseye's dark rings, so the lines
        // can run straight through it.
        const int end = m_radius - m_radius % 2;
        for (int k = 0; k <= m_radius; k += 16) {
            for (int t = -end; t <= end; t += 2) {
                setDark(-k, t);
                setDark(k, t);
                setDark(t, -k);
                setDark(t, k);
            }
        }
    }

    const int outer = m_compact ? 5 : 7;
    setDark(0, 0);
    for (int distance = 2; distance < outer; distance += 2)
        paintRing(distance);

    // Orientation marks: three modules at the top left, two at the top right, one at
    // the bottom right.
    setDark(-outer, -outer);
    setDark(-outer + 1, -outer);
    setDark(-outer, -outer + 1);
    setDark(outer, -outer);
    setDark(outer, -outer + 1);
    setDark(outer, outer - 1);
}

void AztecPainter::paintLayers(int padding, const BitVector &data, const BitVector &check)
{
    const std::vector<quint32> &positions = layerPositions(m_compact, m_layers);
    Q_ASSERT(positions.size() == std::size_t(padding + data.size() + check.size()));

    // The padding bits are zeros and leave their modules light. Every other position
    // is written, dark or not: the bits are as good as random, and a branch on them
    // would be mispredicted half of the time.
    quint8 *modules = m_grid.row(0);
    const quint32 *position = positions.data() + padding;
    for (const BitVector *part : {&data, &check}) {
        // Byte by byte from the vector's storage, least significant bit first.
        const uchar *bytes = part->constData();
        for (int i = 0; i < part->size(); ++i)
            modules[*position++] = (bytes[i / 8] >> (i % 8)) & 1;
    }
}

void AztecPainter::paintModeMessage(const BitVector &modeMessage)
{
    // Compact: seven modules per side, offsets -3 ... 3. Full: ten, offsets -5 ... 5
    // leaving out the middle module, which belongs to the reference grid.
    const int distance = m_compact ? 5 : 7;
    const int reach = m_compact ? 3 : 5;
    int bit = 0;
    for (int quarter = 0; quarter < 4; ++quarter) {
        for (int offset = -reach; offset <= reach; ++offset) {
            if (!m_compact && offset == 0)
                continue;
            if (!modeMessage.at(bit++))
                continue;
            switch (quarter) {
            case 0:
                setDark(offset, -distance); // top, left to right
                break;
            case 1:
                setDark(distance, offset); // right, downwards
                break;
            case 2:
                setDark(-offset, distance); // bottom, right to left
                break;
            default:
                setDark(-distance, -offset); // left, upwards
                break;
            }
        }
    }
    Q_ASSERT(bit == modeMessage.size());
}

ModuleGrid paintAztecSymbol(const AztecSymbol &symbol)
{
    AztecPainter painter(symbol.compact, symbol.layers);
    painter.paintCore();
    painter.paintLayers(symbol.padding, symbol.data, symbol.check);
    painter.paintModeMessage(symbol.modeMessage);
    return painter.takeGrid();
}

} // namespace Tarvik
