#include "qrcodebarcode_p.h"

#include "gs1elementstring_p.h"
#include "symboloptions_p.h"
#include "zxingwriterqrcode_p.h"

#include <qrencode.h>

#include <QList>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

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

// One symbol's modules, row by row, bit 0 set for a dark module.
struct QrSymbol
{
    int version = 0;
    int width = 0;
    std::vector<unsigned char> modules;

    bool isNull() const { return width == 0; }
};

QrSymbol fromLibrary(QRcode *encoded)
{
    const QRcodePointer code(encoded);
    QrSymbol symbol;
    if (code) {
        symbol.version = code->version;
        symbol.width = code->width;
        symbol.modules.assign(code->data, code->data + qsizetype(code->width) * code->width);
    }
    return symbol;
}

QrSymbol fromMatrix(const ZXing::BitMatrix &matrix)
{
    QrSymbol symbol;
    if (matrix.width() < 21)
        return symbol;
    symbol.width = matrix.width();
    symbol.version = (symbol.width - 17) / 4;
    symbol.modules.resize(qsizetype(symbol.width) * symbol.width);
    for (int y = 0; y < symbol.width; ++y) {
        for (int x = 0; x < symbol.width; ++x)
            symbol.modules[qsizetype(y) * symbol.width + x] = matrix.get(x, y) ? 1 : 0;
    }
    return symbol;
}

bool isAscii(const QByteArray &bytes)
{
    return std::all_of(bytes.cbegin(), bytes.cend(), [](char byte) { return uchar(byte) < 0x80; });
}

// One encoding of the payload at a version (0: the smallest that holds it) and level.
using Attempt = std::function<QrSymbol(int version, QRecLevel level)>;

QRcode *encodeString(const QByteArray &text, int version, QRecLevel level)
{
    return QRcode_encodeString(text.constData(), version, level, QR_MODE_8, 1);
}

// The input's segments come from `append`; the version and level from the attempt.
QRcode *encodeInput(int version, QRecLevel level, const std::function<bool(QRinput *)> &append)
{
    QRinput *input = QRinput_new2(version, level);
    if (!input)
        return nullptr;
    QRcode *code = append(input) ? QRcode_encodeInput(input) : nullptr;
    QRinput_free(input);
    return code;
}

bool appendBytes(QRinput *input, QByteArrayView bytes)
{
    return QRinput_append(input, QR_MODE_8, int(bytes.size()),
                          reinterpret_cast<const unsigned char *>(bytes.data()))
        == 0;
}

QString levelName(int level)
{
    return QString(QChar(u"LMQH"[level]));
}

// The symbol at the version and level the options ask for, or the first of the
// default levels that gives one. A level asked for is a minimum: the symbol takes
// the highest level that keeps its version.
QrSymbol encodeWithOptions(const Attempt &attempt, const SymbolOptions &options,
                           const QList<QRecLevel> &defaultLevels, QString *reason)
{
    const int version = options.version();
    const int level = options.errorCorrectionLevel();
    const QList<QRecLevel> levels = level >= 0 ? QList<QRecLevel> {QRecLevel(level)} : defaultLevels;

    QrSymbol code;
    for (const QRecLevel candidate : levels) {
        code = attempt(version, candidate);
        if (!code.isNull() && (version == 0 || code.version == version))
            break;
        code = QrSymbol();
    }
    if (code.isNull()) {
        const QRecLevel lowest = levels.back();
        const QrSymbol fitting = version == 0 ? QrSymbol() : attempt(0, lowest);
        if (!fitting.isNull()) {
            *reason = QStringLiteral("version %1 is too small: this payload needs version %2 at level %3")
                          .arg(version)
                          .arg(fitting.version)
                          .arg(levelName(lowest));
        } else {
            *reason = QStringLiteral("this payload does not fit QR Code version 40 at level %1")
                          .arg(levelName(lowest));
        }
        return code;
    }
    if (level >= 0) {
        for (int higher = level + 1; higher <= QR_ECLEVEL_H; ++higher) {
            QrSymbol raised = attempt(code.version, QRecLevel(higher));
            if (raised.isNull() || raised.version != code.version)
                break;
            code = std::move(raised);
        }
    }
    return code;
}

