#include "zxingwriter_p.h"

#include "symbologies_p.h"
#include "zxingwriterpdf417_p.h"

#if __has_include(<ZXing/Version.h>)
#include <ZXing/Version.h>
#else
#include <ZXing/ZXVersion.h>
#endif
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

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
                result[length++]
                    = c.isSurrogate() ? wchar_t(QChar::ReplacementCharacter) : wchar_t(c.unicode());
        }
        result.resize(length);
        break;
    }
    case QMetaType::QByteArray: {
        const QByteArray &bytes = *static_cast<const QByteArray *>(payload.constData());
        result.resize(bytes.size());
        std::transform(bytes.cbegin(), bytes.cend(), result.begin(),
                       [](char byte) { return wchar_t(uchar(byte)); });
        break;
    }
    default:
        break;
    }
    return result;
}

ModuleGrid bitMatrixToGrid(const ZXing::BitMatrix &matrix)
{
    ModuleGrid grid(matrix.width(), matrix.height(), {}, Qt::Uninitialized);
    for (int y = 0; y < grid.height(); ++y) {
        quint8 *row = grid.row(y);
#if defined(ZX_FAST_BIT_STORAGE) || ZXING_VERSION_MAJOR == 2
        // One byte per cell, as 1.4 keeps them when built for speed and 2.x always does:
        // walk the row directly rather than through the bounds-checked get(). 3.0 keeps
        // the rows to itself.
        auto cells = matrix.row(y);
        std::transform(cells.begin(), cells.end(), row, [](auto cell) { return quint8(cell != 0); });
#else
        for (int x = 0; x < grid.width(); ++x)
            row[x] = matrix.get(x, y);
#endif
    }
    return grid;
}

Encoded writeSymbol(const WriterRequest &request, const QVariant &payload)
{
    const ZXing::BarcodeFormat format = findSymbology(request.symbology)->writerFormat;
    if (format == ZXing::BarcodeFormat::PDF417 && request.columns != 0)
        return writePdf417Columns(payloadToWString(payload), request.binary, request.errorCorrectionLevel,
                                  request.columns);
    if (format == ZXing::BarcodeFormat::PDF417)
        return writePdf417(payloadToWString(payload), request.binary, request.errorCorrectionLevel,
                           request.width, request.height);
#if ZXING_VERSION_MAJOR >= 3
        // 3.0 deprecates this writer for CreateBarcode(), which runs this same writer where
        // the library is built without libzint, and otherwise needs libzint.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#endif
    ZXing::MultiFormatWriter writer(format);
#if ZXING_VERSION_MAJOR >= 3
#pragma GCC diagnostic pop
#endif
    writer.setMargin(0).setEccLevel(request.errorCorrectionLevel);
    // Text keeps the writer's default character set, which holds Latin-1.
    if (request.binary)
        writer.setEncoding(ZXing::CharacterSet::BINARY);
    Encoded encoded;
    try {
        encoded.grid
            = bitMatrixToGrid(writer.encode(payloadToWString(payload), request.width, request.height));
    } catch (const std::invalid_argument &refusal) {
        return Encoded::refusal(Barcode::InvalidDataError, QString::fromUtf8(refusal.what()));
    }
    if (encoded.grid.isEmpty())
        return Encoded::refusal(Barcode::ResourceError, QStringLiteral("the writer gave an empty symbol"));
    return encoded;
}

} // namespace Tarvik
