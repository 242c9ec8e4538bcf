#include "imagescanner.h"
#include "greyconversion_p.h"
#include "imagescanner_p.h"
#include "pixellayout_p.h"
#include "stillscan_p.h"
#include "zxingbridge_p.h"

#include <optional>

namespace Tarvik {

namespace {

ReaderResult readInPlace(const QImage &image, const PixelLayout &layout, const ReadRequest &request)
{
    const int rowStride
        = image.bytesPerLine() ? int(image.bytesPerLine()) : image.width() * layout.pixelStride;
    const ZXing::ImageView view(image.bits() + layout.offset, image.width(), image.height(),
                                layout.readerFormat, rowStride, layout.pixelStride);
    return readBarcode(view, request);
}

} // namespace

ReaderResult readBarcodeFromImage(const QImage &image, const ReadRequest &request)
{
    switch (image.format()) {
    case QImage::Format_Invalid:
    case QImage::Format_Alpha8:
    case QImage::NImageFormats:
        return {};
    default:
        break;
    }
    if (const std::optional<PixelLayout> layout = pixelLayout(image.format()))
        return readInPlace(image, *layout, request);
    const QImage grey = toGrayscale8(image);
    if (grey.isNull())
        return {};
    return readInPlace(grey, *pixelLayout(QImage::Format_Grayscale8), request);
}

/*!
    \namespace Tarvik::ImageScanner
    \inmodule tarvikscanner
    \brief Decodes barcodes in still images.
*/

/*!
    Finds and decodes one barcode of the symbologies \a formats in \a image and
    returns it; Format::NoFormat, the default, looks for every symbology. The
    scan runs on the caller's thread and returns an empty ScanResult when
    nothing is found. The result's bounding rectangle is in the image's pixel
    coordinates. A linear symbol is framed over its bars, followed up and down
    from the lines that read it and turned as the bars are, so that its
    corners and orientation show where it lies.

    \code
    const QImage photo(QStringLiteral("ticket.jpg"));
    const Tarvik::ScanResult result = Tarvik::ImageScanner::scan(photo, Tarvik::Format::QRCode);
    if (result.hasText())
        qDebug() << result.text();
    \endcode

    The reader takes most common pixel layouts as they are, without copying a
    pixel; the alpha channel is ignored:
    \li \c Format_RGB32, \c Format_ARGB32 and \c Format_ARGB32_Premultiplied, as
        the native-endian 32-bit words they are (blue, green, red, alpha in
        memory on little-endian machines);
    \li \c Format_RGB888, \c Format_BGR888, \c Format_RGBX8888,
        \c Format_RGBA8888 and \c Format_RGBA8888_Premultiplied;
    \li \c Format_Grayscale8, and \c Format_Grayscale16 through the more
        significant byte of each sample.

    Images of every other format are converted to an 8-bit grey copy first.
    A null image and a \c Format_Alpha8 image are not read at all and give an
    empty result. Padded lines are read correctly, since the row stride is
    taken from the image.

    The image is only read, never modified or detached, so the same image may
    be scanned on several threads at once.
*/
ScanResult ImageScanner::scan(const QImage &image, Format::BarcodeFormats formats)
{
    return scan(image, formats, ScanOptions());
}

/*!
    \overload

    Finds and decodes one barcode of \a formats in \a image, looking as hard as
    \a options ask. With the default ScanOptions this is scan(image, formats).

    With ScanOptions::thorough set, a picture in which the first read finds
    nothing is read again: when its longer side is at most 800 pixels at twice
    its size, at half its size, with a fixed threshold between dark and light,
    with dark and light swapped (light symbols on a dark ground), when its
    shorter side is under 64 pixels inside a quiet zone, and with ZXing-C++ 1.4
    mirrored for QR Code and Micro QR Code and for Aztec and Data Matrix in
    overlapping tiles, stopping at
    the first read that finds a symbol. The result's
    rectangle and corners are in the coordinates of \a image, whichever copy
    it was read from. A picture read on the first try costs what scan(image,
    formats) costs.

    \code
    Tarvik::ScanOptions options;
    options.setThorough(true);
    const Tarvik::ScanResult result = Tarvik::ImageScanner::scan(photo, Tarvik::Format::NoFormat, options);
    \endcode

    Every pixel format that scan() reads is read; the image is converted to 8-bit
    grey once, as the reader itself would convert it, and all the reads share
    that copy.

    \sa scanAll()
*/
ScanResult ImageScanner::scan(const QImage &image, Format::BarcodeFormats formats, const ScanOptions &options)
{
    const ReadRequest request = ReadRequest::of(formats, options);
    // The reader converts colour to grey on each read, so where retries or a second
    // pass may follow, all read one grey picture converted here as the reader would.
    if (request.thorough || readsInTwoPasses(formats)) {
        const QImage grey = toReaderGrey(image);
        return grey.isNull() ? ScanResult() : scanGreyPicture(grey, request);
    }
    const ScanResult result
        = scanResultFromReader(readBarcodeFromImage(image, request), QTransform(), request);
    // A linear symbol is framed on the grey picture, which costs a copy only once one is found.
    if (result.hasContent() && linearFormats(result.format()) == result.format())
        return framedOverBars(result,
                              image.format() == QImage::Format_Grayscale8 ? image : toReaderGrey(image));
    return result;
}

/*!
    Finds and decodes every barcode of \a formats in \a image (Format::NoFormat,
    the default: every symbology) and returns them in reading order, by the
    extent of each symbol: top to bottom, and left to right within a line,
    where a line is the topmost symbol not yet listed and every symbol whose
    middle lies within its height. A symbol is
    listed once, even where several reads found it: results of the same
    content at overlapping places are one. The list is empty when nothing is
    found.

    Two-dimensional symbols are found by one search of the whole picture,
    repeated with the symbols found blanked out, and with ZXing-C++ 1.4 Aztec
    and Data Matrix symbols also in overlapping tiles of it. Linear symbols are read one at
    a time, each one blanked out over the full height of its bars before the
    next read, at most 32 reads; where scan() reads DataBar and DataBar
    Expanded in a pass of their own (with ZXing-C++ before 2.3), so does this,
    and only when no other linear symbol was found. With ScanOptions::thorough set, a picture in which nothing
   is found is searched again in the ways scan() retries, stopping at the first that finds anything.

    \code
    for (const Tarvik::ScanResult &result : Tarvik::ImageScanner::scanAll(photo))
        qDebug() << result.format() << result.text() << result.corners();
    \endcode

    The scan runs on the caller's thread and, like scan(), only reads \a image.
    It costs about four plain scans of the picture, more on pictures holding
    several linear symbols.
*/
QList<ScanResult> ImageScanner::scanAll(const QImage &image, Format::BarcodeFormats formats,
                                        const ScanOptions &options)
{
    return scanAllInGreyPicture(toReaderGrey(image), ReadRequest::of(formats, options));
}

} // namespace Tarvik
