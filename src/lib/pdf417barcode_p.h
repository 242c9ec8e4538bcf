/*
 * Encodes text or bytes as a PDF417 symbol and suggests its size on screen.
 */
#pragma once

#include "abstractbarcode_p.h"

namespace Tarvik {

class Pdf417Barcode : public AbstractBarcodePrivate
{
public:
    Pdf417Barcode();
    ModuleGrid encodeGrid() override;
    QSizeF preferredSize(qreal devicePixelRatio) const override;
};

} // namespace Tarvik
