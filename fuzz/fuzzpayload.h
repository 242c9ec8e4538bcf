#pragma once

#include "fuzzinput.h"

#include <Tarvik/Barcode>

// Gives the barcode the rest of the input as UTF-16 text when `asText`, otherwise as
// bytes. Returns whether the payload can be written by the library's own encoders:
// text outside Latin-1 must give no symbol.
inline bool setRestAsPayload(Tarvik::Barcode &barcode, FuzzInput &input, bool asText)
{
    if (!asText) {
        barcode.setData(input.rest());
        return true;
    }
    const QString text = input.restAsUtf16();
    barcode.setData(text);
    for (const QChar c : text) {
        if (c.unicode() > 0xff)
            return false;
    }
    return true;
}
