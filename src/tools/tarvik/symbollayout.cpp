#include "symbollayout.h"

#include <QtMath>

#include <cmath>

namespace {

constexpr qreal millimetresPerInch = 25.4;

// A linear symbol's height in modules: its bars as --height gives them or, on the
// print route, as the symbology's standard asks, with the text below them; nothing
// keeps the height the pixel route has always had.
std::optional<qreal> linearRows(const PrintOptions &options, bool printRoute, const Tarvik::Barcode &barcode,
                                qreal moduleMillimetres)
{
    qreal bars = 0;
    if (options.height)
        bars
            = options.height->millimetres ? options.height->value / moduleMillimetres : options.height->value;
    else if (printRoute)
        bars = barcode.standardBarHeight(moduleMillimetres);
    if (!(bars > 0))
        return std::nullopt;
    return barcode.heightWithText(bars);
}

// Images take whole pixels: a linear symbol's rows round up, so that its bars are no
// shorter than asked.
QSizeF atModuleSize(const QSizeF &modules, Tarvik::Barcode::Dimensions dimensions, qreal moduleSize,
                    std::optional<qreal> rows, OutputKind kind)
{
    if (dimensions == Tarvik::Barcode::TwoDimensions)
        return modules * moduleSize;
    const qreal height
        = rows ? *rows * moduleSize : qMax(modules.height(), linearHeightInModules) * moduleSize;
    return QSizeF(modules.width() * moduleSize,
                  kind == OutputKind::Raster ? std::ceil(height - 1e-9) : height);
}

// How the printed module differs from the one asked for, where by more than 5 %.
QString moduleWarning(qreal asked, qreal exact, int whole, qreal dotsPerInch)
{
    const qreal printed = whole / dotsPerInch * millimetresPerInch;
    if (qAbs(printed - asked) <= 0.05 * asked)
        return {};
    return QStringLiteral(
               "a module of %1 mm is %2 pixels at %3 dpi; the image has %4 pixels per module, %5 mm")
        .arg(QString::number(asked), QString::number(exact, 'f', 2), QString::number(dotsPerInch))
        .arg(whole)
        .arg(QString::number(printed, 'f', 3));
}

// A vector drawing keeps square modules for two-dimensional symbols, so it fits
// inside the size; a linear one fills it.
QSizeF fittedVectorSize(const QSizeF &size, const QSizeF &modules, Tarvik::Barcode::Dimensions dimensions)
{
    if (dimensions != Tarvik::Barcode::TwoDimensions)
        return size;
    // The smaller ratio wins: 15 x 15 modules in a size of 100 x 60 give a factor of 4, so 60 x
    // 60.
    const qreal factor = qMin(size.width() / modules.width(), size.height() / modules.height());
    return modules * factor;
}

} // namespace

SymbolLayout layoutSymbol(const PrintOptions &options, OutputKind kind, const Tarvik::Barcode &barcode,
                          const QSizeF &modules)
{
    SymbolLayout layout;
    layout.dotsPerInch = options.dotsPerInch;
    const qreal dotsPerInch = options.dotsPerInch.value_or(defaultDotsPerInch);
    const Tarvik::Barcode::Dimensions dimensions = barcode.dimensions();
    const bool printRoute = options.moduleWidth || kind != OutputKind::Raster;
    const auto millimetres = [&](qreal pixels) { return pixels / dotsPerInch * millimetresPerInch; };

    if (options.size) {
        layout.pixels = kind == OutputKind::Raster ? *options.size
                                                   : fittedVectorSize(*options.size, modules, dimensions);
    } else if (options.moduleWidth) {
        layout.dotsPerInch = dotsPerInch;
        const qreal exact = *options.moduleWidth / millimetresPerInch * dotsPerInch;
        const qreal pixels = kind == OutputKind::Raster ? qMax(1, qRound(exact)) : exact;
        const std::optional<qreal> rows = linearRows(options, true, barcode, millimetres(pixels));
        layout.pixels = atModuleSize(modules, dimensions, pixels, rows, kind);
        if (kind == OutputKind::Raster)
            layout.warning = moduleWarning(*options.moduleWidth, exact, int(pixels), dotsPerInch);
    } else {
        // --scale, or the preferred size's pixels per module.
        const qreal pixels
            = options.scale ? *options.scale : barcode.preferredSize(1.0).width() / modules.width();
        const std::optional<qreal> rows = linearRows(options, printRoute, barcode, millimetres(pixels));
        layout.pixels = options.scale || rows ? atModuleSize(modules, dimensions, pixels, rows, kind)
                                              : barcode.preferredSize(1.0);
    }
    return layout;
}
