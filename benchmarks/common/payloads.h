#pragma once

#include <QByteArray>

namespace BenchmarkSupport {

enum class Alphabet { Text, Code39, Digits };

// Text as a label or a record would carry it, within a symbology's alphabet (mixed
// text, the upper-case set of Code 39 and Code 93, or the digits of an EAN-13), of
// `size` bytes and with no white space at its ends (QR Code and Data Matrix trim text).
inline QByteArray payload(Alphabet alphabet, int size)
{
    if (alphabet == Alphabet::Digits)
        return QByteArrayLiteral("4006381333931");
    const char *const text = alphabet == Alphabet::Code39
        ? "INVOICE 2024-0117 3 X WIDGET $9.99 BATCH K7/42 LOT 0815 +25% "
        : "Invoice 2024-0117: 3 x Widget @ $9.99, shipped to 221B Baker Street. "
          "Batch K7/42 (LOT 0815) best before 31.12.2026; https://example.org/track?id=48151623 ";
    QByteArray bytes;
    while (bytes.size() < size)
        bytes += text;
    bytes.truncate(size);
    if (bytes.endsWith(' '))
        bytes.back() = '.';
    return bytes;
}

} // namespace BenchmarkSupport
