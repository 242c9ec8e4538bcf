#include "aztecpainter_p.h"

#include "aztecbarcode_p.h"

#include <QPainter>

#include <array>

namespace Tarvik {

namespace {

constexpr int compactCanvas = 27;
constexpr int fullCanvas = 151;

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

int radius(bool compact, int layer)
{
    return compact ? compactRadius[layer - 1] : fullRadius[layer - 1];
}

// RGB32 has no alpha: the background is taken as opaque, as QImage::fill does, and a
// translucent foreground is blended over it, as QPainter does.
QRgb lightPixel(const QColor &background)
{
    if (background.alpha() == 255)
        return background.rgb();
    QImage pixel(1, 1, QImage::Format_RGB32);
    pixel.fill(background);
    return pixel.pixel(0, 0);
}

QRgb darkPixel(const QColor &foreground, const QColor &background)
{
    if (foreground.alpha() == 255)
        return foreground.rgb();
    QImage pixel(1, 1, QImage::Format_RGB32);
    pixel.fill(background);
    QPainter painter(&pixel);
    painter.fillRect(0, 0, 1, 1, foreground);
    painter.end();
    return pixel.pixel(0, 0);
}

} // namespace

AztecPainter::AztecPainter(bool compact)
    : m_compact(compact)
    , m_side(compact ? compactCanvas : fullCanvas)
    , m_centre(m_side / 2)
    , m_modules(std::size_t(m_side * m_side), 0)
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
        for (int k = 0; k < m_centre; k += 16) {
            for (int t = -(m_centre - 1); t <= m_centre - 1; ++t) {
                if (t % 2 != 0)
                    continue;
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

void AztecPainter::paintLayers(int layers, int padding, const BitVector &data, const BitVector &check)
{
    // The canvas index of every data position in stream order. Each layer contributes
    // its left side and then the bottom, right and top sides.
    std::vector<std::size_t> positions;
    positions.reserve(std::size_t(padding + data.size() + check.size()));
    for (int layer = layers; layer >= 1; --layer) {
        // The left side: two columns, outer first in each row. The inner column steps
        // over a grid column, and the side then stops one row earlier.
        const int r = radius(m_compact, layer);
        const bool stepped = !m_compact && onGrid(-r + 1);
        const int inner = stepped ? -r + 2 : -r + 1;
        const int last = r - 2 - (stepped ? 1 : 0);
        const std::size_t leftSide = positions.size();
        for (int y = -r; y <= last; ++y) {
            if (!m_compact && onGrid(y))
                continue;
            positions.push_back(index(-r, y));
            positions.push_back(index(inner, y));
        }
        // The other sides are the left side turned counter-clockwise about the centre,
        // a quarter turn at a time: (x, y) becomes (y, -x).
        const std::size_t sideLength = positions.size() - leftSide;
        for (std::size_t i = leftSide; i < leftSide + 3 * sideLength; ++i) {
            const int x = int(positions[i] % std::size_t(m_side)) - m_centre;
            const int y = int(positions[i] / std::size_t(m_side)) - m_centre;
            positions.push_back(index(y, -x));
        }
    }
    Q_ASSERT(positions.size() == std::size_t(padding + data.size() + check.size()));

    const std::size_t *position = positions.data() + padding;
    for (const BitVector *part : {&data, &check}) {
        for (int i = 0; i < part->size(); ++i, ++position) {
            if (part->at(i))
                m_modules[*position] = 1;
        }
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

QImage AztecPainter::cropSymbol(int layers, QRgb dark, QRgb light) const
{
    const int r = radius(m_compact, layers);
    const int size = 2 * r + 1;
    QImage image(size, size, QImage::Format_RGB32);
    for (int row = 0; row < size; ++row) {
        auto *pixel = reinterpret_cast<QRgb *>(image.scanLine(row));
        const quint8 *module = m_modules.data() + index(-r, row - r);
        for (int column = 0; column < size; ++column)
            pixel[column] = module[column] ? dark : light;
    }
    return image;
}

QImage paintAztecSymbol(const AztecSymbol &symbol, const QColor &foreground, const QColor &background)
{
    AztecPainter painter(symbol.compact);
    painter.paintCore();
    painter.paintLayers(symbol.layers, symbol.padding, symbol.data, symbol.check);
    painter.paintModeMessage(symbol.modeMessage);
    return painter.cropSymbol(symbol.layers, darkPixel(foreground, background), lightPixel(background));
}

} // namespace Tarvik
