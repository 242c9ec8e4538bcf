#include "datamatrixbarcode_p.h"

#include <dmtx.h>

#include <algorithm>
#include <memory>

namespace Tarvik {

namespace {

struct DmtxEncodeDeleter
{
    void operator()(DmtxEncode *encode) const { dmtxEncodeDestroy(&encode); }
};
using DmtxEncodePointer = std::unique_ptr<DmtxEncode, DmtxEncodeDeleter>;

// Bounds the work libdmtx is given; the largest square symbol holds fewer
// characters than this for all but digit-only text.
constexpr qsizetype maximumLength = 1200;
constexpr int marginModules = 2;

// The payload as libdmtx's input: text trimmed and as UTF-8, bytes unchanged (a
// decode to text would turn every invalid UTF-8 sequence into U+FFFD).
std::optional<QByteArray> payloadBytes(const QVariant &data)
{
    if (data.typeId() == QMetaType::QByteArray) {
        QByteArray bytes = data.toByteArray();
        if (bytes.size() > maximumLength)
            return std::nullopt;
        return bytes;
    }
    const QString text = data.toString();
    if (text.size() > maximumLength)
        return std::nullopt;
    return text.trimmed().toUtf8();
}

// libdmtx 0.7.7 fills the 144 × 144 symbol's ten interleaved blocks as if they
// were equal, while ISO/IEC 16022 (table 7) gives the last two one data
// codeword fewer than the other eight; other readers cannot decode the result.
bool isConformingSize(const DmtxEncode &encode)
{
    return encode.region.sizeIdx != DmtxSymbol144x144;
}

} // namespace

DataMatrixBarcode::DataMatrixBarcode()
    : AbstractBarcodePrivate(Barcode::TwoDimensions)
{
}

QImage DataMatrixBarcode::paintImage()
{
    std::optional<QByteArray> bytes = payloadBytes(m_data);
    if (!bytes || bytes->isEmpty())
        return {};

    DmtxEncodePointer encode(dmtxEncodeCreate());
    if (!encode)
        return {};
    dmtxEncodeSetProp(encode.get(), DmtxPropPixelPacking, DmtxPack32bppRGBX);
    dmtxEncodeSetProp(encode.get(), DmtxPropModuleSize, 1);
    dmtxEncodeSetProp(encode.get(), DmtxPropMarginSize, marginModules);
    if (dmtxEncodeDataMatrix(encode.get(), int(bytes->size()), reinterpret_cast<unsigned char *>(bytes->data()))
            != DmtxPass
        || !isConformingSize(*encode))
        return {};

    const int width = dmtxImageGetProp(encode->image, DmtxPropWidth);
    const int height = dmtxImageGetProp(encode->image, DmtxPropHeight);
    if (width <= 0 || height <= 0)
        return {};
    const uchar *pixels = encode->image->pxl;

    // libdmtx paints light as FF FF FF FF and dark as 00 00 00 FF; read as
    // ARGB32 that is already opaque white and black.
    if (m_foreground == QColor(Qt::black) && m_background == QColor(Qt::white))
        return QImage(pixels, width, height, 4 * width, QImage::Format_ARGB32).copy();

    QImage image(width, height, QImage::Format_ARGB32);
    if (image.isNull())
        return {};
    const QRgb dark = m_foreground.rgba();
    const QRgb light = m_background.rgba();
    for (int y = 0; y < height; ++y) {
        const uchar *source = pixels + qsizetype(y) * 4 * width;
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            row[x] = source[4 * x + 1] == 0 ? dark : light;
    }
    return image;
}

} // namespace Tarvik
