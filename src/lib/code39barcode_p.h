#pragma once

#include "abstractbarcode_p.h"

#include <QList>
#include <QStringView>

namespace Tarvik {

class Code39Barcode : public AbstractBarcodePrivate
{
public:
    Code39Barcode();
    ModuleGrid encodeGrid() override;
    SymbolText humanReadableText() const override;
};

// The first nine characters of a pattern of '0' and '1' as booleans, true for '1'.
QList<bool> sequenceFromPattern(QStringView pattern);

} // namespace Tarvik
