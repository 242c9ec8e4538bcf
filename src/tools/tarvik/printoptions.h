#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QSizeF>
#include <QString>

#include <optional>

// How large `tarvik encode` draws a symbol and what it draws around it, as given
// on the command line. Pixels per module come from at most one of size, scale
// and module width; the resolution relates pixels to a printed size.
// The height of a linear symbol's bars: modules, or millimetres.
struct BarHeight
{
    qreal value = 0;
    bool millimetres = false;
};

struct PrintOptions
{
    std::optional<QSizeF> size; // --size WxH: fit into this many pixels
    std::optional<int> scale; // --scale N: pixels per module
    std::optional<qreal> moduleWidth; // --module-width MM: the printed module (X dimension)
    std::optional<qreal> dotsPerInch; // --dpi D
    std::optional<int> quietZone; // --quiet-zone N: modules of light margin
    std::optional<BarHeight> height; // --height H or Hmm: the bars of a linear symbol
    bool text = false; // --text: human-readable text under linear symbols
};

// The largest margin accepted: far more than any symbology asks for, small enough
// that the module count of a symbol cannot overflow.
constexpr int maximumQuietZone = 1000;

// The names of the linear symbologies, in the order of their numbers: "code39, code93,
// code128, ean13".
QString linearTypeNames();

class PrintOptionParser
{
public:
    QList<QCommandLineOption> options() const;

    // The options as parsed, or nothing with `error` set to the message to print.
    std::optional<PrintOptions> read(const QCommandLineParser &parser, QString *error) const;

private:
    std::optional<QString> readHeight(const QCommandLineParser &parser, PrintOptions &options) const;

    QCommandLineOption m_size {
        QStringLiteral("size"),
        QStringLiteral("Fit the image into WxH pixels (default: the preferred size at device "
                       "pixel ratio 1)."),
        QStringLiteral("WxH")};
    QCommandLineOption m_scale {
        QStringLiteral("scale"),
        QStringLiteral("Draw N pixels per module; linear symbols are 25 modules high unless --height "
                       "says otherwise."),
        QStringLiteral("N")};
    QCommandLineOption m_moduleWidth {
        QStringLiteral("module-width"),
        QStringLiteral(
            "Draw modules MM millimetres wide (the X dimension); images get the nearest whole number "
            "of pixels per module at --dpi."),
        QStringLiteral("MM")};
    QCommandLineOption m_dpi {
        QStringLiteral("dpi"),
        QStringLiteral("Resolution in dots per inch: written into PNG files, and with SVG and "
                       "PDF output the size of one pixel (default 96)."),
        QStringLiteral("D")};
    QCommandLineOption m_quietZone {
        QStringLiteral("quiet-zone"),
        QStringLiteral("Light margin of N modules around the symbol (default: the "
                       "symbology's own)."),
        QStringLiteral("N")};
    QCommandLineOption m_height {
        QStringLiteral("height"),
        QStringLiteral("Draw the bars of a linear symbol H modules high, or H millimetres with an mm "
                       "suffix (25mm), text below them (default: with --module-width and in SVG, EPS and "
                       "PDF files the standard's height, otherwise as --scale and --size give it)."),
        QStringLiteral("H")};
    QCommandLineOption m_text {
        QStringLiteral("text"),
        QStringLiteral("Print the content under linear symbols (%1).").arg(linearTypeNames())};
};
