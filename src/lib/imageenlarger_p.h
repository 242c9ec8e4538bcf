#pragma once

#include <QImage>

namespace Tarvik {

// Nearest-neighbour enlargement by whole factors: every source pixel becomes a
// solid sx × sy block holding exactly its value, alpha included.
QImage enlargeImage(const QImage &source, int sx, int sy);

} // namespace Tarvik
