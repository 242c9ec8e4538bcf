#include "symbolreader.h"

#include <QPainter>

namespace TestSupport {

ReaderResult readImage(const QImage &image, ZXing::BarcodeFormat format)
{
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                int(grey.bytesPerLine()));
#if ZXING_VERSION_MAJOR > 2 || (ZXING_VERSION_MAJOR == 2 && ZXING_VERSION_MINOR >= 3)
    ZXing::ReaderOptions options;
#else
    ZXing::DecodeHints options;
#endif
    // Since 3.0 a set of formats is no longer a bit field in which None means all.
    if (format != ZXing::BarcodeFormat::None)
        options.setFormats(format);
    return ZXing::ReadBarcode(view, options);
}

ReaderResult readSymbol(const QImage &symbol, ZXing::BarcodeFormat format)
{
    const bool linear = symbol.height() == 1 || symbol.height() * 4 < symbol.width();
    const int scale = linear ? 2 : 3;
    const int height = linear ? 60 : symbol.height() * scale;
    const int margin = 10 * scale;
    QImage canvas(symbol.width() * scale + 2 * margin, height + 2 * margin, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    painter.drawImage(QRect(margin, margin, symbol.width() * scale, height), symbol);
    painter.end();
    return readImage(canvas, format);
}

QByteArray resultBytes(const ReaderResult &result)
{
    const auto &bytes = result.bytes();
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
}

QString resultText(const ReaderResult &result)
{
    return QString::fromStdString(result.text());
}

} // namespace TestSupport
