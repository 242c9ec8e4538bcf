#include "format.h"

/*!
    \namespace Tarvik::Format
    \inmodule tarvikscanner
    \ingroup tarvikqml
    \brief The symbologies that the scanner looks for and reports.

    A BarcodeFormat names one symbology, as reported by ScanResult::format();
    BarcodeFormats combines several into a filter for ImageScanner::scan() and
    VideoScanner::formats. The namespace has a Qt meta-object with both types,
    so that their keys can be read and written by name, stored in a QVariant,
    used as property types and, through the QML module
    \c org.velora.tarvik.scanner, named in QML as \c Format.QRCode and so on.
    They are registered as the meta types \c Tarvik::Format::BarcodeFormat and
    \c Tarvik::Format::BarcodeFormats when the scanner library is loaded.

    \code
    const auto formats = Tarvik::Format::QRCode | Tarvik::Format::EAN13;
    const Tarvik::ScanResult result = Tarvik::ImageScanner::scan(image, formats);
    \endcode
*/

/*!
    \enum Tarvik::Format::BarcodeFormat
    \brief One symbology, as one bit.

    The values are fixed, whichever ZXing-C++ version the scanner is built
    with; they equal the bit values of the reader's formats in ZXing-C++ 1.x
    and 2.x. From 3.0 on, a key stands for the reader's variants of its
    symbology: Code39 also for full-ASCII Code 39, PDF417 for compact PDF417,
    QRCode for QR Code models 1 and 2 (not Micro QR Code, which has its own
    key), DataBar for the omnidirectional and stacked kinds, DataBarExpanded
    for the expanded and expanded stacked kinds.

    \value NoFormat No symbology. As a filter it stands for every symbology the
        reader supports, including those newer readers add that have no key
        here (rectangular Micro QR Code, DataBar Limited and others from
        ZXing-C++ 2.x on); a symbol of such a symbology is reported with the
        format NoFormat.
    \value Aztec Aztec Code.
    \value Codabar Codabar.
    \value Code39 Code 39.
    \value Code93 Code 93.
    \value Code128 Code 128.
    \value DataBar GS1 DataBar.
    \value DataBarExpanded GS1 DataBar Expanded.
    \value DataMatrix Data Matrix.
    \value EAN8 EAN-8.
    \value EAN13 EAN-13.
    \value ITF Interleaved 2 of 5.
    \value MaxiCode MaxiCode.
    \value PDF417 PDF417.
    \value QRCode QR Code.
    \value UPCA UPC-A.
    \value UPCE UPC-E.
    \value MicroQRCode Micro QR Code.
*/

/*!
    \typedef Tarvik::Format::BarcodeFormats
    \brief A set of symbologies, QFlags<BarcodeFormat>.

    As a filter, an empty set (NoFormat) means every symbology.
*/
