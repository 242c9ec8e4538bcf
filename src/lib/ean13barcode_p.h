#pragma once

#include "abstractbarcode_p.h"

namespace Tarvik {

// EAN-13 through the ZXing writer: 12 digits, to which the check digit is added, or 13
// with a correct check digit.
class Ean13Barcode : public AbstractBarcodePrivate
{
public:
    Ean13Barcode();
    ModuleGrid encodeGrid() override;
    SymbolText humanReadableText() const override;

private:
    QString reason() const;
};

} // namespace Tarvik
