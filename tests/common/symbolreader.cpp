/*
 * Decodes test pictures with ZXing and hands the results over as Qt types. Each read converts the
 * picture to 8-bit grey, wraps the pixels in a view and calls ReadBarcode(); readSymbol() first
 * redraws its symbol through printedSymbol(). The preprocessor branches follow the ZXing major
 * version, both in how sets of formats are built and in the text that tests should expect.
 */
#include "symbolreader.h"

#include <QPainter>

#include <vector>

namespace TestSupport {

namespace {

// The view only points at the pixels, so `grey` must outlive the ReadBarcode() call. The line
// length is passed because QImage pads lines to four bytes: 21 grey pixels take 24.
ZXing::ImageView greyView(const QImage &grey)
{
    return ZXing::ImageView(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                            int(grey.bytesPerLine()));
}

ReaderResult readWithOptions(const QImage &image, ZXing::BarcodeFormat format, ReaderOptions options)
{
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    // Since 3.0 a set of formats is no longer a bit field in which None means all.
    if (format != ZXing::BarcodeFormat::None)
        options.setFormats(format);
    return ZXing::ReadBarcode(greyView(grey), options);
}

// The symbol enlarged and within a light margin, as a printed symbol would be.
QImage printedSymbol(const QImage &symbol)
{
    // A symbol counts as linear when it is one pixel high or wider than four times its height. A
    // 95 x 1 symbol becomes 230 x 100 pixels with its margins, a 21 x 21 one 123 x 123.
    const bool linear = symbol.height() == 1 || symbol.height() * 4 < symbol.width();
    const int scale = linear ? 2 : 3;
    const int height = linear ? 60 : symbol.height() * scale;
    const int margin = 10 * scale;
    QImage canvas(symbol.width() * scale + 2 * margin, height + 2 * margin, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    painter.drawImage(QRect(margin, margin, symbol.width() * scale, height), symbol);
    painter.end();
    return canvas;
}

} // namespace

ReaderResult readImage(const QImage &image, ZXing::BarcodeFormat format)
{
    return readWithOptions(image, format, ReaderOptions());
}

ReaderResult readImageWithDataBarApart(const QImage &image)
{
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
#if ZXING_VERSION_MAJOR >= 3
    std::vector<ZXing::BarcodeFormat> others;
    for (const ZXing::BarcodeFormat format : ZXing::BarcodeFormats::list(ZXing::BarcodeFormat::AllReadable)) {
        if (!(format <= ZXing::BarcodeFormat::DataBar))
            others.push_back(format);
    }
    const ZXing::BarcodeFormats dataBar = ZXing::BarcodeFormat::DataBar;
#else
    const ZXing::BarcodeFormats dataBar
        = ZXing::BarcodeFormat::DataBar | ZXing::BarcodeFormat::DataBarExpanded;
    ZXing::BarcodeFormats others;
    // Here each format is one bit of an int. The loop stops before the sign bit and keeps the bits
    // that Any holds and `dataBar` does not.
    for (int bit = 0; bit < 31; ++bit) {
        const auto format = ZXing::BarcodeFormat(1 << bit);
        if ((int(ZXing::BarcodeFormat::Any) & (1 << bit)) && !dataBar.testFlag(format))
            others |= format;
    }
#endif
    ReaderResult result = ZXing::ReadBarcode(
        greyView(grey), ReaderOptions().setFormats(ZXing::BarcodeFormats(std::move(others))));
    // DataBar is tried only when no other format gave a valid result.
    if (result.isValid())
        return result;
    return ZXing::ReadBarcode(greyView(grey), ReaderOptions().setFormats(dataBar).setMinLineCount(1));
}

ReaderResult readSymbol(const QImage &symbol, ZXing::BarcodeFormat format)
{
    return readSymbol(symbol, format, ReaderOptions());
}

ReaderResult readSymbol(const QImage &symbol, ZXing::BarcodeFormat format, const ReaderOptions &options)
{
    // The caller's options are const, so the Codabar setting goes into a copy.
    ReaderOptions complete = options;
#if ZXING_VERSION_MAJOR < 3
    // A generated Codabar symbol reads back as its payload: with its start and stop.
    complete.setReturnCodabarStartEnd(true);
#endif
    return readWithOptions(printedSymbol(symbol), format, complete);
}

QString upcReaderText(const QString &digits)
{
#if ZXING_VERSION_MAJOR >= 3
    // Twelve digits are taken as UPC-A; everything else is treated as an eight-digit UPC-E number.
    if (digits.size() == 12)
        return u'0' + digits;
    // The UPC-E standard's zero suppression, undone by the last of the six digits.
    const QString d = digits.mid(1, 6);
    // For "01234565" the six digits are "123456" and the last is 6, so `upcA` is "1234500006" and
    // the result "0012345000065".
    const int last = d.back().unicode() - u'0';
    QString upcA;
    if (last <= 2)
        upcA = d.left(2) + d.mid(5, 1) + QStringLiteral("0000") + d.mid(2, 3);
    else if (last == 3)
        upcA = d.left(3) + QStringLiteral("00000") + d.mid(3, 2);
    else if (last == 4)
        upcA = d.left(4) + QStringLiteral("00000") + d.mid(4, 1);
    else
        upcA = d.left(5) + QStringLiteral("0000") + d.mid(5, 1);
    return u'0' + digits.left(1) + upcA + digits.back();
#else
    return digits;
#endif
}

QString addOnReaderText(const QString &number, const QString &addOn)
{
#if ZXING_VERSION_MAJOR >= 3
    return number + addOn;
#else
    return number + u' ' + addOn;
#endif
}

QByteArray resultBytes(const ReaderResult &result)
{
    const auto &bytes = result.bytes();
    // The length is given explicitly, so zero bytes in the content are kept, and the bytes are
    // copied, so they outlive `result`.
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
}

QString resultText(const ReaderResult &result)
{
    return QString::fromStdString(result.text());
}

} // namespace TestSupport
