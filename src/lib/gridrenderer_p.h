#pragma once

#include "modulegrid_p.h"

#include <QColor>
#include <QImage>

namespace Tarvik {

// The one place where modules become pixels. Every symbology is drawn alike: dark
// modules in the foreground, light modules and the quiet zone in the background, both
// colours exactly as given, alpha included, in QImage::Format_ARGB32. Each module
// becomes a solid block of scaleX x scaleY pixels; a null image for an empty grid, a
// factor below 1 or an image that cannot be allocated.
QImage renderImage(const ModuleGrid &grid, const QColor &foreground, const QColor &background, int scaleX = 1,
                   int scaleY = 1);

} // namespace Tarvik
