/*
 * Turns the print options into the pixel size a symbol is drawn at, with a resolution to record
 * and a warning when rounding changes the module width. Scale is tried first, then module width,
 * then size, and the first one set decides; with none of them the barcode's own preferred size is
 * used. A module width is rounded to whole pixels for an image but stays exact for a drawing.
 */
#include "symbollayout.h"

#include <QtMath>

namespace {

constexpr qreal millimetresPerInch = 25.4;

QSizeF atModuleSize(const QSizeF &modules, Tarvik::Barcode::Dimensions dimensions, qreal moduleSize)
{
    const qreal rows = dimensions == Tarvik::Barcode::TwoDimensions
        ? modules.height()
        : qMax(modules.height(), linearHeightInModules);
    return QSizeF(modules.width() * moduleSize, rows * moduleSize);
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

    if (options.scale) {
        layout.pixels = atModuleSize(modules, dimensions, *options.scale);
    } else if (options.moduleWidth) {
        // Millimetres mean nothing without a resolution, so the default is recorded too when none
        // was given.
        layout.dotsPerInch = dotsPerInch;
        const qreal exact = *options.moduleWidth / millimetresPerInch * dotsPerInch;
        if (kind != OutputKind::Raster) {
            layout.pixels = atModuleSize(modules, dimensions, exact);
            return layout;
        }
        // At 96 dpi, 0.33 mm is 1.25 pixels and becomes 1, which prints as 0.265 mm: more than 5 %
        // off, so the warning is set.
        const int whole = qMax(1, qRound(exact));
        layout.pixels = atModuleSize(modules, dimensions, whole);
        const qreal printed = whole / dotsPerInch * millimetresPerInch;
        if (qAbs(printed - *options.moduleWidth) > 0.05 * *options.moduleWidth) {
            layout.warning
                = QStringLiteral("a module of %1 mm is %2 pixels at %3 dpi; the image has %4 pixels per "
                                 "module, %5 mm")
                      .arg(QString::number(*options.moduleWidth), QString::number(exact, 'f', 2),
                           QString::number(dotsPerInch))
                      .arg(whole)
                      .arg(QString::number(printed, 'f', 3));
        }
    } else if (options.size) {
        layout.pixels = kind == OutputKind::Raster ? *options.size
                                                   : fittedVectorSize(*options.size, modules, dimensions);
    } else {
        layout.pixels = barcode.preferredSize(1.0);
    }
    return layout;
}
