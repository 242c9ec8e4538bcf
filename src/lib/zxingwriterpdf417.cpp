#include "zxingwriterpdf417_p.h"

#include "zxingwriter_p.h"

#include <ZXing/BitMatrix.h>

#include <ZXing/CharacterSet.h>

#include <stdexcept>

// ZXing-C++ installs the header of its MultiFormatWriter only, which cannot fix the
// number of columns. Its PDF417 writer can, and the library exports it; this is the
// part of its interface that is called here, laid out as the library's own (two
// ints, then the pointer to its encoder, from 1.4 to 3.1) since two of its setters
// are inline.
#if TARVIK_ZXING_VERSION_MAJOR < 1 || TARVIK_ZXING_VERSION_MAJOR > 3
#error "The PDF417 writer's declaration below is that of ZXing-C++ 1.4 to 3.x"
#endif
namespace ZXing::Pdf417 {
class Encoder;
class Writer
{
public:
    Writer();
    ~Writer();
    Writer(const Writer &) = delete;
    Writer &operator=(const Writer &) = delete;
    Writer &setDimensions(int minCols, int maxCols, int minRows, int maxRows);
    Writer &setEncoding(CharacterSet encoding);
    BitMatrix encode(const std::wstring &contents, int width, int height) const;

    int margin;
    int errorCorrectionLevel;

private:
    Encoder *m_encoder;
};
} // namespace ZXing::Pdf417

namespace Tarvik {

namespace {

// ISO/IEC 15438: 3 to 90 rows; the writer pads a payload too small for three rows.
constexpr int minimumRows = 3;
constexpr int maximumRows = 90;
constexpr int maximumColumns = 30;
// Where the columns are the writer's choice, it keeps to its own bounds but for the
// rows: left to itself it makes a short payload two rows high, which no reader reads.
constexpr int freeMinimumColumns = 2;
constexpr int freeMaximumRows = 30;
// The writer's level when none is asked for.
constexpr int defaultErrorCorrectionLevel = 2;

void configure(ZXing::Pdf417::Writer &writer, bool binary, int errorCorrectionLevel)
{
    writer.margin = 0;
    writer.errorCorrectionLevel
        = errorCorrectionLevel < 0 ? defaultErrorCorrectionLevel : errorCorrectionLevel;
    // Left alone, the encoding is the writer's default; set to Unknown, it would be
    // written as an ECI.
    if (binary)
        writer.setEncoding(ZXing::CharacterSet::BINARY);
}

ZXing::BitMatrix encode(const std::wstring &contents, bool binary, int errorCorrectionLevel, int columns)
{
    ZXing::Pdf417::Writer writer;
    configure(writer, binary, errorCorrectionLevel);
    writer.setDimensions(columns, columns, minimumRows, maximumRows);
    // Start, left indicator, data, right indicator of 17 modules each, the stop 18.
    const int width = 17 * (columns + 4) + 1;
    ZXing::BitMatrix matrix = writer.encode(contents, 4, 1);
    // A symbol taller than wide comes out turned unless asked for upright.
    if (matrix.width() != width)
        matrix = writer.encode(contents, 1, 4);
    return matrix;
}

} // namespace

Encoded writePdf417Columns(const std::wstring &contents, bool binary, int errorCorrectionLevel, int columns)
{
    if (columns < 1 || columns > maximumColumns)
        return Encoded::refusal(
            Barcode::UnsupportedOptionError,
            QStringLiteral("PDF417 has 1 to %1 data columns, not %2").arg(maximumColumns).arg(columns));
    Encoded encoded;
    try {
        encoded.grid = bitMatrixToGrid(encode(contents, binary, errorCorrectionLevel, columns));
    } catch (const std::invalid_argument &) {
        return Encoded::refusal(
            Barcode::CapacityError,
            QStringLiteral("this payload needs more than %1 rows of %2 columns: ask for more columns")
                .arg(maximumRows)
                .arg(columns));
    }
    if (encoded.grid.isEmpty())
        return Encoded::refusal(Barcode::ResourceError, QStringLiteral("the writer gave an empty symbol"));
    return encoded;
}

Encoded writePdf417(const std::wstring &contents, bool binary, int errorCorrectionLevel, int width,
                    int height)
{
    ZXing::Pdf417::Writer writer;
    configure(writer, binary, errorCorrectionLevel);
    writer.setDimensions(freeMinimumColumns, maximumColumns, minimumRows, freeMaximumRows);
    Encoded encoded;
    try {
        encoded.grid = bitMatrixToGrid(writer.encode(contents, width, height));
    } catch (const std::invalid_argument &refusal) {
        return Encoded::refusal(Barcode::InvalidDataError, QString::fromUtf8(refusal.what()));
    }
    if (encoded.grid.isEmpty())
        return Encoded::refusal(Barcode::ResourceError, QStringLiteral("the writer gave an empty symbol"));
    return encoded;
}

} // namespace Tarvik
