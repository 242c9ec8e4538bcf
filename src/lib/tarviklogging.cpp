#include "tarviklogging_p.h"

namespace Tarvik {
// Debug traces of the encoders stay off unless the application enables them.
Q_LOGGING_CATEGORY(lcTarvik, "vx.tarvik", QtInfoMsg)
} // namespace Tarvik
