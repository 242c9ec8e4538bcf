#pragma once

#include "abstractbarcode_p.h"
#include "zxingwriter_p.h"

namespace Tarvik {

// A linear symbology drawn by the ZXing writer, one pixel row high, with the
// writer's own quiet zones.
template<ZXing::BarcodeFormat Format>
class ZXingOneDBarcode : public AbstractBarcodePrivate
{
public:
    ZXingOneDBarcode()
        : AbstractBarcodePrivate(Barcode::OneDimension)
    {
    }

    QImage paintImage() override
    {
        return writeSymbol(ZXing::MultiFormatWriter(Format), m_data, 1, 1, m_foreground, m_background);
    }
};

} // namespace Tarvik
