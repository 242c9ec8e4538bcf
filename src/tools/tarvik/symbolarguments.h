#pragma once

#include <Tarvik/Barcode>

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>

#include <optional>

// The options of `tarvik encode` that shape the symbol: error correction, size
// and form, GS1 data.
class SymbolArguments
{
public:
    SymbolArguments();

    QList<QCommandLineOption> options() const;

    // The options the arguments ask for, checked against the symbology: an option
    // the symbology has not, or a value out of range, is bad usage and gives nothing,
    // with `error` set to the message to print.
    std::optional<Tarvik::SymbolOptions> read(const QCommandLineParser &parser, Tarvik::BarcodeType type,
                                              QString *error) const;

private:
    QCommandLineOption m_ecc;
    QCommandLineOption m_version;
    QCommandLineOption m_layers;
    QCommandLineOption m_compact;
    QCommandLineOption m_fullRange;
    QCommandLineOption m_square;
    QCommandLineOption m_rectangular;
    QCommandLineOption m_symbolSize;
    QCommandLineOption m_columns;
    QCommandLineOption m_gs1;
    QCommandLineOption m_fullAscii;
};
