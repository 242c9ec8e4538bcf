/*
 * Encodes text, bytes or GS1 data as a QR Code module grid.
 */
#pragma once

#include "abstractbarcode_p.h"

namespace Tarvik {

class QRCodeBarcode : public AbstractBarcodePrivate
{
public:
    QRCodeBarcode();
    ModuleGrid encodeGrid() override;
};

} // namespace Tarvik
