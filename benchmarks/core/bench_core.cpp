// Rendering a module grid enlarged, against the memory-bandwidth floor (filling an
// image of the same size) and against QPainter enlarging a one-pixel-per-module image.
#include "gridrenderer_p.h"

#include <benchmark/benchmark.h>

#include <QPainter>

namespace {

struct Enlargement
{
    QSize symbol;
    int sx;
    int sy;
    int rowHeight; // stacked symbols repeat each row of modules
};

// A 29 x 29 symbol to about 1000 x 1000, a 300 x 1 linear symbol to 600 x 100, and a
// PDF417 symbol of 150 x 40, whose rows are four modules high, to 900 x 240.
const Enlargement cases[]
    = {{QSize(29, 29), 34, 34, 1}, {QSize(300, 1), 2, 100, 1}, {QSize(150, 40), 6, 6, 4}};

bool isDark(const Enlargement &c, int x, int y)
{
    return (x * 7 + y / c.rowHeight * 3) % 5 < 2;
}

Tarvik::ModuleGrid checkerboardGrid(const Enlargement &c)
{
    Tarvik::ModuleGrid grid(c.symbol.width(), c.symbol.height());
    for (int y = 0; y < grid.height(); ++y) {
        for (int x = 0; x < grid.width(); ++x)
            grid.setDark(x, y, isDark(c, x, y));
    }
    return grid;
}

QImage checkerboard(const Enlargement &c)
{
    QImage image(c.symbol, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, isDark(c, x, y) ? 0xff000000 : 0xffffffff);
    }
    return image;
}

void BM_Enlarge(benchmark::State &state)
{
    const Enlargement &c = cases[state.range(0)];
    const Tarvik::ModuleGrid grid = checkerboardGrid(c);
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
    const QImage symbol = checkerboard(c);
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

BENCHMARK(BM_Enlarge)->DenseRange(0, 2)->UseRealTime();
BENCHMARK(BM_FillFloor)->DenseRange(0, 2)->UseRealTime();
BENCHMARK(BM_PainterDrawImage)->DenseRange(0, 2)->UseRealTime();

BENCHMARK_MAIN();