QString checkOptions(const SymbolOptions &options)
{
    const QString unsupported = unsupportedOption(
        options, SymbolOption::ErrorCorrectionLevel | SymbolOption::Version | SymbolOption::Gs1,
        QStringLiteral("QR Code"));
    if (!unsupported.isEmpty())
        return unsupported;
    if (options.version() < 0 || options.version() > 40)
        return QStringLiteral("QR Code has versions 1 to 40, not %1").arg(options.version());
    if (options.errorCorrectionLevel() != -1)
        return levelOutOfRange(options.errorCorrectionLevel(), 0, 3, QStringLiteral("QR Code (L, M, Q, H)"));
    return {};
}

} // namespace

QRCodeBarcode::QRCodeBarcode()
    : AbstractBarcodePrivate(Barcode::TwoDimensions)
{
}

QImage QRCodeBarcode::paintImage()
{
    if (const QString reason = checkOptions(m_options); !reason.isEmpty()) {
        m_errorString = reason;
        return {};
    }
    Attempt attempt;
    QList<QRecLevel> defaultLevels = {QR_ECLEVEL_Q, QR_ECLEVEL_M, QR_ECLEVEL_L};
    QByteArray bytes;
    if (m_options.isGs1()) {
        const Gs1ElementString elements = gs1ElementString();
        if (!elements.isValid()) {
            m_errorString = elements.errorString();
            return {};
        }
        bytes = elements.encodedData();
        attempt = [&bytes](int version, QRecLevel level) {
            return fromMatrix(writeGs1QRCode(bytes, version, level));
        };
    } else {
        bool binary;
        if (m_data.typeId() == QMetaType::QString) {
            bytes = m_data.toString().trimmed().toUtf8();
            binary = bytes.contains('\0');
        } else {
            bytes = m_data.toByteArray();
            binary = needsBinaryRoute(bytes);
        }
        if (binary) {
            // A single 8-bit segment, by default at the input's own level L.
            defaultLevels = {QR_ECLEVEL_L};
            attempt = [&bytes](int version, QRecLevel level) {
                return fromLibrary(encodeInput(
                    version, level, [&bytes](QRinput *input) { return appendBytes(input, bytes); }));
            };
        } else if (!isAscii(bytes) && bytes.isValidUtf8()) {
            // An 8-bit segment without an ECI is ISO/IEC 8859-1 by the standard, so
            // readers that follow it turn UTF-8 into mojibake; ECI 26 names UTF-8.
            // libqrencode splits only a plain string into segments, so this text goes
            // in as one 8-bit segment. Other bytes keep the plain string route, as no
            // character set can be named for them.
            attempt = [&bytes](int version, QRecLevel level) {
                return fromLibrary(encodeInput(version, level, [&bytes](QRinput *input) {
                    return QRinput_appendECIheader(input, utf8Eci) == 0 && appendBytes(input, bytes);
                }));
            };
        } else {
            attempt = [&bytes](int version, QRecLevel level) {
                return fromLibrary(encodeString(bytes, version, level));
            };
        }
    }
    const QrSymbol code = encodeWithOptions(attempt, m_options, defaultLevels, &m_errorString);
    if (code.isNull())
        return {};

    const int w = code.width;
    const int n = w + 2 * quietZone;
    QImage image(n, n, QImage::Format_ARGB32);
    if (image.isNull())
        return {};
    const QRgb dark = m_foreground.rgba();
    const QRgb light = m_background.rgba();
    for (int y = 0; y < n; ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        const int symbolRow = y - quietZone;
        if (symbolRow < 0 || symbolRow >= w) {
            std::fill_n(row, n, light);
            continue;
        }
        const unsigned char *modules = code.modules.data() + symbolRow * w;
        std::fill_n(row, quietZone, light);
        for (int x = 0; x < w; ++x)
            row[quietZone + x] = (modules[x] & 1) ? dark : light;
        std::fill_n(row + quietZone + w, quietZone, light);
    }
    return image;
}

} // namespace Tarvik
