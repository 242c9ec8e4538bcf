#include "imageenlarger_p.h"

#include <cstring>

namespace Tarvik {

namespace {

template<typename Pixel>
void replicateRow(const uchar *source, int width, int sx, uchar *target)
{
    const auto *in = reinterpret_cast<const Pixel *>(source);
    auto *out = reinterpret_cast<Pixel *>(target);
    for (int x = 0; x < width; ++x) {
        const Pixel value = in[x];
        for (int k = 0; k < sx; ++k)
            *out++ = value;
    }
}

void replicateRowBytes(const uchar *source, int width, int bytesPerPixel, int sx, uchar *target)
{
    for (int x = 0; x < width; ++x, source += bytesPerPixel) {
        for (int k = 0; k < sx; ++k, target += bytesPerPixel)
            std::memcpy(target, source, bytesPerPixel);
    }
}

} // namespace

QImage enlargeImage(const QImage &source, int sx, int sy)
{
    if (source.depth() % 8 != 0)
        return source.scaled(source.width() * sx, source.height() * sy, Qt::IgnoreAspectRatio,
                             Qt::FastTransformation);

    // Painting through QPainter would blend over uninitialised memory and costs many
    // times a plain copy; each target row is instead built once by replicating the
    // source pixels and then copied for the remaining sy - 1 rows of its block.
    QImage target(source.width() * sx, source.height() * sy, source.format());
    if (target.isNull())
        return target;
    target.setColorTable(source.colorTable());
    const int bytesPerPixel = source.depth() / 8;
    const qsizetype rowBytes = qsizetype(target.width()) * bytesPerPixel;
    for (int y = 0; y < source.height(); ++y) {
        const uchar *in = source.constScanLine(y);
        uchar *first = target.scanLine(y * sy);
        if (bytesPerPixel == 4)
            replicateRow<quint32>(in, source.width(), sx, first);
        else
            replicateRowBytes(in, source.width(), bytesPerPixel, sx, first);
        for (int k = 1; k < sy; ++k)
            std::memcpy(target.scanLine(y * sy + k), first, rowBytes);
    }
    return target;
}

} // namespace Tarvik
