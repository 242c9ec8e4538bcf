#include "datamatrixbarcode_p.h"

#include "datamatrixscheme_p.h"
#include "gs1elementstring_p.h"

#include <dmtx.h>

#include <QSize>

#include <algorithm>
#include <iterator>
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

// libdmtx 0.7.7 fills the 144 × 144 symbol's ten interleaved blocks as if they
// were equal, while ISO/IEC 16022 (table 7) gives the last two one data
// codeword fewer than the other eight; other readers cannot decode the result.
bool isConformingSize(const DmtxEncode &encode)
{
    return encode.region.sizeIdx != DmtxSymbol144x144;
}

// ISO/IEC 16022, table 7, as columns × rows in libdmtx's order of size indices:
// the squares up to 144 × 144, then the rectangles.
constexpr QSize symbolSizes[] = {
    {10, 10}, {12, 12}, {14, 14}, {16, 16}, {18, 18},   {20, 20},   {22, 22},   {24, 24},
    {26, 26}, {32, 32}, {36, 36}, {40, 40}, {44, 44},   {48, 48},   {52, 52},   {64, 64},
    {72, 72}, {80, 80}, {88, 88}, {96, 96}, {104, 104}, {120, 120}, {132, 132}, {144, 144},
    {18, 8},  {32, 8},  {26, 12}, {36, 12}, {36, 16},   {48, 16},
};

QString sizeName(const QSize &size)
{
    // Data Matrix tables give rows first.
    return QStringLiteral("%1 × %2").arg(size.height()).arg(size.width());
}

// libdmtx's size request for the options' form and size, or the reason none fits.
struct SizeRequest
{
    int value = DmtxSymbolSquareAuto;
    QString error;
};

SizeRequest sizeRequest(const SymbolOptions &options)
{
    SizeRequest request;
    const SymbolOptions::SymbolForm form = options.form();
    if (form != SymbolOptions::AnyForm && form != SymbolOptions::SquareForm
        && form != SymbolOptions::RectangularForm) {
        request.error
            = QStringLiteral("Data Matrix symbols are square or rectangular, neither compact nor full-range");
        return request;
    }
    if (form == SymbolOptions::RectangularForm)
        request.value = DmtxSymbolRectAuto;
    const QSize size = options.matrixSize();
    if (size.isEmpty())
        return request;
    const auto entry = std::find(std::begin(symbolSizes), std::end(symbolSizes), size);
    if (entry == std::end(symbolSizes)) {
        request.error = QStringLiteral("Data Matrix has no %1 symbol (rows × columns)").arg(sizeName(size));
        return request;
    }
    if (entry - std::begin(symbolSizes) == DmtxSymbol144x144) {
        request.error
            = QStringLiteral("the 144 × 144 symbol is not written: libdmtx 0.7.7 writes it unreadably");
        return request;
    }
    const bool square = size.width() == size.height();
    if ((form == SymbolOptions::SquareForm && !square)
        || (form == SymbolOptions::RectangularForm && square)) {
        request.error
            = QStringLiteral("a %1 symbol is not %2")
                  .arg(sizeName(size), square ? QStringLiteral("rectangular") : QStringLiteral("square"));
        return request;
    }
    request.value = int(entry - std::begin(symbolSizes));
    return request;
}

// The encoder after a successful encoding in `scheme`, or null.
DmtxEncodePointer encodeInScheme(QByteArray &bytes, int sizeRequest, bool gs1, int scheme)
{
    DmtxEncodePointer encode(dmtxEncodeCreate());
    if (!encode)
        return nullptr;
    // One byte per module: libdmtx spends most of its time painting, and a quarter of
    // the pixels costs a quarter of that. The margin is the grid's quiet zone.
    dmtxEncodeSetProp(encode.get(), DmtxPropPixelPacking, DmtxPack8bppK);
    dmtxEncodeSetProp(encode.get(), DmtxPropModuleSize, 1);
    dmtxEncodeSetProp(encode.get(), DmtxPropMarginSize, 0);
    if (sizeRequest != DmtxSymbolSquareAuto)
        dmtxEncodeSetProp(encode.get(), DmtxPropSizeRequest, sizeRequest);
    if (scheme != DmtxSchemeAscii)
        dmtxEncodeSetProp(encode.get(), DmtxPropScheme, scheme);
    // libdmtx writes the FNC1 codeword for each byte of this value: the leading one
    // makes the symbol GS1 Data Matrix, the others stand for the separators.
    if (gs1)
        dmtxEncodeSetProp(encode.get(), DmtxPropFnc1, Gs1ElementString::groupSeparator);
    if (dmtxEncodeDataMatrix(encode.get(), int(bytes.size()), reinterpret_cast<unsigned char *>(bytes.data()))
        != DmtxPass)
        return nullptr;
    return encode;
}

