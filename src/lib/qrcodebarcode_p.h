#pragma once

#include "abstractbarcode_p.h"

namespace Tarvik {

class QRCodeBarcode : public AbstractBarcodePrivate
{
public:
    QRCodeBarcode();
    QImage paintImage() override;
};

} // namespace Tarvik
