#include "scanresult_p.h"
#include "zxingbridge_p.h"

#include "gs1elementstring_p.h"

#include <QByteArray>
#include <QPoint>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <utility>
#include <vector>

namespace Tarvik {

namespace {

// One row for each of the reader's formats that a Format key asks for. Up to 2.x the
// reader's formats are bit flags of the same values as the keys; since 3.0 they are
// symbologies and their variants, so a key may need several variants (QR Code: models
// 1 and 2 but not Micro QR Code, which has a key of its own), and a row may name a
// whole symbology, whose variants the reader reports (a full-ASCII Code 39).
struct FormatPair
{
    ZXing::BarcodeFormat readerFormat;
    Format::BarcodeFormat format;
};

constexpr FormatPair formatTable[]
{
    {ZXing::BarcodeFormat::Aztec, Format::Aztec}, {ZXing::BarcodeFormat::Codabar, Format::Codabar},
        {ZXing::BarcodeFormat::Code39, Format::Code39}, {ZXing::BarcodeFormat::Code93, Format::Code93},
        {ZXing::BarcodeFormat::Code128, Format::Code128},
#if ZXING_VERSION_MAJOR >= 3
        {ZXing::BarcodeFormat::DataBarOmni, Format::DataBar},
        {ZXing::BarcodeFormat::DataBarStk, Format::DataBar},
        {ZXing::BarcodeFormat::DataBarStkOmni, Format::DataBar},
        {ZXing::BarcodeFormat::DataBarExp, Format::DataBarExpanded},
        {ZXing::BarcodeFormat::DataBarExpStk, Format::DataBarExpanded},
#else
        {ZXing::BarcodeFormat::DataBar, Format::DataBar},
        {ZXing::BarcodeFormat::DataBarExpanded, Format::DataBarExpanded},
#endif
        {ZXing::BarcodeFormat::DataMatrix, Format::DataMatrix}, {ZXing::BarcodeFormat::EAN8, Format::EAN8},
        {ZXing::BarcodeFormat::EAN13, Format::EAN13}, {ZXing::BarcodeFormat::ITF, Format::ITF},
        {ZXing::BarcodeFormat::MaxiCode, Format::MaxiCode}, {ZXing::BarcodeFormat::PDF417, Format::PDF417},
#if ZXING_VERSION_MAJOR >= 3
        {ZXing::BarcodeFormat::CompactPDF417, Format::PDF417},
        {ZXing::BarcodeFormat::QRCodeModel1, Format::QRCode},
        {ZXing::BarcodeFormat::QRCodeModel2, Format::QRCode},
#else
        {ZXing::BarcodeFormat::QRCode, Format::QRCode},
#endif
        {ZXing::BarcodeFormat::UPCA, Format::UPCA}, {ZXing::BarcodeFormat::UPCE, Format::UPCE},
        {ZXing::BarcodeFormat::MicroQRCode, Format::MicroQRCode},
};

// Whether a format the reader reports belongs to a row: since 3.0 when either is a
// variant of the other, so that a QR Code reported as the symbology belongs to the
// rows of its models. A set of symbologies (such as AllLinear) belongs to none.
bool belongsToRow(ZXing::BarcodeFormat readerFormat, ZXing::BarcodeFormat row)
{
#if ZXING_VERSION_MAJOR >= 3
    if (readerFormat == ZXing::BarcodeFormat::None || ZXing::SymbologyKey(readerFormat) == '*')
        return false;
    return readerFormat <= row || row <= readerFormat;
#else
    return readerFormat == row;
#endif
}

constexpr Format::BarcodeFormats linearKeys = Format::Codabar | Format::Code39 | Format::Code93
    | Format::Code128 | Format::DataBar | Format::DataBarExpanded | Format::EAN8 | Format::EAN13 | Format::ITF
    | Format::UPCA | Format::UPCE;
constexpr Format::BarcodeFormats matrixKeys = Format::Aztec | Format::DataMatrix | Format::MaxiCode
    | Format::PDF417 | Format::QRCode | Format::MicroQRCode;
constexpr Format::BarcodeFormats dataBarKeys = Format::DataBar | Format::DataBarExpanded;

// Since 3.0 a set such as AllReadable counts as a single format, and a read of a single
// format relaxes its checks: the ITF reader then takes a 4-digit (even 2-digit) symbol
// out of a Code 128 label. Every format is therefore asked for by name there: those of
// the table, and those without a key that AllReadable would read.
ZXing::BarcodeFormats everyReaderFormat()
{
#if ZXING_VERSION_MAJOR >= 3
    std::vector<ZXing::BarcodeFormat> formats;
    for (const FormatPair &pair : formatTable)
        formats.push_back(pair.readerFormat);
    for (const ZXing::BarcodeFormat unkeyed :
         {ZXing::BarcodeFormat::DataBarLtd, ZXing::BarcodeFormat::MicroPDF417, ZXing::BarcodeFormat::RMQRCode,
          ZXing::BarcodeFormat::Telepen, ZXing::BarcodeFormat::DXFilmEdge})
        formats.push_back(unkeyed);
    return ZXing::BarcodeFormats(std::move(formats));
#else
    return ZXing::BarcodeFormat::Any;
#endif
}

Format::BarcodeFormats restricted(Format::BarcodeFormats formats, Format::BarcodeFormats group)
{
    return (formats == Format::NoFormat ? linearKeys | matrixKeys : formats) & group;
}

#if ZXING_VERSION_MAJOR < 3
ZXing::BarcodeFormats withoutFormats(ZXing::BarcodeFormats formats, ZXing::BarcodeFormats removed)
{
    ZXing::BarcodeFormats kept;
    for (int bit = 0; bit < 31; ++bit) {
        const auto format = ZXing::BarcodeFormat(1 << bit);
        if ((int(ZXing::BarcodeFormat::Any) & (1 << bit)) && formats.testFlag(format)
            && !removed.testFlag(format))
            kept |= format;
    }
    return kept;
}
#endif

#if !TARVIK_ZXING_AT_LEAST_2_3
constexpr ZXing::BarcodeFormats dataBarFormats
    = ZXing::BarcodeFormat::DataBar | ZXing::BarcodeFormat::DataBarExpanded;
#endif

// ZXing 1.4 lets exceptions escape its reader on some pictures: its Aztec detector
// indexes a vector with at() far out of range on a 170 x 4 strip of noise, and the
// std::out_of_range would end the host application. Later readers throw on pictures
// larger than they handle. A picture the reader cannot handle holds no symbol that can
// be read.
ReaderResult readOrNothing(const ZXing::ImageView &view, const ReaderOptions &hints)
{
    try {
        return ZXing::ReadBarcode(view, hints);
    } catch (const std::exception &) {
        return {};
    }
}

std::vector<ReaderResult> readAllOrNothing(const ZXing::ImageView &view, const ReaderOptions &hints)
{
    try {
        return ZXing::ReadBarcodes(view, hints);
    } catch (const std::exception &) {
        return {};
    }
}

ZXing::ImageView greyView(const QImage &grey)
{
    return ZXing::ImageView(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                            int(grey.bytesPerLine()), 1);
}

} // namespace

ZXing::BarcodeFormats readerFormatsFor(Format::BarcodeFormats formats)
{
#if ZXING_VERSION_MAJOR >= 3
    std::vector<ZXing::BarcodeFormat> readerFormats;
    for (const auto &[readerFormat, format] : formatTable) {
        if (formats & format)
            readerFormats.push_back(readerFormat);
    }
    return ZXing::BarcodeFormats(std::move(readerFormats));
#else
    ZXing::BarcodeFormats readerFormats;
    for (const auto &[readerFormat, format] : formatTable) {
        if (formats & format)
            readerFormats |= readerFormat;
    }
    return readerFormats;
#endif
}

Format::BarcodeFormat formatFromReader(ZXing::BarcodeFormat readerFormat)
{
    for (const auto &[row, format] : formatTable) {
        if (belongsToRow(readerFormat, row))
            return format;
    }
    return Format::NoFormat;
}

Format::BarcodeFormats formatsFromReader(const ZXing::BarcodeFormats &readerFormats)
{
    Format::BarcodeFormats formats;
    if (readerFormats.empty()) // the iterator of 1.4's set does not stop on an empty one
        return formats;
#if ZXING_VERSION_MAJOR >= 3
    // A set such as AllReadable stands for every symbology and variant in it.
    for (const ZXing::BarcodeFormat readerFormat : ZXing::BarcodeFormats::list(readerFormats))
#else
    for (const ZXing::BarcodeFormat readerFormat : readerFormats)
#endif
        formats |= formatFromReader(readerFormat);
    return formats;
}

// Full-ASCII Code 39 is a reader option in 2.x and a variant of its own since 3.0, which
// the reader reports only when asked for; with 1.4 the pairs are expanded here.
ZXing::BarcodeFormats requestedReaderFormats(const ReadRequest &request)
{
    ZXing::BarcodeFormats readerFormats
        = request.formats == Format::NoFormat ? everyReaderFormat() : readerFormatsFor(request.formats);
#if ZXING_VERSION_MAJOR >= 3
    if (!request.code39FullAscii) {
        std::vector<ZXing::BarcodeFormat> plain(readerFormats.begin(), readerFormats.end());
        std::replace(plain.begin(), plain.end(), ZXing::BarcodeFormat::Code39,
                     ZXing::BarcodeFormat::Code39Std);
        readerFormats = ZXing::BarcodeFormats(std::move(plain));
    }
#endif
    return readerFormats;
}

std::optional<ReaderOptions> readerOptionsFor(const ReadRequest &request)
{
    const ZXing::BarcodeFormats readerFormats = requestedReaderFormats(request);
    if (readerFormats.empty())
        return std::nullopt;
    ReaderOptions options;
    options.setFormats(readerFormats);
    if (request.binarization == Binarization::FixedThreshold)
        options.setBinarizer(ZXing::Binarizer::FixedThreshold);
#if ZXING_VERSION_MAJOR == 2
    options.setTryCode39ExtendedMode(request.code39FullAscii);
#endif
    return options;
}

#if ZXING_VERSION_MAJOR == 2
// The DataBar reader of ZXing-C++ 2.x pairs a left half and a right half of a symbol
// found anywhere in the picture, on any lines, and keeps any two whose check sum agrees,
// as one in 79 random pairs does: on a noisy picture it reports symbols that are not
// there. Its result still tells where the two halves were (as the top and the bottom
// edge of a stacked symbol, or as one line when they lay side by side), so the test
// that 3.0 makes of them can be made here: the halves are wider than they lie apart
// across the lines, of about the same width, and one above the other or side by side.
bool dataBarHalvesPlausible(const ZXing::Position &position)
{
    const QPointF topLeft(position[0].x, position[0].y);
    const QPointF topRight(position[1].x, position[1].y);
    const QPointF bottomRight(position[2].x, position[2].y);
    const QPointF bottomLeft(position[3].x, position[3].y);
    const QPointF along = topRight - topLeft;
    const qreal length = std::hypot(along.x(), along.y());
    if (length <= 0)
        return false;
    // In the symbol's own frame, along its lines and across them, whichever way it was read.
    const QPointF unit = along / length;
    const auto x = [unit](QPointF point) { return QPointF::dotProduct(point, unit); };
    const auto y = [unit](QPointF point) { return point.x() * -unit.y() + point.y() * unit.x(); };
    const qreal leftStart = x(topLeft);
    const qreal leftStop = x(topRight);
    const qreal rightStart = x(bottomLeft);
    const qreal rightStop = x(bottomRight);
    if (bottomLeft == topLeft && bottomRight == topRight)
        return true; // side by side on one line: the reader checked them already
    const qreal leftWidth = leftStop - leftStart;
    const qreal rightWidth = rightStop - rightStart;
    const qreal apart = std::abs(y(topLeft) - y(bottomLeft));
    return apart < leftWidth && apart < rightWidth && leftWidth > rightWidth / 2 && rightWidth > leftWidth / 2
        && (std::abs(leftStart - rightStart) < leftWidth / 2
            || std::abs(leftStop - rightStart) < rightWidth / 2);
}
#endif

// One read; with 2.x, a DataBar result of implausible halves is read again without DataBar.
ReaderResult readChecked(const ZXing::ImageView &view, const ReaderOptions &hints)
{
    ReaderResult result = readOrNothing(view, hints);
#if ZXING_VERSION_MAJOR < 2
    // Asked for UPC-A, 1.4 runs its EAN-13 reader and returns any EAN-13 symbol it reads.
    if (result.isValid() && !hints.formats().testFlag(result.format()))
        return {};
#endif
#if ZXING_VERSION_MAJOR == 2
    if (result.format() == ZXing::BarcodeFormat::DataBar && !dataBarHalvesPlausible(result.position())) {
        const ZXing::BarcodeFormats others = withoutFormats(hints.formats(), ZXing::BarcodeFormat::DataBar);
        result
            = others.empty() ? ReaderResult() : readOrNothing(view, ReaderOptions(hints).setFormats(others));
    }
#endif
    return result;
}

ReaderResult readBarcode(const ZXing::ImageView &view, const ReadRequest &request)
{
    std::optional<ReaderOptions> hints = readerOptionsFor(request);
    if (!hints)
        return {};
#if !TARVIK_ZXING_AT_LEAST_2_3
    // The reader of ZXing 1.4 asserts that of two linear results it compares, one was
    // read from a single line; its DataBar readers break that while they look for the
    // further lines the default minimum of two asks for, and with the assertions
    // compiled in (as Debian builds the library) a photograph of a DataBar symbol
    // aborts the whole process. DataBar is therefore read in a pass of its own that
    // takes the first line found and so never compares results; every other format
    // is read first, with the default options.
    const ZXing::BarcodeFormats dataBar = hints->formats() & dataBarFormats;
    if (!dataBar.empty()) {
        const ZXing::BarcodeFormats others = withoutFormats(hints->formats(), dataBarFormats);
        if (!others.empty()) {
            ReaderResult result = readChecked(view, ReaderOptions(*hints).setFormats(others));
            if (result.isValid())
                return result;
        }
        return readChecked(view, hints->setFormats(dataBar).setMinLineCount(1));
    }
#endif
    return readChecked(view, *hints);
}

namespace {

#if ZXING_VERSION_MAJOR < 2
// Full-ASCII Code 39 as the readers from 2.0 on decode it: each shift character ($, %,
// /, +) and the letter after it are one character. ZXing 1.4's own full-ASCII mode
// fails the whole read where a shift character begins no pair (a plain "50%"), so the
// pairs are expanded here; empty when the text is not full ASCII.
QString expandedCode39(const QString &text)
{
    static constexpr char percentPairs[] = "\x1b\x1c\x1d\x1e\x1f;<=>?[\\]^_{|}~\x7f\0@`\x7f\x7f\x7f";
    QString expanded;
    bool paired = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar shift = text.at(i);
        if (!QStringView(u"$%/+").contains(shift)) {
            expanded += shift;
            continue;
        }
        const QChar letter = i + 1 < text.size() ? text.at(i + 1) : QChar();
        if (letter < u'A' || letter > u'Z')
            return {};
        const char16_t offset = letter.unicode() - u'A';
        switch (shift.unicode()) {
        case u'$':
            expanded += QChar(char16_t(1 + offset));
            break;
        case u'%':
            expanded += QChar(char16_t(uchar(percentPairs[offset])));
            break;
        case u'/':
            expanded += QChar(char16_t(u'!' + offset));
            break;
        default:
            expanded += QChar(char16_t(u'a' + offset));
        }
        paired = true;
        ++i;
    }
    return paired ? expanded : QString();
}
#endif

// The reader's text of binary content, control characters kept: from 2.0 on its default
// text names them ("<SOH>").
QString decodedTextOf(const ReaderResult &readerResult)
{
#if ZXING_VERSION_MAJOR >= 2
    return QString::fromStdString(readerResult.text(ZXing::TextMode::Plain));
#else
    return QString::fromStdString(readerResult.text());
#endif
}

// Element strings hold printable ASCII and the group separator.
bool isGs1Text(QByteArrayView content)
{
    return std::all_of(content.begin(), content.end(),
                       [](char c) { return c == '\x1d' || (c >= 0x20 && c < 0x7f); });
}

// The parenthesised form of a GS1 result's content. ZXing 1.4 and 2.x give DataBar's
// GTIN without its identifier (01), 3.0 with it; DataBar Expanded comes in the
// parenthesised form from 1.4; other symbologies give the element strings as the
// symbol holds them.
QString gs1ElementStringOf(const ReaderResult &readerResult)
{
    const auto &bytes = readerResult.bytes();
    const QByteArrayView content(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
    Gs1ElementString elements;
    if (content.startsWith('(')) {
        elements = Gs1ElementString::fromParenthesised(QString::fromLatin1(content));
        return elements.isValid() ? elements.toParenthesised() : QString();
    }
    const bool bareGtin = formatFromReader(readerResult.format()) == Format::DataBar && content.size() == 14;
    elements
        = Gs1ElementString::fromEncodedData(bareGtin ? "01" + content.toByteArray() : content.toByteArray());
    return elements.isComplete() ? elements.toParenthesised() : QString();
}

} // namespace

ReaderSymbol readerSymbol(const ReaderResult &readerResult, [[maybe_unused]] const ReadRequest &request)
{
    ReaderSymbol symbol;
    if (!readerResult.isValid())
        return symbol;
    const auto &bytes = readerResult.bytes();
    const QByteArray content(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
    if (readerResult.contentType() == ZXing::ContentType::Text) {
        symbol.content = QString::fromStdString(readerResult.text());
    } else {
        // Binary, GS1, mixed and structured content keep the reader's exact bytes. The
        // reader's own text of GS1 data is its parenthesised form; its text here keeps
        // the separators that scripts split on.
        symbol.content = content;
        symbol.decodedText = readerResult.contentType() == ZXing::ContentType::GS1 && isGs1Text(content)
            ? QString::fromLatin1(content)
            : decodedTextOf(readerResult);
    }
    const ZXing::Position &position = readerResult.position();
    std::transform(position.begin(), position.end(), symbol.corners.begin(),
                   [](const ZXing::PointI &corner) { return QPoint(corner.x, corner.y); });
    symbol.format = formatFromReader(readerResult.format());
    symbol.identifier = QString::fromStdString(readerResult.symbologyIdentifier());
#if ZXING_VERSION_MAJOR < 2
    // The identifier's modifier adds 4 for full ASCII (ISO/IEC 15424).
    const QString expanded = symbol.format == Format::Code39 && request.code39FullAscii
        ? expandedCode39(symbol.content.toString())
        : QString();
    if (!expanded.isEmpty() && symbol.identifier.size() == 3) {
        symbol.content = expanded;
        symbol.identifier[2] = QChar(symbol.identifier.at(2).unicode() + 4);
    }
#endif
    if (ScanResultPrivate::isGs1Identifier(symbol.identifier))
        symbol.gs1ElementString = gs1ElementStringOf(readerResult);
    return symbol;
}

ScanResult scanResultFromReader(const ReaderSymbol &symbol, const QTransform &transform)
{
    if (symbol.content.isNull())
        return {};

    QPolygonF corners;
    // A pixel position maps as its pixel's centre, so that a flip or a scale keeps each
    // corner on the pixel it marks.
    const QPointF centre(0.5, 0.5);
    for (const QPoint &corner : symbol.corners)
        corners << transform.map(QPointF(corner) + centre) - centre;

    return ScanResultPrivate::create(symbol.content, ScanResultPrivate::boundsOf(corners), symbol.format,
                                     corners, ScanResultPrivate::orientationOf(corners), symbol.identifier,
                                     symbol.gs1ElementString, symbol.decodedText);
}

ScanResult scanResultFromReader(const ReaderResult &readerResult, const QTransform &transform,
                                const ReadRequest &request)
{
    return scanResultFromReader(readerSymbol(readerResult, request), transform);
}

QImage readerGrey(const ZXing::ImageView &view)
{
    QImage grey(view.width(), view.height(), QImage::Format_Grayscale8);
    if (grey.isNull())
        return grey;
    const ZXing::ImageFormat format = view.format();
    const int red = ZXing::RedIndex(format);
    const int green = ZXing::GreenIndex(format);
    const int blue = ZXing::BlueIndex(format);
    const int pixelStride = view.pixStride();
    for (int y = 0; y < view.height(); ++y) {
        const uint8_t *in = view.data(0, y);
        uchar *out = grey.scanLine(y);
        if (format != ZXing::ImageFormat::Lum) {
            for (int x = 0; x < view.width(); ++x, in += pixelStride)
                out[x] = ZXing::RGBToLum(in[red], in[green], in[blue]);
        } else if (pixelStride == 1) {
            std::memcpy(out, in, size_t(view.width()));
        } else {
            for (int x = 0; x < view.width(); ++x, in += pixelStride)
                out[x] = *in;
        }
    }
    return grey;
}

Format::BarcodeFormats linearFormats(Format::BarcodeFormats formats)
{
    return restricted(formats, linearKeys);
}

Format::BarcodeFormats matrixFormats(Format::BarcodeFormats formats)
{
    return restricted(formats, matrixKeys);
}

Format::BarcodeFormats dataBarFormatsOf(Format::BarcodeFormats formats)
{
    return restricted(formats, dataBarKeys);
}

bool readsInTwoPasses(Format::BarcodeFormats formats)
{
    // Readers from 2.3 on neither abort on those photographs nor read other symbols
    // when asked for DataBar along with them.
    if constexpr (TARVIK_ZXING_AT_LEAST_2_3)
        return false;
    const Format::BarcodeFormats dataBar = dataBarFormatsOf(formats);
    return dataBar != Format::NoFormat && ((linearFormats(formats) | matrixFormats(formats)) & ~dataBar);
}

QList<Format::BarcodeFormats> linearPasses(Format::BarcodeFormats formats)
{
    const Format::BarcodeFormats linear = linearFormats(formats);
    if (linear == Format::NoFormat)
        return {};
    const Format::BarcodeFormats dataBar = dataBarFormatsOf(formats);
    if (!readsInTwoPasses(formats) || dataBar == linear)
        return {linear};
    return {linear & ~dataBar, dataBar};
}

ScanResult readGreyPicture(const QImage &grey, const ReadRequest &request, const QTransform &toPicture)
{
    Q_ASSERT(grey.format() == QImage::Format_Grayscale8);
    if (grey.isNull())
        return {};
    return scanResultFromReader(readBarcode(greyView(grey), request), toPicture, request);
}

QList<ScanResult> readMatrixSymbols(const QImage &grey, const ReadRequest &request,
                                    const QTransform &toPicture)
{
    Q_ASSERT(grey.format() == QImage::Format_Grayscale8);
    const Format::BarcodeFormats matrix = matrixFormats(request.formats);
    if (grey.isNull() || matrix == Format::NoFormat)
        return {};
    const std::optional<ReaderOptions> hints = readerOptionsFor(request.withFormats(matrix));
    if (!hints)
        return {};
    QList<ScanResult> results;
    for (const ReaderResult &result : readAllOrNothing(greyView(grey), *hints)) {
        if (result.isValid())
            results << scanResultFromReader(result, toPicture);
    }
    return results;
}

} // namespace Tarvik
