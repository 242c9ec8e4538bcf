#include "qrcodebarcode_p.h"

#include <qrencode.h>

#include <algorithm>
#include <cerrno>
#include <memory>

namespace Tarvik {

namespace {

struct QRcodeDeleter
{
    void operator()(QRcode *code) const { QRcode_free(code); }
};
using QRcodePointer = std::unique_ptr<QRcode, QRcodeDeleter>;

constexpr int quietZone = 4;
constexpr unsigned utf8Eci = 26;

// libqrencode's string route stops at a NUL and refuses most control bytes, so
// anything holding one goes in as a single 8-bit segment instead.
bool needsBinaryRoute(const QByteArray &bytes)
{
    return std::any_of(bytes.cbegin(), bytes.cend(), [](char byte) {
        const uchar value = uchar(byte);
        return value <= 0x08 || (value >= 0x0E && value <= 0x1F) || value == 0x7F;
    });
}

bool isAscii(const QByteArray &bytes)
{
    return std::all_of(bytes.cbegin(), bytes.cend(), [](char byte) { return uchar(byte) < 0x80; });
}

// An 8-bit segment without an ECI is ISO/IEC 8859-1 by the standard, so readers
// that follow it turn UTF-8 into mojibake; ECI 26 names UTF-8. libqrencode splits
// only a plain string into segments, so this text goes in as one 8-bit segment.
QRcodePointer encodeUtf8(const QByteArray &text, QRecLevel level)
{
    QRinput *input = QRinput_new2(0, level);
    if (!input)
        return nullptr;
    QRcodePointer code;
    if (QRinput_appendECIheader(input, utf8Eci) == 0
        && QRinput_append(input, QR_MODE_8, int(text.size()),
                          reinterpret_cast<const unsigned char *>(text.constData()))
            == 0)
        code.reset(QRcode_encodeInput(input));
    QRinput_free(input);
    return code;
}

// Text is UTF-8 here: the payload's own text, or bytes that decode as UTF-8. Other
// bytes keep the plain string route, as no character set can be named for them.
QRcodePointer encodeString(const QByteArray &text)
{
    const bool namesUtf8 = !isAscii(text) && text.isValidUtf8();
    for (const QRecLevel level : {QR_ECLEVEL_Q, QR_ECLEVEL_M, QR_ECLEVEL_L}) {
        QRcodePointer code = namesUtf8
            ? encodeUtf8(text, level)
            : QRcodePointer(QRcode_encodeString(text.constData(), 0, level, QR_MODE_8, 1));
        if (code)
            return code;
    }
    return nullptr;
}

QRcodePointer encodeBinary(const QByteArray &bytes)
{
    QRinput *input = QRinput_new();
    if (!input)
        return nullptr;
    QRcodePointer code;
    if (QRinput_append(input, QR_MODE_8, int(bytes.size()),
                       reinterpret_cast<const unsigned char *>(bytes.constData()))
        == 0)
        code.reset(QRcode_encodeInput(input));
    QRinput_free(input);
    return code;
}

} // namespace

QRCodeBarcode::QRCodeBarcode()
    : AbstractBarcodePrivate(Barcode::TwoDimensions)
{
}

ModuleGrid QRCodeBarcode::encodeGrid()
{
    QByteArray bytes;
    QRcodePointer code;
    errno = 0;
    if (m_data.typeId() == QMetaType::QString) {
        bytes = m_data.toString().trimmed().toUtf8();
        code = bytes.contains('\0') ? encodeBinary(bytes) : encodeString(bytes);
    } else {
        bytes = m_data.toByteArray();
        code = needsBinaryRoute(bytes) ? encodeBinary(bytes) : encodeString(bytes);
    }
    if (bytes.isEmpty())
        return refuse(QStringLiteral("nothing to encode: the text is only white space"));
    if (!code) {
        if (errno == ERANGE)
            return refuse(
                QStringLiteral("the payload needs %1 bytes of QR Code data; the largest symbol holds "
                               "2,953 at level L")
                    .arg(formatCount(bytes.size())));
        return refuse(QStringLiteral("libqrencode cannot encode the payload"));
    }

    const int width = code->width;
    ModuleGrid grid(width, width, QMargins(quietZone, quietZone, quietZone, quietZone), Qt::Uninitialized);
    if (grid.isEmpty())
        return refuse(QStringLiteral("not enough memory for a QR Code symbol"));
    // Bit 0 of each of libqrencode's bytes tells a dark module; the rows are contiguous
    // in both, so one pass copies them all.
    const unsigned char *modules = code->data;
    quint8 *row = grid.row(0);
    const int count = width * width;
    for (int i = 0; i < count; ++i)
        row[i] = modules[i] & 1;
    return grid;
}

} // namespace Tarvik
