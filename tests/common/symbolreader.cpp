#include "symbolreader.h"

#include <ZXing/ReadBarcode.h>

#include <QPainter>

namespace TestSupport {

ZXing::Result readImage(const QImage &image, ZXing::BarcodeFormat format)
{
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                int(grey.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(format);
    return ZXing::ReadBarcode(view, hints);
}

ZXing::Result readSymbol(const QImage &symbol, ZXing::BarcodeFormat format)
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

QByteArray resultBytes(const ZXing::Result &result)
{
    const ZXing::ByteArray &bytes = result.bytes();
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
}

QString resultText(const ZXing::Result &result)
{
    return QString::fromStdString(result.text());
}

} // namespace TestSupport
