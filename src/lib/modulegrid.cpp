#include "modulegrid_p.h"

#include <cstring>
#include <new>

namespace Tarvik {

namespace {

std::unique_ptr<quint8[]> allocateModules(int width, int height)
{
    if (width <= 0 || height <= 0)
        return nullptr;
    return std::unique_ptr<quint8[]>(new (std::nothrow) quint8[std::size_t(width) * std::size_t(height)]());
}

} // namespace

ModuleGrid::ModuleGrid(int width, int height, QMargins quietZone)
    : m_quietZone(quietZone)
    , m_modules(allocateModules(width, height))
{
    if (m_modules) {
        m_width = width;
        m_height = height;
    }
}

ModuleGrid::ModuleGrid(const ModuleGrid &other)
    : ModuleGrid(other.m_width, other.m_height, other.m_quietZone)
{
    if (m_modules)
        std::memcpy(m_modules.get(), other.m_modules.get(), std::size_t(m_width) * std::size_t(m_height));
}

ModuleGrid &ModuleGrid::operator=(const ModuleGrid &other)
{
    if (this != &other)
        *this = ModuleGrid(other);
    return *this;
}

QSize ModuleGrid::outerSize() const
{
    if (isEmpty())
        return QSize(0, 0);
    return QSize(m_quietZone.left() + m_width + m_quietZone.right(),
                 m_quietZone.top() + m_height + m_quietZone.bottom());
}

} // namespace Tarvik
