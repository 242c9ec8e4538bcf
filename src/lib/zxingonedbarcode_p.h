#pragma once

#include "abstractbarcode_p.h"
#include "zxingwriter_p.h"

namespace Tarvik {

// A linear symbology drawn by the ZXing writer, one pixel row high, between quiet
// zones of the given numbers of modules in place of the writer's own margins.
template<ZXing::BarcodeFormat Format, int LeftQuietZone, int RightQuietZone>
class ZXingOneDBarcode : public AbstractBarcodePrivate
{
public:
    ZXingOneDBarcode()
        : AbstractBarcodePrivate(Barcode::OneDimension)
    {
    }

    QImage paintImage() override
    {
        return writeLinearSymbol(ZXing::MultiFormatWriter(Format), m_data, LeftQuietZone, RightQuietZone,
                                 m_foreground, m_background);
    }
};

// The writer's default margins, 4 and 5 modules, are less than the 11 and 7 that GS1
// asks for at the sides of an EAN-13 symbol and that scanners at tills rely on.
using Ean13Barcode = ZXingOneDBarcode<ZXing::BarcodeFormat::EAN13, 11, 7>;

} // namespace Tarvik
