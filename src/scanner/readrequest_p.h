#pragma once

#include "format.h"
#include "scanoptions.h"

namespace Tarvik {

// How the reader tells dark from light: by the neighbourhood of each pixel (its
// default), or against the fixed threshold of mid grey, which reads some evenly lit
// symbols whose modules the local average blurs together.
enum class Binarization { LocalAverage, FixedThreshold };

// What one read asks of the reader, made from the options of a scan and handed down
// whole from the scan to the reader bridge, which alone turns it into the reader's
// options: a new reader option is a field here and a line in readerOptionsFor().
struct ReadRequest
{
    Format::BarcodeFormats formats = Format::NoFormat; // NoFormat: every symbology
    Binarization binarization = Binarization::LocalAverage;
    bool thorough = false; // retried when the first read finds nothing
    bool code39FullAscii = true; // full-ASCII pairs expanded where the symbol is full ASCII

    static ReadRequest of(Format::BarcodeFormats formats, const ScanOptions &options = ScanOptions())
    {
        return {formats, Binarization::LocalAverage, options.thorough(), options.code39FullAscii()};
    }

    ReadRequest withFormats(Format::BarcodeFormats other) const
    {
        ReadRequest request = *this;
        request.formats = other;
        return request;
    }

    ReadRequest withBinarization(Binarization other) const
    {
        ReadRequest request = *this;
        request.binarization = other;
        return request;
    }
};

} // namespace Tarvik
