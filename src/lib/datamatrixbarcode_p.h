#pragma once

#include "abstractbarcode_p.h"

namespace Tarvik {

class DataMatrixBarcode : public AbstractBarcodePrivate
{
public:
    DataMatrixBarcode();
    QImage paintImage() override;
};

} // namespace Tarvik
