#include "zxingwriterpdf417_p.h"

#include <ZXing/MultiFormatWriter.h>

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

// ISO/IEC 15438: 3 to 90 rows. A payload too small to fill three rows of the
// columns asked for is refused rather than given a symbol readers may reject.
constexpr int minimumRows = 3;
constexpr int maximumRows = 90;
constexpr int maximumColumns = 30;

ZXing::BitMatrix encodeColumns(const std::wstring &contents, const Pdf417Settings &settings,
                               int minimumRowCount)
{
    ZXing::Pdf417::Writer writer;
    writer.margin = settings.margin;
    writer.errorCorrectionLevel = settings.errorCorrectionLevel;
    // The writer's own default; set explicitly, Unknown would be written as an ECI.
    if (settings.encoding != ZXing::CharacterSet::Unknown)
        writer.setEncoding(settings.encoding);
    writer.setDimensions(settings.columns, settings.columns, minimumRowCount, maximumRows);
    // Start, left indicator, data, right indicator and stop of 17 modules, the stop 18.
    const int width = 17 * (settings.columns + 4) + 1 + 2 * settings.margin;
    ZXing::BitMatrix matrix = writer.encode(contents, 4, 1);
    // A symbol taller than wide comes out turned unless asked for upright.
    if (matrix.width() != width)
        matrix = writer.encode(contents, 1, 4);
    return matrix;
}

} // namespace

ZXing::BitMatrix writePdf417(const std::wstring &contents, const Pdf417Settings &settings,
                             QString *errorString)
{
    try {
        if (settings.columns == 0) {
            ZXing::MultiFormatWriter writer(ZXing::BarcodeFormat::PDF417);
            writer.setEncoding(settings.encoding)
                .setMargin(settings.margin)
                .setEccLevel(settings.errorCorrectionLevel);
            // A width of 4 against a height of 1 keeps the rows horizontal.
            return writer.encode(contents, 4, 1);
        }
        if (settings.columns < 1 || settings.columns > maximumColumns) {
            *errorString = QStringLiteral("PDF417 has 1 to %1 data columns, not %2")
                               .arg(maximumColumns)
                               .arg(settings.columns);
            return {};
        }
        return encodeColumns(contents, settings, minimumRows);
    } catch (const std::invalid_argument &) {
    }
    // Tell the two reasons for a misfit apart by trying again without the floor.
    bool tooFewRows = false;
    if (settings.columns != 0) {
        try {
            tooFewRows = !encodeColumns(contents, settings, 1).empty();
        } catch (const std::invalid_argument &) {
        }
    }
    if (tooFewRows) {
        *errorString
            = QStringLiteral("this payload fills fewer than %1 rows of %2 columns: ask for fewer columns")
                  .arg(minimumRows)
                  .arg(settings.columns);
    } else if (settings.columns != 0) {
        *errorString
            = QStringLiteral("this payload needs more than %1 rows of %2 columns: ask for more columns")
                  .arg(maximumRows)
                  .arg(settings.columns);
    } else {
        *errorString = QStringLiteral("PDF417 cannot hold this payload");
    }
    return {};
}

} // namespace Tarvik
