#include "scanoptions.h"

namespace Tarvik {

class ScanOptionsPrivate : public QSharedData
{
public:
    bool thorough = false;
    bool code39FullAscii = true;
};

/*!
    \class Tarvik::ScanOptions
    \inmodule tarvikscanner
    \brief Chooses how hard ImageScanner::scan() and ImageScanner::scanAll()
    look for symbols in a still picture.

    A default-constructed ScanOptions asks for the plain scan: one read of the
    picture, plus the scanner's pass of its own for DataBar. With #thorough
    set, a picture in which that finds nothing is read again in other ways
    until one of them finds a symbol.

    \code
    Tarvik::ScanOptions options;
    options.setThorough(true);
    const Tarvik::ScanResult result = Tarvik::ImageScanner::scan(photo, Tarvik::Format::NoFormat, options);
    \endcode

    ScanOptions is an implicitly shared value type and a Q_GADGET registered as
    the meta type \c Tarvik::ScanOptions, so that it can be stored in a
    QVariant and its properties read and written by name.
*/

/*!
    \property Tarvik::ScanOptions::thorough
    \brief Whether a picture in which the first read finds nothing is read
    again; off by default.

    The retries run in this order and stop at the first that finds a symbol:
    for pictures of at most 800 pixels on their longer side, a copy at twice
    the size; a copy at half the size; the picture read with a fixed threshold
    between dark and light instead of the local one; the picture with dark and
    light swapped, which reads light symbols on a dark ground; for pictures
    less than 64 pixels on their shorter side, such as a symbol cropped at its
    edge, the picture inside a quiet zone; with ZXing-C++ 1.4, which reads no
    mirrored symbols, for QR Code and Micro QR Code, the picture mirrored; and,
    with ZXing-C++ 1.4, for Aztec and Data Matrix, overlapping tiles of the
    picture, since that reader looks for those symbols only around the
    picture's middle, and last, for Data Matrix, a finer grid of tiles, which
    finds a small symbol near a corner of a photograph.
    A picture read on the first try costs no more than with the plain scan.
    In one in which nothing is found, the retries hand the reader at most
    about 19 times the picture's pixels with ZXing-C++ 1.4 and 6.25 times
    with later readers (4 times more for a picture under 64 pixels a side);
    on the sample pictures the plain read misses, the thorough scan took
    1.8 to 9.3 times the plain read's time, 7.1 in the middle. Readers before
    3.0 try every three QR Code finder patterns they see as the corners of
    one symbol, so a copy that shows many costs them far more than its pixels
    do: each copy's finder patterns are counted first, and one showing more
    than a plain read of its size affords (54 on 353 x 287 pixels, 263 on
    12 megapixels) is read for the other symbologies alone. No retry then
    costs more than a plain read of an ordinary picture of its size. The
    plain read itself is not bounded that way: a picture tiled with
    hundreds of dark finder patterns costs it seconds with those readers.

    Results of a retry are given in the coordinates of the picture passed in.
*/

/*!
    \property Tarvik::ScanOptions::code39FullAscii
    \brief Whether Code 39 reads as full ASCII where the symbol is full ASCII;
    on by default.

    Full ASCII Code 39 writes each character outside its 43 as a pair: a shift
    character ($, %, / or +) and a letter, such as "+A" for "a". A symbol
    holds full ASCII when it holds a shift character and every shift
    character begins a valid pair; it is then read with the pairs expanded, so
    "12+A+B" reads as "12ab", and its symbology identifier is "]A4" (or "]A5"
    with a check character, ISO/IEC 15424). That rule is the same with every
    reader version. A plain symbol that happens to hold valid pairs, such as
    "N%J9C", reads as full ASCII too ("N?9C"): with this property off, Code 39
    reads as its plain characters, pairs unexpanded, and its identifier is
    "]A0" (or "]A1").
*/

/*!
    Constructs the options of the plain scan.
*/
ScanOptions::ScanOptions()
    : d(new ScanOptionsPrivate)
{
}

/*!
    Constructs a copy of \a other.
*/
ScanOptions::ScanOptions(const ScanOptions &other) = default;
/*!
    Move-constructs from \a other.
*/
ScanOptions::ScanOptions(ScanOptions &&other) noexcept = default;
/*!
    Makes these options a copy of \a other.
*/
ScanOptions &ScanOptions::operator=(const ScanOptions &other) = default;
/*!
    Move-assigns \a other to these options.
*/
ScanOptions &ScanOptions::operator=(ScanOptions &&other) noexcept = default;
/*!
    Destroys the options.
*/
ScanOptions::~ScanOptions() = default;

/*!
    \fn void Tarvik::ScanOptions::swap(ScanOptions &other)
    Swaps these options with \a other.
*/

/*!
    Returns \c true when these options and \a other choose the same scan.
*/
bool ScanOptions::operator==(const ScanOptions &other) const
{
    return d->thorough == other.d->thorough && d->code39FullAscii == other.d->code39FullAscii;
}

/*!
    \fn bool Tarvik::ScanOptions::operator!=(const ScanOptions &other) const
    Returns \c true when these options and \a other choose different scans.
*/

/*!
    Returns the #thorough property.
*/
bool ScanOptions::thorough() const
{
    return d->thorough;
}

/*!
    Sets the #thorough property to \a thorough.
*/
void ScanOptions::setThorough(bool thorough)
{
    // Reading through the non-const pointer would detach a shared copy for nothing.
    if (d.constData()->thorough != thorough)
        d->thorough = thorough;
}

/*!
    Returns the #code39FullAscii property.
*/
bool ScanOptions::code39FullAscii() const
{
    return d->code39FullAscii;
}

/*!
    Sets the #code39FullAscii property to \a fullAscii.
*/
void ScanOptions::setCode39FullAscii(bool fullAscii)
{
    if (d.constData()->code39FullAscii != fullAscii)
        d->code39FullAscii = fullAscii;
}

} // namespace Tarvik
