#include "zxingwriterqrcode_p.h"

#include "zxingwriter_p.h"

#include <ZXing/BitMatrix.h>
#include <ZXing/CharacterSet.h>

#include <algorithm>
#include <stdexcept>
#include <string>

// ZXing-C++ installs no header for its QR Code writer, the one that writes GS1 data;
// the library exports it. Its setters are inline, so its settings are declared as
// the library lays them out (the same from 1.4 to 3.1).
#if TARVIK_ZXING_VERSION_MAJOR < 1 || TARVIK_ZXING_VERSION_MAJOR > 3
#error "The QR Code writer's declaration below is that of ZXing-C++ 1.4 to 3.x"
#endif
namespace ZXing::QRCode {
enum class ErrorCorrectionLevel { Low, Medium, Quality, High, Invalid };
class Writer
{
public:
    Writer();
    BitMatrix encode(const std::wstring &contents, int width, int height) const;

    int margin;
    ErrorCorrectionLevel errorCorrectionLevel;
    CharacterSet encoding;
    int version;
    bool useGs1Format;
    int maskPattern;
};
} // namespace ZXing::QRCode

namespace Tarvik {

namespace {

// ISO/IEC 18004, 7.4.4: the alphanumeric set.
bool isAlphanumeric(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || QByteArrayView(" $%*+-./:").contains(c);
}

} // namespace

ModuleGrid writeGs1QRCode(const QByteArray &data, int version, int level)
{
    // The writer puts data made only of the alphanumeric set in alphanumeric mode,
    // where after FNC1 a '%' stands for the separator and "%%" for a percent sign
    // (ISO/IEC 18004, 7.4.8.1); it does not double the sign itself.
    std::wstring contents;
    const bool alphanumeric = std::all_of(data.begin(), data.end(), isAlphanumeric);
    for (const char c : data) {
        contents += wchar_t(uchar(c));
        if (alphanumeric && c == '%')
            contents += L'%';
    }

    ZXing::QRCode::Writer writer;
    writer.margin = 0;
    writer.errorCorrectionLevel = ZXing::QRCode::ErrorCorrectionLevel(level);
    writer.version = version;
    writer.useGs1Format = true;
    try {
        return bitMatrixToGrid(writer.encode(contents, 0, 0));
    } catch (const std::invalid_argument &) {
        return {}; // more data than the version holds
    }
}

} // namespace Tarvik
