#include "qrmatrix_p.h"

#include <algorithm>
#include <cstdlib>

namespace Tarvik {

namespace {

bool bit(int value, int index)
{
    return (value >> index) & 1;
}

// The remainder of `value` times x^degree by the generator `polynomial` of that degree,
// appended to the value: the BCH codes of the format and version information.
int withBchCode(int value, int polynomial, int degree)
{
    int remainder = value;
    for (int i = 0; i < degree; ++i)
        remainder = (remainder << 1) ^ ((remainder >> (degree - 1)) * polynomial);
    return value << degree | (remainder & ((1 << degree) - 1));
}

// Flips the data modules where `masked(x, y)`.
template<typename Condition>
void flipWhere(std::vector<quint8> &dark, const std::vector<quint8> &function, int side, Condition masked)
{
    for (int y = 0, i = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x, ++i)
            dark[i] ^= quint8(!function[i] && masked(x, y));
    }
}

// Penalties N1 and N3 of one row or column of `length` modules, `stride` apart: runs
// of five or more equal modules, and the finder-like 1:1:3:1:1 with four light modules
// on one side, the light area around the symbol counting as light.
int linePenalty(const quint8 *line, int stride, int length)
{
    int penalty = 0;
    int run = 0;
    quint8 previous = 2;
    // The last eleven modules, the newest in bit 0, starting in the light margin.
    unsigned window = 0;
    constexpr unsigned lightBefore = 0b00001011101;
    constexpr unsigned lightAfter = 0b10111010000;
    for (int i = 0; i < length + 4; ++i) {
        const quint8 dark = i < length ? line[i * stride] : 0;
        window = ((window << 1) | dark) & 0x7FF;
        if ((window == lightBefore && i < length) || window == lightAfter)
            penalty += 40;
        if (i >= length)
            continue;
        if (dark == previous) {
            ++run;
        } else {
            if (run >= 5)
                penalty += 3 + (run - 5);
            run = 1;
            previous = dark;
        }
    }
    if (run >= 5)
        penalty += 3 + (run - 5);
    return penalty;
}

} // namespace

QrMatrix::QrMatrix(int version, const std::vector<int> &alignmentCentres)
    : m_version(version)
    , m_side(17 + 4 * version)
    , m_dark(std::size_t(m_side * m_side))
    , m_function(std::size_t(m_side * m_side))
{
    for (int i = 0; i < m_side; ++i) {
        setFunction(6, i, i % 2 == 0);
        setFunction(i, 6, i % 2 == 0);
    }
    drawFinder(3, 3);
    drawFinder(m_side - 4, 3);
    drawFinder(3, m_side - 4);
    const int last = int(alignmentCentres.size()) - 1;
    for (int i = 0; i <= last; ++i) {
        for (int j = 0; j <= last; ++j) {
            // Not over the three finder patterns.
            if ((i == 0 && j == 0) || (i == 0 && j == last) || (i == last && j == 0))
                continue;
            drawAlignment(alignmentCentres[i], alignmentCentres[j]);
        }
    }
    drawFormatInformation(0, 0); // reserves the area; drawn again once the mask is chosen
    drawVersionInformation();
}

void QrMatrix::setFunction(int x, int y, bool dark)
{
    m_dark[index(x, y)] = dark;
    m_function[index(x, y)] = true;
}

// The finder pattern with its light separator, clipped at the symbol's edges.
void QrMatrix::drawFinder(int centreX, int centreY)
{
    for (int dy = -4; dy <= 4; ++dy) {
        for (int dx = -4; dx <= 4; ++dx) {
            const int x = centreX + dx;
            const int y = centreY + dy;
            const int distance = std::max(std::abs(dx), std::abs(dy));
            if (x >= 0 && x < m_side && y >= 0 && y < m_side)
                setFunction(x, y, distance != 2 && distance != 4);
        }
    }
}

void QrMatrix::drawAlignment(int centreX, int centreY)
{
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx)
            setFunction(centreX + dx, centreY + dy, std::max(std::abs(dx), std::abs(dy)) != 1);
    }
}

