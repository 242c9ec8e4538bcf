#pragma once

#include <Tarvik/Barcode>

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>

#include <optional>

// The options of `tarvik encode` that shape the symbol: error correction, size
// and form, GS1 data. Which symbologies take each is the library's to say
// (Barcode::supportedOptions()).
class SymbolArguments
{
public:
    QList<QCommandLineOption> options() const;

    // The options the arguments ask for, checked against the symbology: an option
    // the symbology has not, or a value out of range, is bad usage and gives nothing,
    // with `error` set to the message to print.
    std::optional<Tarvik::SymbolOptions> read(const QCommandLineParser &parser, Tarvik::BarcodeType type,
                                              QString *error) const;
};
