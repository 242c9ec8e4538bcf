#pragma once

#include "modulegrid_p.h"

#include <QByteArray>

namespace Tarvik {

// A GS1 QR Code of `data` (element strings with their separators) through the ZXing
// writer: FNC1 in first position, at `version` (0: the smallest that holds it) and
// `level` (0 to 3 for L to H). No quiet zone; an empty grid when the data does not
// fit.
//
// libqrencode 4.1 cannot write FNC1 in first position: QRinput_setFNC1First makes
// every encoding fail, and its FNC1 segment, appended by hand, is not written.
ModuleGrid writeGs1QRCode(const QByteArray &data, int version, int level);

} // namespace Tarvik
