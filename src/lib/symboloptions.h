/*
 * Carries the choices for building a symbol as a value whose copies share one data block. Setters
 * store what they are given without checking it and detach from other copies first. optionsSetIn()
 * later turns values that differ from their unset markers into Option flags, and
 * unsupportedOption() compares those with a symbology's row.
 */
#pragma once

#include "tarvik_export.h"

#include <QFlags>
#include <QSharedDataPointer>
#include <QSize>

#include <cstdint>

namespace Tarvik {

class SymbolOptionsPrivate;

class TARVIK_EXPORT SymbolOptions
{
public:
    // QR Code's four levels on the scale of errorCorrectionLevel().
    enum QRCodeLevel : int {
        LevelL = 0,
        LevelM = 1,
        LevelQ = 2,
        LevelH = 3,
    };

    enum SymbolForm : std::uint8_t {
        AnyForm = 0,
        SquareForm = 1, // Data Matrix
        RectangularForm = 2, // Data Matrix
        CompactForm = 3, // Aztec
        FullRangeForm = 4, // Aztec
    };

    // The options a symbology honours, as Barcode::supportedOptions() lists them.
    enum Option : unsigned {
        // One bit each, so that a symbology's row can be masked out: Version | Layers (0x6)
        // against a row with Version (0x2) leaves Layers (0x4).
        ErrorCorrectionLevel = 0x1,
        Version = 0x2,
        Layers = 0x4,
        Form = 0x8,
        MatrixSize = 0x10,
        Columns = 0x20,
        Gs1 = 0x40,
        FullAscii = 0x80,
    };
    Q_DECLARE_FLAGS(Options, Option)

    SymbolOptions();
    SymbolOptions(const SymbolOptions &other);
    SymbolOptions(SymbolOptions &&other) noexcept;
    SymbolOptions &operator=(const SymbolOptions &other);
    SymbolOptions &operator=(SymbolOptions &&other) noexcept;
    // Defined in the source file, because destroying the shared data needs the complete
    // SymbolOptionsPrivate.
    ~SymbolOptions();

    void swap(SymbolOptions &other) noexcept { d.swap(other.d); }

    bool operator==(const SymbolOptions &other) const;
    bool operator!=(const SymbolOptions &other) const { return !(*this == other); }

    bool isDefault() const;

    int errorCorrectionLevel() const;
    void setErrorCorrectionLevel(int level);

    int version() const;
    void setVersion(int version);

    int layers() const;
    void setLayers(int layers);

    SymbolForm form() const;
    void setForm(SymbolForm form);

    QSize matrixSize() const;
    // optionsSetIn() counts any empty size as unset, QSize(0, 8) included, while operator==
    // compares sizes exactly.
    void setMatrixSize(const QSize &size);

    int columns() const;
    void setColumns(int columns);

    bool isGs1() const;
    void setGs1(bool gs1);

    bool isFullAscii() const;
    void setFullAscii(bool fullAscii);

private:
    QSharedDataPointer<SymbolOptionsPrivate> d;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(SymbolOptions::Options)

} // namespace Tarvik

// Stays outside the namespace because it specialises Qt's QTypeInfo; it relies on the member
// swap().
Q_DECLARE_SHARED(Tarvik::SymbolOptions)
