#include "qrsymbol_p.h"

#include "qrmatrix_p.h"

#include <QByteArray>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <vector>

namespace Tarvik {

namespace {

// ISO/IEC 18004, table 9, by level (L, M, Q, H) and version: the error correction
// codewords of each block, and the number of blocks.
constexpr int eccCodewordsPerBlock[4][41] = {
    {0,  7,  10, 15, 20, 26, 18, 20, 24, 30, 18, 20, 24, 26, 30, 22, 24, 28, 30, 28, 28,
     28, 28, 30, 30, 26, 28, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
    {0,  10, 16, 26, 18, 24, 16, 18, 22, 22, 26, 30, 22, 22, 24, 24, 28, 28, 26, 26, 26,
     26, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28, 28},
    {0,  13, 22, 18, 26, 18, 24, 18, 22, 20, 24, 28, 26, 24, 20, 30, 24, 28, 28, 26, 30,
     28, 30, 30, 30, 30, 28, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
    {0,  17, 28, 22, 16, 22, 28, 26, 26, 24, 28, 24, 28, 22, 24, 24, 30, 28, 28, 26, 28,
     30, 24, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30},
};
constexpr int errorCorrectionBlocks[4][41] = {
    {0, 1, 1, 1,  1,  1,  2,  2,  2,  2,  4,  4,  4,  4,  4,  6,  6,  6,  6,  7, 8,
     8, 9, 9, 10, 12, 12, 12, 13, 14, 15, 16, 17, 18, 19, 19, 20, 21, 22, 24, 25},
    {0,  1,  1,  1,  2,  2,  4,  4,  4,  5,  5,  5,  8,  9,  9,  10, 10, 11, 13, 14, 16,
     17, 17, 18, 20, 21, 23, 25, 26, 28, 29, 31, 33, 35, 37, 38, 40, 43, 45, 47, 49},
    {0,  1,  1,  2,  2,  4,  4,  6,  6,  8,  8,  8,  10, 12, 16, 12, 17, 16, 18, 21, 20,
     23, 23, 25, 27, 29, 34, 34, 35, 38, 40, 43, 45, 48, 51, 53, 56, 59, 62, 65, 68},
    {0,  1,  1,  2,  4,  4,  4,  5,  6,  8,  8,  11, 11, 16, 16, 18, 16, 19, 21, 25, 25,
     25, 34, 30, 32, 35, 37, 40, 42, 45, 48, 51, 54, 57, 60, 63, 66, 70, 74, 77, 81},
};

int sideOf(int version)
{
    return 17 + 4 * version;
}

// The modules left for codewords once the function patterns are drawn.
int rawDataModules(int version)
{
    int modules = (16 * version + 128) * version + 64;
    if (version >= 2) {
        const int alignments = version / 7 + 2;
        modules -= (25 * alignments - 10) * alignments - 55;
        if (version >= 7)
            modules -= 36; // the two version information blocks
    }
    return modules;
}

// The centres of the alignment patterns along either axis (annex E).
std::vector<int> alignmentCentres(int version)
{
    if (version == 1)
        return {};
    const int count = version / 7 + 2;
    const int step = (version * 8 + count * 3 + 5) / (count * 4 - 4) * 2;
    std::vector<int> centres(count);
    centres[0] = 6;
    for (int i = count - 1, position = sideOf(version) - 7; i >= 1; --i, position -= step)
        centres[i] = position;
    return centres;
}

// GF(256) over x^8 + x^4 + x^3 + x^2 + 1, the field of QR Code's error correction.
struct Field
{
    std::array<quint8, 512> exp {};
    std::array<quint8, 256> log {};

    Field()
    {
        int value = 1;
        for (int i = 0; i < 255; ++i) {
            exp[i] = exp[i + 255] = quint8(value);
            log[value] = quint8(i);
            value <<= 1;
            if (value & 0x100)
                value ^= 0x11D;
        }
    }

    quint8 multiply(quint8 a, quint8 b) const { return a && b ? exp[log[a] + log[b]] : 0; }
};

const Field &field()
{
    static const Field instance;
    return instance;
}

// The check codewords of one block: the remainder of its data, times x^degree, by the
// generator with the roots alpha^0 to alpha^(degree - 1).
QByteArray checkCodewords(QByteArrayView data, int degree)
{
    const Field &gf = field();
    std::vector<quint8> generator(degree, 0); // x^degree left out: it is monic
    generator[degree - 1] = 1;
    for (int root = 0; root < degree; ++root) {
        for (int i = 0; i < degree; ++i) {
            generator[i] = gf.multiply(generator[i], gf.exp[root]);
            if (i + 1 < degree)
                generator[i] ^= generator[i + 1];
        }
    }
    QByteArray remainder(degree, '\0');
    for (const char byte : data) {
        const quint8 factor = quint8(byte) ^ quint8(remainder[0]);
        remainder.remove(0, 1);
        remainder.append('\0');
        for (int i = 0; i < degree; ++i)
            remainder[i] = char(quint8(remainder[i]) ^ gf.multiply(generator[i], factor));
    }
    return remainder;
}

// The data split into blocks, each followed by its check codewords, and interleaved
// codeword by codeword; the shorter blocks come first.
QByteArray interleavedCodewords(QByteArrayView data, int version, int level)
{
    const int blocks = errorCorrectionBlocks[level][version];
    const int degree = eccCodewordsPerBlock[level][version];
    const int total = rawDataModules(version) / 8;
    const int shortBlocks = blocks - total % blocks;
    const int shortLength = total / blocks; // data and check codewords of a short block
    std::vector<QByteArray> dataBlocks;
    std::vector<QByteArray> checkBlocks;
    for (int i = 0, start = 0; i < blocks; ++i) {
        const int length = shortLength - degree + (i < shortBlocks ? 0 : 1);
        dataBlocks.push_back(data.sliced(start, length).toByteArray());
        checkBlocks.push_back(checkCodewords(dataBlocks.back(), degree));
        start += length;
    }
    QByteArray result;
    result.reserve(total);
    for (int i = 0; i <= shortLength - degree; ++i) {
        for (const QByteArray &block : dataBlocks) {
            if (i < block.size())
                result.append(block[i]);
        }
    }
    for (int i = 0; i < degree; ++i) {
        for (const QByteArray &block : checkBlocks)
            result.append(block[i]);
    }
    return result;
}

} // namespace

int qrDataCodewords(int version, int level)
{
    return rawDataModules(version) / 8
        - eccCodewordsPerBlock[level][version] * errorCorrectionBlocks[level][version];
}

ModuleGrid buildQrSymbol(QByteArrayView dataCodewords, int version, int level)
{
    Q_ASSERT(dataCodewords.size() == qrDataCodewords(version, level));
    QrMatrix matrix(version, alignmentCentres(version));
    matrix.placeCodewords(interleavedCodewords(dataCodewords, version, level));
    int bestMask = 0;
    int lowestPenalty = std::numeric_limits<int>::max();
    for (int mask = 0; mask < 8; ++mask) {
        matrix.applyMask(mask);
        matrix.drawFormatInformation(level, mask);
        if (const int penalty = matrix.penalty(); penalty < lowestPenalty) {
            lowestPenalty = penalty;
            bestMask = mask;
        }
        matrix.applyMask(mask);
    }
    matrix.applyMask(bestMask);
    matrix.drawFormatInformation(level, bestMask);

    const int side = matrix.side();
    ModuleGrid grid(side, side, {}, Qt::Uninitialized);
    if (grid.isEmpty())
        return grid;
    for (int y = 0; y < side; ++y) {
        quint8 *row = grid.row(y);
        for (int x = 0; x < side; ++x)
            row[x] = matrix.isDark(x, y);
    }
    return grid;
}

} // namespace Tarvik
