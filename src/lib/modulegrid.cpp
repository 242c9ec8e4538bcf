/*
 * Manages the memory behind a grid of modules. The sizing and copy constructors go through
 * allocate(), which picks the inline array or the heap and leaves m_modules null on failure.
 * Copies and moves keep m_modules pointing into the object's own storage, and null marks an empty
 * grid.
 */
#include "modulegrid_p.h"

#include <cstring>
#include <new>

namespace Tarvik {

ModuleGrid::ModuleGrid(int width, int height, QMargins quietZone)
    : ModuleGrid(width, height, quietZone, Qt::Uninitialized)
{
    if (m_modules)
        std::memset(m_modules, 0, moduleCount());
}

ModuleGrid::ModuleGrid(int width, int height, QMargins quietZone, Qt::Initialization)
    : m_quietZone(quietZone)
{
    allocate(width, height);
}

void ModuleGrid::allocate(int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    // Widened before multiplying, since 65536 x 65536 would overflow an int.
    const std::size_t count = std::size_t(width) * std::size_t(height);
    if (count <= inlineModules) {
        m_modules = m_inline;
    } else {
        m_heap.reset(new (std::nothrow) quint8[count]);
        m_modules = m_heap.get();
    }
    // The size is set only once storage exists, so a failed allocation leaves 0 x 0.
    if (m_modules) {
        m_width = width;
        m_height = height;
    }
}

ModuleGrid::ModuleGrid(const ModuleGrid &other)
    : ModuleGrid(other.m_width, other.m_height, other.m_quietZone, Qt::Uninitialized)
{
    if (m_modules)
        std::memcpy(m_modules, other.m_modules, moduleCount());
}

ModuleGrid &ModuleGrid::operator=(const ModuleGrid &other)
{
    if (this != &other)
        *this = ModuleGrid(other);
    return *this;
}

ModuleGrid::ModuleGrid(ModuleGrid &&other) noexcept
{
    *this = std::move(other);
}

ModuleGrid &ModuleGrid::operator=(ModuleGrid &&other) noexcept
{
    if (this == &other)
        return *this;
    m_width = other.m_width;
    m_height = other.m_height;
    m_quietZone = other.m_quietZone;
    m_heap = std::move(other.m_heap);
    // Inline modules cannot change owner, so they are copied; moduleCount() relies on the size
    // taken over above.
    if (other.m_modules == other.m_inline) {
        std::memcpy(m_inline, other.m_inline, moduleCount());
        m_modules = m_inline;
    } else {
        // Null if other was empty, which empties this grid too.
        m_modules = m_heap.get();
    }
    other.m_width = other.m_height = 0;
    other.m_modules = nullptr;
    return *this;
}

void ModuleGrid::clear()
{
    m_width = m_height = 0;
    m_quietZone = {};
    m_modules = nullptr;
    m_heap.reset();
}

} // namespace Tarvik
