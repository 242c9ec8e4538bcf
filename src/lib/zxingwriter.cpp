#include "zxingwriter_p.h"

#include <stdexcept>

namespace Tarvik {

std::wstring payloadToWString(const QVariant &payload)
{
    std::wstring result;
    switch (payload.typeId()) {
    case QMetaType::QString: {
        const QList<uint> codePoints = payload.toString().toUcs4();
        result.assign(codePoints.cbegin(), codePoints.cend());
        break;
    }
    case QMetaType::QByteArray: {
        const QByteArray bytes = payload.toByteArray();
        result.reserve(bytes.size());
        for (const char byte : bytes)
            result.push_back(wchar_t(uchar(byte)));
        break;
    }
    default:
        break;
    }
    return result;
}

QImage bitMatrixToImage(const ZXing::BitMatrix &matrix, const QColor &foreground, const QColor &background)
{
    const int width = matrix.width();
    const int height = matrix.height();
    if (width <= 0 || height <= 0)
        return {};
    QImage image(width, height, QImage::Format_ARGB32);
    if (image.isNull())
        return {};
    const QRgb dark = foreground.rgb();
    const QRgb light = background.rgb();
    for (int y = 0; y < height; ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            row[x] = matrix.get(x, y) ? dark : light;
    }
    return image;
}

QImage writeSymbol(const ZXing::MultiFormatWriter &writer, const QVariant &payload, int width, int height,
                   const QColor &foreground, const QColor &background)
{
    ZXing::BitMatrix matrix;
    try {
        matrix = writer.encode(payloadToWString(payload), width, height);
    } catch (const std::invalid_argument &) {
        return {}; // the writer cannot represent this payload
    }
    return bitMatrixToImage(matrix, foreground, background);
}

} // namespace Tarvik