void QrMatrix::drawFormatInformation(int level, int mask)
{
    // Table 12 numbers the levels M, L, H, Q.
    static constexpr int levelBits[4] = {1, 0, 3, 2};
    const int bits = withBchCode(levelBits[level] << 3 | mask, 0x537, 10) ^ 0x5412;
    for (int i = 0; i <= 5; ++i)
        setFunction(8, i, bit(bits, i));
    setFunction(8, 7, bit(bits, 6));
    setFunction(8, 8, bit(bits, 7));
    setFunction(7, 8, bit(bits, 8));
    for (int i = 9; i < 15; ++i)
        setFunction(14 - i, 8, bit(bits, i));
    for (int i = 0; i < 8; ++i)
        setFunction(m_side - 1 - i, 8, bit(bits, i));
    for (int i = 8; i < 15; ++i)
        setFunction(8, m_side - 15 + i, bit(bits, i));
    setFunction(8, m_side - 8, true); // the dark module
}

void QrMatrix::drawVersionInformation()
{
    if (m_version < 7)
        return;
    const int bits = withBchCode(m_version, 0x1F25, 12);
    for (int i = 0; i < 18; ++i) {
        const int across = m_side - 11 + i % 3;
        const int along = i / 3;
        setFunction(across, along, bit(bits, i));
        setFunction(along, across, bit(bits, i));
    }
}

void QrMatrix::placeCodewords(QByteArrayView codewords)
{
    const int bitCount = int(codewords.size()) * 8;
    int next = 0;
    // Column pairs from the right, upwards and downwards in turn, skipping the
    // vertical timing pattern; remainder bits stay light.
    for (int right = m_side - 1; right >= 1; right -= 2) {
        if (right == 6)
            right = 5;
        const bool upwards = ((right + 1) & 2) == 0;
        for (int step = 0; step < m_side; ++step) {
            const int y = upwards ? m_side - 1 - step : step;
            for (int x = right; x >= right - 1; --x) {
                if (m_function[index(x, y)] || next >= bitCount)
                    continue;
                m_dark[index(x, y)] = bit(uchar(codewords[next >> 3]), 7 - (next & 7));
                ++next;
            }
        }
    }
}

void QrMatrix::applyMask(int mask)
{
    // Table 10, one loop per mask so that the condition is not chosen for every module.
    switch (mask) {
    case 0:
        return flipWhere(m_dark, m_function, m_side, [](int x, int y) { return (x + y) % 2 == 0; });
    case 1:
        return flipWhere(m_dark, m_function, m_side, [](int, int y) { return y % 2 == 0; });
    case 2:
        return flipWhere(m_dark, m_function, m_side, [](int x, int) { return x % 3 == 0; });
    case 3:
        return flipWhere(m_dark, m_function, m_side, [](int x, int y) { return (x + y) % 3 == 0; });
    case 4:
        return flipWhere(m_dark, m_function, m_side, [](int x, int y) { return (x / 3 + y / 2) % 2 == 0; });
    case 5:
        return flipWhere(m_dark, m_function, m_side, [](int x, int y) { return x * y % 2 + x * y % 3 == 0; });
    case 6:
        return flipWhere(m_dark, m_function, m_side,
                         [](int x, int y) { return (x * y % 2 + x * y % 3) % 2 == 0; });
    default:
        return flipWhere(m_dark, m_function, m_side,
                         [](int x, int y) { return ((x + y) % 2 + x * y % 3) % 2 == 0; });
    }
}

int QrMatrix::penalty() const
{
    int penalty = 0;
    const quint8 *modules = m_dark.data();
    for (int i = 0; i < m_side; ++i)
        penalty += linePenalty(modules + i * m_side, 1, m_side) + linePenalty(modules + i, m_side, m_side);
    int darkModules = 0;
    for (int y = 0; y < m_side; ++y) {
        const quint8 *row = modules + y * m_side;
        for (int x = 0; x < m_side; ++x)
            darkModules += row[x];
        if (y + 1 == m_side)
            break;
        const quint8 *below = row + m_side;
        for (int x = 0; x + 1 < m_side; ++x) {
            if (row[x] == row[x + 1] && row[x] == below[x] && row[x] == below[x + 1])
                penalty += 3;
        }
    }
    const int total = m_side * m_side;
    penalty += 10 * (std::abs(20 * darkModules - 10 * total) / total);
    return penalty;
}

} // namespace Tarvik
