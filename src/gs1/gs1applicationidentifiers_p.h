#pragma once

#include <QByteArrayView>
#include <QString>

namespace Tarvik {

// The GS1 application identifiers (GS1 General Specifications, section 3.2) that
// element strings are checked against, and what each one's data must look like.
struct Gs1ApplicationIdentifier
{
    // The table gives each identifier, or a run of them that share one format
    // (310n: 3100 to 3109), as a range of numbers of `digits` digits.
    int first;
    int last;
    int digits;
    // The data's components in order, separated by spaces: a character set (N
    // digits, X the 82 characters of GS1's set 82, Y set 39, Z set 64), a length
    // ("14" exactly, "..20" one to 20, "0..17" an optional part of up to 17; only
    // the last component varies in length) and optional checks after
    // commas: "csum" (GS1 check digit), "yymmdd", "yymmd0" (the day may be 00),
    // "hh", "hhmm".
    const char *format;
};

// The entry for the identifier at the start of `text`, which holds only the
// identifier's digits (2 to 4) or starts with them; nullptr for an unknown one.
const Gs1ApplicationIdentifier *findApplicationIdentifier(QByteArrayView text);

// Element strings whose identifier starts with one of the two-digit prefixes of
// GS1's predefined-length table need no separator after them: readers know their
// length. Every other element string but the last is followed by one. Returns the
// identifier's and data's length together, or 0 when not predefined.
int predefinedLength(QByteArrayView identifier);

// The shortest and longest data the identifier takes.
int minimumDataLength(const Gs1ApplicationIdentifier &identifier);
int maximumDataLength(const Gs1ApplicationIdentifier &identifier);

// Why `data` is no valid data for the identifier written `ai`, or an empty string.
QString checkGs1Data(QByteArrayView ai, const Gs1ApplicationIdentifier &identifier, QByteArrayView data);

// The GS1 check digit (mod 10, weights 3 and 1 from the right) of `digits`.
int gs1CheckDigit(QByteArrayView digits);

} // namespace Tarvik
