/*
 * Encodes the payload through libdmtx as a Data Matrix grid, at most 132 × 132 modules.
 */
#pragma once

#include "abstractbarcode_p.h"

namespace Tarvik {

class DataMatrixBarcode : public AbstractBarcodePrivate
{
public:
    DataMatrixBarcode();
    ModuleGrid encodeGrid() override;
};

} // namespace Tarvik
