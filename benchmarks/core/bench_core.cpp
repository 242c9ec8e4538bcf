// Rendering a module grid enlarged, against the memory-bandwidth floor (filling an
// image of the same size) and against QPainter enlarging a one-pixel-per-module image.
#include "gridrenderer_p.h"

#include <benchmark/benchmark.h>

#include <QPainter>

namespace {

ModuleGrid checkerboardGrid(int width, int height)
{
    ModuleGrid grid(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            grid.setDark(x, y, (x * 7 + y * 3) % 5 < 2);
    }
    return grid;
}

QImage checkerboard(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, (x * 7 + y * 3) % 5 < 2 ? 0xff000000 : 0xffffffff);
    }
    return image;
}

struct Enlargement
{
    QSize symbol;
    int sx;
    int sy;
};

// A 29 x 29 symbol to about 1000 x 1000, and a 300 x 1 linear symbol to 600 x 100.
const Enlargement cases[] = {{QSize(29, 29), 34, 34}, {QSize(300, 1), 2, 100}};

void BM_Enlarge(benchmark::State &state)
{
    const Enlargement &c = cases[state.range(0)];
    const Tarvik::ModuleGrid grid = checkerboardGrid(c.symbol.width(), c.symbol.height());
    for (auto _ : state)
        benchmark::DoNotOptimize(Tarvik::renderImage(grid, Qt::black, Qt::white, c.sx, c.sy));
}

void BM_FillFloor(benchmark::State &state)
{
    const Enlargement &c = cases[state.range(0)];
    for (auto _ : state) {
        QImage image(c.symbol.width() * c.sx, c.symbol.height() * c.sy, QImage::Format_ARGB32);
        image.fill(Qt::white);
        benchmark::DoNotOptimize(image);
    }
}

void BM_PainterDrawImage(benchmark::State &state)
{
    const Enlargement &c = cases[state.range(0)];
    const QImage symbol = checkerboard(c.symbol.width(), c.symbol.height());
    for (auto _ : state) {
        QImage image(c.symbol.width() * c.sx, c.symbol.height() * c.sy, QImage::Format_ARGB32);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(image.rect(), symbol);
        painter.end();
        benchmark::DoNotOptimize(image);
    }
}

} // namespace

BENCHMARK(BM_Enlarge)->Arg(0)->Arg(1)->UseRealTime();
BENCHMARK(BM_FillFloor)->Arg(0)->Arg(1)->UseRealTime();
BENCHMARK(BM_PainterDrawImage)->Arg(0)->Arg(1)->UseRealTime();

BENCHMARK_MAIN();
