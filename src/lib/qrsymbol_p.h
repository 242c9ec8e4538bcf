#pragma once

#include "modulegrid_p.h"

#include <QByteArrayView>

namespace Tarvik {

// QR Code symbols (ISO/IEC 18004) built from their data codewords: error correction,
// module placement and the mask with the lowest penalty. Levels are 0 to 3 for L, M,
// Q and H, as libqrencode numbers them.
//
// libqrencode takes segments one by one, but its choice of version counts an ECI
// header 16 bits longer than it is, and it gives no way to ask for the version that
// the exact count allows: 20 euro signs, 60 bytes behind ECI 26, fit version 4 at
// level M and libqrencode makes version 5. Such symbols are built here.

// The data codewords of a version (1 to 40) at a level.
int qrDataCodewords(int version, int level);

// The symbol of `dataCodewords`, exactly qrDataCodewords(version, level) of them,
// without the quiet zone.
ModuleGrid buildQrSymbol(QByteArrayView dataCodewords, int version, int level);

} // namespace Tarvik
