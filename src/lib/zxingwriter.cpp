#include "zxingwriter_p.h"

#include <algorithm>
#include <stdexcept>

namespace Tarvik {

std::wstring payloadToWString(const QVariant &payload)
{
    std::wstring result;
    switch (payload.typeId()) {
    case QMetaType::QString: {
        // As QString::toUcs4, without its intermediate list: a lone surrogate becomes U+FFFD.
        const QString &text = *static_cast<const QString *>(payload.constData());
        result.resize(text.size());
        const QChar *characters = text.constData();
        const qsizetype size = text.size();
        qsizetype length = 0;
        for (qsizetype i = 0; i < size; ++i) {
            const QChar c = characters[i];
            if (c.isHighSurrogate() && i + 1 < size && characters[i + 1].isLowSurrogate())
                result[length++] = wchar_t(QChar::surrogateToUcs4(c, characters[++i]));
            else
                result[length++] = c.isSurrogate() ? wchar_t(QChar::ReplacementCharacter) : wchar_t(c.unicode());
        }
        result.resize(length);
        break;
    }
    case QMetaType::QByteArray: {
        const QByteArray &bytes = *static_cast<const QByteArray *>(payload.constData());
        result.resize(bytes.size());
        std::transform(bytes.cbegin(), bytes.cend(), result.begin(), [](char byte) { return wchar_t(uchar(byte)); });
        break;
    }
    default:
        break;
    }
    return result;
}

QImage bitMatrixToImage(const ZXing::BitMatrix &matrix, const QColor &foreground, const QColor &background)
{
    return bitMatrixToImage(matrix, foreground, background, 0, 0);
}

QImage bitMatrixToImage(const ZXing::BitMatrix &matrix, const QColor &foreground, const QColor &background,
                        int leftMargin, int rightMargin)
{
    const int width = matrix.width();
    const int height = matrix.height();
    if (width <= 0 || height <= 0)
        return {};
    QImage image(leftMargin + width + rightMargin, height, QImage::Format_ARGB32);
    if (image.isNull())
        return {};
    const QRgb dark = foreground.rgb();
    const QRgb light = background.rgb();
    uchar *pixels = image.bits();
    const qsizetype bytesPerLine = image.bytesPerLine();
    for (int y = 0; y < height; ++y) {
        auto *margin = reinterpret_cast<QRgb *>(pixels + y * bytesPerLine);
        std::fill_n(margin, leftMargin, light);
        std::fill_n(margin + leftMargin + width, rightMargin, light);
        QRgb *row = margin + leftMargin;
#ifdef ZX_FAST_BIT_STORAGE
        // One byte per cell: walk the row directly rather than through the
        // bounds-checked get(), selecting by mask so the loop vectorises.
        const QRgb difference = dark ^ light;
        auto cells = matrix.row(y);
        std::transform(cells.begin(), cells.end(), row, [=](auto cell) {
            return light ^ (difference & -QRgb(ZXing::BitMatrix::isSet(cell)));
        });
#else
        for (int x = 0; x < width; ++x)
            row[x] = matrix.get(x, y) ? dark : light;
#endif
    }
    return image;
}

namespace {

// An empty matrix when the writer cannot represent the payload.
ZXing::BitMatrix encodeMatrix(const ZXing::MultiFormatWriter &writer, const QVariant &payload, int width,
                              int height)
{
    try {
        return writer.encode(payloadToWString(payload), width, height);
    } catch (const std::invalid_argument &) {
        return {};
    }
}

} // namespace

QImage writeSymbol(const ZXing::MultiFormatWriter &writer, const QVariant &payload, int width, int height,
                   const QColor &foreground, const QColor &background)
{
    return bitMatrixToImage(encodeMatrix(writer, payload, width, height), foreground, background);
}

QImage writeLinearSymbol(ZXing::MultiFormatWriter writer, const QVariant &payload, int leftQuietZone,
                         int rightQuietZone, const QColor &foreground, const QColor &background)
{
    writer.setMargin(0);
    return bitMatrixToImage(encodeMatrix(writer, payload, 1, 1), foreground, background, leftQuietZone,
                            rightQuietZone);
}

} // namespace Tarvik
