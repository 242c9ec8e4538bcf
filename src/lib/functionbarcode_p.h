#pragma once

#include "abstractbarcode_p.h"
#include "encoder_p.h"

namespace Tarvik {

// A barcode whose symbol comes from an encoder function, for the table's rows of
// symbologies that are written as such functions.
template<EncodeFunction encode, Barcode::Dimensions dimensions>
class FunctionBarcode : public AbstractBarcodePrivate
{
public:
    FunctionBarcode()
        : AbstractBarcodePrivate(dimensions)
    {
    }

    ModuleGrid encodeGrid() override
    {
        Encoded encoded = encode(m_data, m_options);
        if (encoded.isRefused())
            return refuse(encoded.errorString);
        m_text = encoded.text;
        return std::move(encoded.grid);
    }

    SymbolText humanReadableText() const override
    {
        return m_text.text.isEmpty() ? AbstractBarcodePrivate::humanReadableText() : m_text;
    }

private:
    SymbolText m_text;
};

} // namespace Tarvik
