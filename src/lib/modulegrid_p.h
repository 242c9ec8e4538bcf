#pragma once

#include <QMargins>
#include <QSize>
#include <QtGlobal>

#include <memory>

namespace Tarvik {

// The modules of one symbol, row by row, one byte each: 1 for a dark module, 0 for a
// light one. Linear symbols are one row high. The quiet zone is not stored as modules
// but kept as margins around them, so that whoever draws the grid decides how to fill
// it. An empty grid is no symbol.
//
// One byte per module rather than one bit: every source of modules (libqrencode, the
// ZXing writer, libdmtx, the Aztec painter) hands them over a byte each, so filling a
// grid is a masked copy and drawing one a select that the compiler vectorises.
class ModuleGrid
{
public:
    ModuleGrid() = default;
    // All modules light. The grid stays empty when its modules cannot be allocated,
    // so that an absurd size gives no symbol rather than an exception.
    ModuleGrid(int width, int height, QMargins quietZone = {});

    // Modules left uninitialised, for a source that writes every one of them.
    ModuleGrid(int width, int height, QMargins quietZone, Qt::Initialization);

    ModuleGrid(const ModuleGrid &other);
    ModuleGrid &operator=(const ModuleGrid &other);
    ModuleGrid(ModuleGrid &&other) noexcept;
    ModuleGrid &operator=(ModuleGrid &&other) noexcept;
    ~ModuleGrid() = default;

    bool isEmpty() const { return !m_modules; }
    void clear();
    // The symbol's own modules, without the quiet zone.
    int width() const { return m_width; }
    int height() const { return m_height; }
    QMargins quietZone() const { return m_quietZone; }
    void setQuietZone(QMargins quietZone) { m_quietZone = quietZone; }
    // Modules and quiet zone together; 0 x 0 for an empty grid.
    QSize outerSize() const
    {
        if (isEmpty())
            return QSize(0, 0);
        return QSize(m_quietZone.left() + m_width + m_quietZone.right(),
                     m_quietZone.top() + m_height + m_quietZone.bottom());
    }

    bool isDark(int x, int y) const { return m_modules[index(x, y)]; }
    void setDark(int x, int y, bool dark = true) { m_modules[index(x, y)] = dark; }
    // The width() modules of row y, each 0 or 1.
    quint8 *row(int y) { return m_modules + index(0, y); }
    const quint8 *row(int y) const { return m_modules + index(0, y); }

    // Calls f(x, length, dark) for each run of equal modules in row y, left to right.
    template<typename F> void forEachRun(int y, F &&f) const
    {
        const quint8 *modules = row(y);
        const int width = m_width; // f may write through a pointer that could alias it
        int start = 0;
        for (int x = 1; x <= width; ++x) {
            if (x == width || modules[x] != modules[start]) {
                f(start, x - start, modules[start] != 0);
                start = x;
            }
        }
    }

private:
    std::size_t index(int x, int y) const
    {
        Q_ASSERT(x >= 0 && x <= m_width && y >= 0 && y < m_height);
        return std::size_t(y) * std::size_t(m_width) + std::size_t(x);
    }

    void allocate(int width, int height);
    std::size_t moduleCount() const { return std::size_t(m_width) * std::size_t(m_height); }

    // Linear symbols and small matrices fit the grid itself, which saves an allocation
    // that costs a tenth of a short linear symbol.
    static constexpr std::size_t inlineModules = 256;

    int m_width = 0;
    int m_height = 0;
    QMargins m_quietZone;
    quint8 *m_modules = nullptr; // into m_inline or m_heap
    std::unique_ptr<quint8[]> m_heap;
    quint8 m_inline[inlineModules];
};

} // namespace Tarvik
