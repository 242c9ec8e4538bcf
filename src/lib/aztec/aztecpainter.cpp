#include "aztecpainter_p.h"

#include "aztecbarcode_p.h"

#include <QPainter>

#include <array>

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

AztecPainter::AztecPainter(bool compact, int layers)
    : m_compact(compact)
    , m_layers(layers)
    , m_radius(layerRadius(compact, layers))
    , m_side(2 * m_radius + 1)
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
    // The index of every data position in stream order: each layer's left side, then
    // its bottom, right and top sides, which are the left side turned counter-clockwise
    // about the centre a quarter turn at a time, (x, y) becoming (y, -x), (-x, -y)
    // and (-y, x).
    std::vector<std::size_t> positions(std::size_t(padding + data.size() + check.size()));
    std::size_t *next = positions.data();
    struct Position
    {
        int x;
        int y;
    };
    std::vector<Position> side;
    side.reserve(std::size_t(2 * m_side));
    for (int layer = m_layers; layer >= 1; --layer) {
        // The left side: two columns, outer first in each row. The inner column steps
        // over a grid column, and the side then stops one row earlier.
        const int r = layerRadius(m_compact, layer);
        const bool stepped = !m_compact && onGrid(-r + 1);
        const int inner = stepped ? -r + 2 : -r + 1;
        const int last = r - 2 - (stepped ? 1 : 0);
        side.clear();
        for (int y = -r; y <= last; ++y) {
            if (m_compact || !onGrid(y)) {
                side.push_back({-r, y});
                side.push_back({inner, y});
            }
        }
        for (const Position &p : side)
            *next++ = index(p.x, p.y);
        for (const Position &p : side)
            *next++ = index(p.y, -p.x);
        for (const Position &p : side)
            *next++ = index(-p.x, -p.y);
        for (const Position &p : side)
            *next++ = index(-p.y, p.x);
    }
    Q_ASSERT(next == positions.data() + positions.size());

    // The padding bits are zeros and leave their modules light. Every other position
    // is written, dark or not: the bits are as good as random, and a branch on them
    // would be mispredicted half of the time.
    const std::size_t *position = positions.data() + padding;
    for (const BitVector *part : {&data, &check}) {
        for (int i = 0; i < part->size(); ++i)
            m_modules[*position++] = part->at(i);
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

QImage AztecPainter::toImage(QRgb dark, QRgb light) const
{
    QImage image(m_side, m_side, QImage::Format_RGB32);
    const quint8 *module = m_modules.data();
    const QRgb difference = dark ^ light;
    uchar *line = image.bits();
    for (int row = 0; row < m_side; ++row, line += image.bytesPerLine()) {
        auto *pixel = reinterpret_cast<QRgb *>(line);
        // Modules are 0 or 1; selecting by mask keeps their unpredictable pattern away
        // from the branch predictor.
        for (int column = 0; column < m_side; ++column)
            pixel[column] = light ^ (difference & (0u - *module++));
    }
    return image;
}

QImage paintAztecSymbol(const AztecSymbol &symbol, const QColor &foreground, const QColor &background)
{
    AztecPainter painter(symbol.compact, symbol.layers);
    painter.paintCore();
    painter.paintLayers(symbol.padding, symbol.data, symbol.check);
    painter.paintModeMessage(symbol.modeMessage);
    return painter.toImage(darkPixel(foreground, background), lightPixel(background));
}

} // namespace Tarvik
