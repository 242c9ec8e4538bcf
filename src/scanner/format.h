/*
 * Gives each symbology its own bit, so that one integer holds a set of them, and makes keys and
 * sets known to Qt's meta-object system.
 */
#pragma once

#include "tarvikscanner_export.h"

#include <QFlags>
#include <QMetaType>
#include <QObject>

namespace Tarvik {

namespace Format {
Q_NAMESPACE_EXPORT(TARVIKSCANNER_EXPORT)

enum BarcodeFormat {
    // Adds no bit to a set it is combined with.
    NoFormat = 0,
    Aztec = 0x1,
    Codabar = 0x2,
    Code39 = 0x4,
    Code93 = 0x8,
    Code128 = 0x10,
    DataBar = 0x20,
    DataBarExpanded = 0x40,
    DataMatrix = 0x80,
    EAN8 = 0x100,
    EAN13 = 0x200,
    ITF = 0x400,
    MaxiCode = 0x800,
    PDF417 = 0x1000,
    QRCode = 0x2000,
    UPCA = 0x4000,
    UPCE = 0x8000,
    MicroQRCode = 0x10000,
};
Q_ENUM_NS(BarcodeFormat)

Q_DECLARE_FLAGS(BarcodeFormats, BarcodeFormat)
Q_FLAG_NS(BarcodeFormats)

} // namespace Format
} // namespace Tarvik

// Makes Code39 | EAN8 a typed set holding 0x104 instead of a plain int.
Q_DECLARE_OPERATORS_FOR_FLAGS(Tarvik::Format::BarcodeFormats)
