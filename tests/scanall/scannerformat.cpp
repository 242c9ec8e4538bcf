/*
 * Finds a symbology's scanner format by using its reader format name as an enum key; an unlisted
 * symbology or unknown name gives NoFormat.
 */
#include "scannerformat.h"

#include "symbologies_p.h"

#include <QMetaEnum>

Tarvik::Format::BarcodeFormat scannerFormatOf(int barcodeType)
{
    using Tarvik::Format::BarcodeFormat;
    const Tarvik::Symbology *symbology = Tarvik::findSymbology(Tarvik::BarcodeType(barcodeType));
    bool known = false;
    const int format
        = symbology ? QMetaEnum::fromType<BarcodeFormat>().keyToValue(symbology->readerFormat, &known) : 0;
    return known ? BarcodeFormat(format) : Tarvik::Format::NoFormat;
}
