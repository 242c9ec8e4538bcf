#pragma once

// How many QR Code finder patterns the reader would see in a grey picture, estimated
// before it reads one: readers before 3.0 try every three of the patterns they find as
// the corners of one symbol, so on a picture tiled with them that search alone can take
// hundreds of times as long as the rest of the read.

#include "readrequest_p.h"

#include <QImage>

namespace Tarvik {

// Which finder patterns to count: dark ones on light, or light ones on dark, which a
// reader that also reads the negative of a picture finds there.
enum class PatternShade { Dark, Light };

// The finder patterns in `grey` (dark, light, dark three times as wide, light, dark,
// across, down and along both diagonals) where the reader's binarization of
// `binarization` makes them, sought on every third line as the reader seeks them.
// Counting stops past `limit`, so the result is at most limit + 1.
int finderPatternCount(const QImage &grey, Binarization binarization, int limit,
                       PatternShade shade = PatternShade::Dark);

// The most finder patterns in a picture of `pixels` pixels whose sets of three the
// reader tries in about the time a plain read of an ordinary picture of that size takes.
int affordableFinderPatterns(qint64 pixels);

} // namespace Tarvik
