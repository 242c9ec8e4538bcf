/*
 * Checks the print options of the command line and turns them into a PrintOptions. read() takes
 * the options one by one and stops at the first bad value, with a message in error; options that
 * were not given stay without a value, so callers can tell them from given ones. The height goes
 * through readHeight(), which needs the size parsed before it. Conflicts between the options that
 * set the size of a module are looked for last, once each value has passed its own check.
 */
#include "printoptions.h"

#include "optionparsers.h"

#include <Tarvik/Barcode>

#include <QRegularExpression>

#include <cmath>

namespace {

// Whole-number fits and printed sizes stop making sense far below these; above
// them the image limits would refuse the symbol anyway.
constexpr int maximumScale = 65535;
constexpr qreal maximumDotsPerInch = 100'000;
constexpr qreal maximumModuleWidth = 100; // millimetres
// The height limit depends on the unit: 10000 passes as modules, while 10000mm is over the
// millimetre limit.
constexpr qreal maximumHeightModules = 10'000;
constexpr qreal maximumHeightMillimetres = 5'000;

std::optional<int> parseWholeNumber(const QString &text, int minimum, int maximum)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < minimum || value > maximum)
        return std::nullopt;
    return value;
}

// Returns nothing for text that is not a plain decimal, for zero and for values above maximum;
// maximum itself passes.
std::optional<qreal> parsePositiveNumber(const QString &text, qreal maximum)
{
    static const QRegularExpression pattern(QStringLiteral(R"(^\d*\.?\d+$|^\d+\.$)"));
    if (!pattern.match(text).hasMatch())
        return std::nullopt;
    const qreal value = text.toDouble();
    if (!(value > 0) || value > maximum)
        return std::nullopt;
    return value;
}

} // namespace

// Also runs whenever a PrintOptionParser is constructed, since the help text of --text lists these
// names.
QString linearTypeNames()
{
    QStringList names;
    for (const Tarvik::BarcodeType type : Tarvik::Barcode::types()) {
        if (Tarvik::Barcode::typeDimensions(type) == Tarvik::Barcode::OneDimension)
            names << Tarvik::Barcode::typeName(type);
    }
    return names.join(QStringLiteral(", "));
}

QList<QCommandLineOption> PrintOptionParser::options() const
{
    return {m_size, m_scale, m_moduleWidth, m_dpi, m_quietZone, m_height, m_text};
}

// The return value is the error message, so nothing means success: either no height was given or
// it has been stored in options.
std::optional<QString> PrintOptionParser::readHeight(const QCommandLineParser &parser,
                                                     PrintOptions &options) const
{
    if (!parser.isSet(m_height))
        return std::nullopt;
    QString text = parser.value(m_height).trimmed();
    BarHeight height;
    // The suffix picks both the unit and the limit: 22.85mm becomes 22.85 with millimetres set, 60
    // stays a count of modules. Only outer spaces were trimmed, so "25 mm" leaves a space before
    // the suffix and is refused.
    height.millimetres = text.endsWith(u"mm", Qt::CaseInsensitive);
    if (height.millimetres)
        text.chop(2);
    const std::optional<qreal> value
        = parsePositiveNumber(text, height.millimetres ? maximumHeightMillimetres : maximumHeightModules);
    if (!value)
        return QStringLiteral("bad height '%1' (expected modules above 0, at most %2, or millimetres with an "
                              "mm suffix, at most %3, for example 60 or 22.85mm)")
            .arg(parser.value(m_height))
            .arg(maximumHeightModules)
            .arg(maximumHeightMillimetres);
    height.value = *value;
    if (options.size)
        return QStringLiteral("--size gives the height already; leave out --height or --size");
    options.height = height;
    return std::nullopt;
}

std::optional<PrintOptions> PrintOptionParser::read(const QCommandLineParser &parser, QString *error) const
{
    PrintOptions options;
    if (parser.isSet(m_size)) {
        options.size = parseSize(parser.value(m_size));
        if (!options.size) {
            *error = QStringLiteral("bad size '%1' (expected WxH, for example 300x300)")
                         .arg(parser.value(m_size));
            return std::nullopt;
        }
    }
    if (parser.isSet(m_scale)) {
        options.scale = parseWholeNumber(parser.value(m_scale), 1, maximumScale);
        if (!options.scale) {
            *error = QStringLiteral("bad scale '%1' (expected whole pixels per module, 1 to %2)")
                         .arg(parser.value(m_scale))
                         .arg(maximumScale);
            return std::nullopt;
        }
    }
    if (parser.isSet(m_moduleWidth)) {
        options.moduleWidth = parsePositiveNumber(parser.value(m_moduleWidth), maximumModuleWidth);
        if (!options.moduleWidth) {
            *error = QStringLiteral("bad module width '%1' (expected millimetres above 0, at most %2, for "
                                    "example 0.33)")
                         .arg(parser.value(m_moduleWidth))
                         .arg(maximumModuleWidth);
            return std::nullopt;
        }
    }
    if (parser.isSet(m_dpi)) {
        options.dotsPerInch = parsePositiveNumber(parser.value(m_dpi), maximumDotsPerInch);
        if (!options.dotsPerInch) {
            *error = QStringLiteral("bad resolution '%1' (expected dots per inch above 0, at most %2, for "
                                    "example 300)")
                         .arg(parser.value(m_dpi))
                         .arg(maximumDotsPerInch);
            return std::nullopt;
        }
    }
    if (parser.isSet(m_quietZone)) {
        // Zero is a valid margin and differs from an option not given, which leaves quietZone
        // without a value.
        options.quietZone = parseWholeNumber(parser.value(m_quietZone), 0, maximumQuietZone);
        if (!options.quietZone) {
            *error = QStringLiteral("bad quiet zone '%1' (expected whole modules, 0 to %2)")
                         .arg(parser.value(m_quietZone))
                         .arg(maximumQuietZone);
            return std::nullopt;
        }
    }
    options.text = parser.isSet(m_text);
    if (const std::optional<QString> message = readHeight(parser, options)) {
        *error = *message;
        return std::nullopt;
    }

    // Counts the options given: --size 300x300 with --scale 4 makes 2 and is refused, while 0 is
    // fine and leaves all three without a value.
    const int sizeOptions = int(options.size.has_value()) + int(options.scale.has_value())
        + int(options.moduleWidth.has_value());
    if (sizeOptions > 1) {
        *error = QStringLiteral(
            "choose one of --size, --scale and --module-width: each sets the size of a module");
        return std::nullopt;
    }
    return options;
}
