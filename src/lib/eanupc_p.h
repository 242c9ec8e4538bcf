#pragma once

#include "encoder_p.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace Tarvik {

// The EAN/UPC family: EAN-13, EAN-8, UPC-A and UPC-E, each with an optional EAN-2 or
// EAN-5 add-on written after a '+' ("4006381333931+12").
Encoded encodeEan13(const QVariant &data, const SymbolOptions &options);
Encoded encodeEan8(const QVariant &data, const SymbolOptions &options);
Encoded encodeUpcA(const QVariant &data, const SymbolOptions &options);
Encoded encodeUpcE(const QVariant &data, const SymbolOptions &options);

namespace EanUpc {

// The GS1 modulo-10 check digit of `digits` (without it): weights 3 and 1 from the right.
int checkDigit(QStringView digits);

// The 11 digits of the UPC-A number (without check digit) that the number system and
// six digits of a UPC-E symbol stand for.
QString expandUpcE(QStringView numberSystemAndDigits);

// The number system and six digits of the UPC-E symbol of an 11-digit UPC-A number
// (without check digit), or nothing when the number has no UPC-E form.
std::optional<QString> compressUpcA(QStringView upcA);

} // namespace EanUpc

} // namespace Tarvik
