#pragma once

#include "fuzzinput.h"

#include <Tarvik/Barcode>

#include <algorithm>

// The most a repeated payload grows to: far beyond the symbols, long enough for a
// cost that grows faster than the payload to show.
constexpr qsizetype maximumRepeatedPayload = 1 << 16;

// The fuzzer rarely builds long runs of its own; repeating a short payload makes
// runs of digits, control characters or specials thousands of characters long.
// `exponent` (0 to 15) asks for 2^exponent copies, at most maximumRepeatedPayload bytes.
inline qsizetype repeatCount(qsizetype length, int exponent)
{
    return length == 0 ? 1
                       : std::max<qsizetype>(
                           1, std::min<qsizetype>(qsizetype(1) << exponent, maximumRepeatedPayload / length));
}

// Gives the barcode the rest of the input, repeated as repeatCount() says, as UTF-16
// text when `asText`, otherwise as bytes. Returns whether the payload can be written
// by the library's own encoders: text outside Latin-1 must give no symbol.
inline bool setRestAsPayload(Tarvik::Barcode &barcode, FuzzInput &input, bool asText, int exponent = 0)
{
    if (!asText) {
        const QByteArray bytes = input.rest();
        barcode.setData(bytes.repeated(repeatCount(bytes.size(), exponent)));
        return true;
    }
    QString text = input.restAsUtf16();
    for (const QChar c : std::as_const(text)) {
        if (c.unicode() > 0xff) {
            barcode.setData(text);
            return false;
        }
    }
    barcode.setData(text.repeated(repeatCount(text.size() * 2, exponent)));
    return true;
}
