#include "datamatrixbarcode_p.h"

#include <dmtx.h>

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

ModuleGrid DataMatrixBarcode::encodeGrid()
{
    // Text trimmed and as UTF-8, bytes unchanged (a decode to text would turn every
    // invalid UTF-8 sequence into U+FFFD).
    const bool isText = m_data.typeId() == QMetaType::QString;
    const qsizetype length = isText ? m_data.toString().size() : m_data.toByteArray().size();
    if (length > maximumLength)
        return refuse(
            QStringLiteral("the payload has %1 %2; Data Matrix takes at most %3 here")
                .arg(formatCount(length), isText ? u"characters" : u"bytes", formatCount(maximumLength)));
    QByteArray bytes = isText ? m_data.toString().trimmed().toUtf8() : m_data.toByteArray();
    if (bytes.isEmpty())
        return refuse(QStringLiteral("nothing to encode: the text is only white space"));

    DmtxEncodePointer encode(dmtxEncodeCreate());
    if (!encode)
        return refuse(QStringLiteral("libdmtx could not start an encoding"));
    // One byte per module: libdmtx spends most of its time painting, and a quarter of
    // the pixels costs a quarter of that. The margin is the grid's quiet zone.
    dmtxEncodeSetProp(encode.get(), DmtxPropPixelPacking, DmtxPack8bppK);
    dmtxEncodeSetProp(encode.get(), DmtxPropModuleSize, 1);
    dmtxEncodeSetProp(encode.get(), DmtxPropMarginSize, 0);
    if (dmtxEncodeDataMatrix(encode.get(), int(bytes.size()), reinterpret_cast<unsigned char *>(bytes.data()))
        != DmtxPass)
        return refuse(QStringLiteral("the payload needs more than the largest Data Matrix symbol holds"));
    if (!isConformingSize(*encode))
        return refuse(
            QStringLiteral("the payload needs the 144 × 144 Data Matrix symbol, which libdmtx writes "
                           "wrongly; the largest here is 132 × 132"));

    const int width = dmtxImageGetProp(encode->image, DmtxPropWidth);
    const int height = dmtxImageGetProp(encode->image, DmtxPropHeight);
    ModuleGrid grid(width, height, QMargins(marginModules, marginModules, marginModules, marginModules),
                    Qt::Uninitialized);
    if (grid.isEmpty())
        return refuse(QStringLiteral("libdmtx gave an empty symbol"));
    // libdmtx fills its image with 0xFF and writes 0 for each dark module.
    const uchar *pixels = encode->image->pxl;
    for (int y = 0; y < height; ++y) {
        quint8 *row = grid.row(y);
        for (int x = 0; x < width; ++x)
            row[x] = *pixels++ == 0;
    }
    return grid;
}

} // namespace Tarvik
