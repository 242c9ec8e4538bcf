#pragma once

#include <QByteArrayView>
#include <QtGlobal>

#include <vector>

namespace Tarvik {

// The modules of a QR Code symbol while it is built: the function patterns, the
// codewords in their zigzag, the format and version information, and the masks.
class QrMatrix
{
public:
    // Function patterns drawn, the format and version areas reserved.
    QrMatrix(int version, const std::vector<int> &alignmentCentres);

    int side() const { return m_side; }
    bool isDark(int x, int y) const { return m_dark[index(x, y)]; }

    // `codewords` fill every module left, in the order of ISO/IEC 18004, 7.7.3.
    void placeCodewords(QByteArrayView codewords);
    // Masks 0 to 7 (table 10), applied to the data modules only; applying a mask
    // again removes it.
    void applyMask(int mask);
    // Format information for a level (0 to 3 for L to H) and a mask, in both copies.
    void drawFormatInformation(int level, int mask);
    // The penalty of 7.8.3 for the symbol as it stands.
    int penalty() const;

private:
    int index(int x, int y) const { return y * m_side + x; }
    void setFunction(int x, int y, bool dark);
    void drawFinder(int centreX, int centreY);
    void drawAlignment(int centreX, int centreY);
    void drawVersionInformation();

    int m_version;
    int m_side;
    std::vector<quint8> m_dark; // 1 for a dark module, by row
    std::vector<quint8> m_function; // 1 for a module of a function pattern
};

} // namespace Tarvik
