#pragma once

#include "modulegrid_p.h"

#include <QByteArrayView>
#include <QList>

#include <array>

namespace Tarvik {

// QR Code text in numeric, alphanumeric and 8-bit segments, chosen for the fewest
// bits (ISO/IEC 18004, annex J), behind an ECI header.

enum class QrMode { Numeric, Alphanumeric, Byte };

struct QrSegment
{
    QrMode mode;
    qsizetype begin;
    qsizetype length;

    bool operator==(const QrSegment &other) const = default;
};

// The bits of a segment's header, mode indicator and character count, by QrMode;
// negative for a mode the symbol lacks (Micro QR Code's smaller versions).
using QrHeaderBits = std::array<int, 3>;

// The segments that write `bytes` in the fewest bits with segments headed by
// `headerBits`, none split; empty when a byte fits none of the modes.
QList<QrSegment> fewestBitSegments(QByteArrayView bytes, const QrHeaderBits &headerBits);

// The segments that write `bytes` in the fewest bits at `version` (1 to 40; the width
// of the character counts changes after versions 9 and 26). A segment longer than
// its count can say is split.
QList<QrSegment> fewestBitSegments(QByteArrayView bytes, int version);

// The bits of an ECI header with a designator below 128 and of the segments at
// `version`, before the terminator.
int qrDataBits(const QList<QrSegment> &segments, int version);

// The symbol of `bytes` under ECI `eci` (below 128) at `version` (0: the smallest
// that holds it) and `level` (0 to 3 for L to H), without the quiet zone; empty when
// the data does not fit. libqrencode builds it from the segments where it keeps the
// version; where its count of the ECI header would make it choose a bigger one, the
// symbol is built here (qrsymbol_p.h).
ModuleGrid encodeQrSegments(QByteArrayView bytes, unsigned eci, int version, int level);

} // namespace Tarvik