// The encoder after a successful encoding in the scheme that gives the smallest
// symbol, or null.
DmtxEncodePointer encodeBytes(QByteArray &bytes, int sizeRequest, bool gs1)
{
    return encodeInSmallestScheme(
        bytes, sizeRequest, [&](int scheme) { return encodeInScheme(bytes, sizeRequest, gs1, scheme); });
}

// Why the payload does not fit the form or size asked for, naming the one it needs.
QString misfit(QByteArray &bytes, int sizeRequest, bool gs1)
{
    const bool rectangular = sizeRequest == DmtxSymbolRectAuto || sizeRequest >= DmtxSymbol8x18;
    const QString shape = rectangular ? QStringLiteral("rectangular ") : QString();
    if (sizeRequest < 0)
        return QStringLiteral("the payload does not fit the largest %1Data Matrix symbol (%2)")
            .arg(shape, sizeName(rectangular ? QSize(48, 16) : QSize(132, 132)));
    const DmtxEncodePointer fitting
        = encodeBytes(bytes, rectangular ? DmtxSymbolRectAuto : DmtxSymbolSquareAuto, gs1);
    const QString needs = fitting && isConformingSize(*fitting)
        ? QStringLiteral("; it needs %1").arg(sizeName(symbolSizes[fitting->region.sizeIdx]))
        : QStringLiteral("; it does not fit any %1symbol").arg(shape);
    return QStringLiteral("the payload does not fit a %1 Data Matrix symbol%2")
        .arg(sizeName(symbolSizes[sizeRequest]), needs);
}

// The payload as libdmtx takes it: text trimmed and as UTF-8, bytes unchanged (a
// decode to text would turn every invalid UTF-8 sequence into U+FFFD); GS1 data with
// FNC1 in first position.
OrRefusal<QByteArray> payloadBytes(const QVariant &data, bool gs1)
{
    const bool isText = data.typeId() == QMetaType::QString;
    const qsizetype length = isText ? data.toString().size() : data.toByteArray().size();
    if (length > maximumLength)
        return Encoded::refusal(
            Barcode::CapacityError,
            QStringLiteral("the payload has %1 %2; Data Matrix takes at most %3 here")
                .arg(formatCount(length), isText ? u"characters" : u"bytes", formatCount(maximumLength)));
    if (gs1) {
        const OrRefusal<QByteArray> elements = gs1Bytes(data);
        if (!elements)
            return elements;
        return Gs1ElementString::groupSeparator + *elements;
    }
    const QByteArray bytes = isText ? data.toString().trimmed().toUtf8() : data.toByteArray();
    if (bytes.isEmpty())
        return Encoded::refusal(Barcode::NoDataError,
                                QStringLiteral("nothing to encode: the text is only white space"));
    return bytes;
}

ModuleGrid gridOf(const DmtxEncode &encode)
{
    const int width = dmtxImageGetProp(encode.image, DmtxPropWidth);
    const int height = dmtxImageGetProp(encode.image, DmtxPropHeight);
    ModuleGrid grid(width, height, {}, Qt::Uninitialized);
    if (grid.isEmpty())
        return grid;
    // libdmtx fills its image with 0xFF and writes 0 for each dark module.
    const uchar *pixels = encode.image->pxl;
    for (int y = 0; y < height; ++y) {
        quint8 *row = grid.row(y);
        for (int x = 0; x < width; ++x)
            row[x] = *pixels++ == 0;
    }
    return grid;
}

} // namespace

Encoded encodeDataMatrix(const QVariant &data, const SymbolOptions &options)
{
    const SizeRequest request = sizeRequest(options);
    if (!request.error.isEmpty())
        return Encoded::refusal(Barcode::UnsupportedOptionError, request.error);
    const bool gs1 = options.isGs1();
    const OrRefusal<QByteArray> payload = payloadBytes(data, gs1);
    if (!payload)
        return payload.refusal();
    QByteArray bytes = *payload;

    const DmtxEncodePointer encode = encodeBytes(bytes, request.value, gs1);
    if (!encode) {
        if (request.value != DmtxSymbolSquareAuto)
            return Encoded::refusal(Barcode::CapacityError, misfit(bytes, request.value, gs1));
        return Encoded::refusal(
            Barcode::CapacityError,
            QStringLiteral("the payload needs more than the largest Data Matrix symbol holds"));
    }
    if (!isConformingSize(*encode))
        return Encoded::refusal(
            Barcode::CapacityError,
            QStringLiteral("the payload needs the 144 × 144 Data Matrix symbol, which libdmtx "
                           "writes wrongly; the largest here is 132 × 132"));
    Encoded encoded;
    encoded.grid = gridOf(*encode);
    if (encoded.grid.isEmpty())
        return Encoded::refusal(Barcode::ResourceError, QStringLiteral("libdmtx gave an empty symbol"));
    return encoded;
}

} // namespace Tarvik
