#include "qrcodebarcode_p.h"

#include "qrsegments_p.h"
#include "zxingwriterqrcode_p.h"

#include <qrencode.h>

#include <QList>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <memory>

namespace Tarvik {

namespace {

struct QRcodeDeleter
{
    void operator()(QRcode *code) const { QRcode_free(code); }
};
using QRcodePointer = std::unique_ptr<QRcode, QRcodeDeleter>;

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

// One symbol: its version and its modules, without the quiet zone.
struct QrSymbol
{
    int version = 0;
    ModuleGrid grid;

    bool isNull() const { return grid.isEmpty(); }
};

QrSymbol fromLibrary(QRcode *encoded)
{
    const QRcodePointer code(encoded);
    QrSymbol symbol;
    if (!code)
        return symbol;
    const int width = code->width;
    symbol.version = code->version;
    symbol.grid = ModuleGrid(width, width, {}, Qt::Uninitialized);
    if (symbol.grid.isEmpty())
        return symbol;
    // Bit 0 of each of libqrencode's bytes tells a dark module; the rows are contiguous
    // in both, so one pass copies them all.
    const unsigned char *modules = code->data;
    quint8 *row = symbol.grid.row(0);
    const int count = width * width;
    for (int i = 0; i < count; ++i)
        row[i] = modules[i] & 1;
    return symbol;
}

QrSymbol fromGrid(ModuleGrid &&grid)
{
    QrSymbol symbol;
    // ISO/IEC 18004, 5.3.1: version v has 17 + 4v modules a side.
    symbol.version = (grid.width() - 17) / 4;
    symbol.grid = std::move(grid);
    return symbol;
}

// One encoding of the payload at a version (0: the smallest that holds it) and level.
using Attempt = std::function<QrSymbol(int version, QRecLevel level)>;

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

bool appendBytes(QRinput *input, const QByteArray &bytes)
{
    return QRinput_append(input, QR_MODE_8, int(bytes.size()),
                          reinterpret_cast<const unsigned char *>(bytes.constData()))
        == 0;
}

// The route a payload takes, as attempts at a version and level, and the levels tried
// in turn when none is asked for.
struct Route
{
    Attempt attempt;
    QList<QRecLevel> defaultLevels;
};

Route plainRoute(const QByteArray &bytes, bool binary)
{
    if (binary) {
        // A single 8-bit segment, by default at the input's own level L.
        return {[&bytes](int version, QRecLevel level) {
                    return fromLibrary(encodeInput(
                        version, level, [&bytes](QRinput *input) { return appendBytes(input, bytes); }));
                },
                {QR_ECLEVEL_L}};
    }
    const QList<QRecLevel> levels {QR_ECLEVEL_Q, QR_ECLEVEL_M, QR_ECLEVEL_L};
    // An 8-bit segment without an ECI is ISO/IEC 8859-1 by the standard, so readers
    // that follow it turn UTF-8 into mojibake; ECI 26 names UTF-8. Behind it the text
    // goes in the segments with the fewest bits, counted exactly (see qrsymbol_p.h).
    // Other bytes keep the plain string route, as no character set can be named for them.
    if (!isAscii(bytes) && bytes.isValidUtf8()) {
        return {[&bytes](int version, QRecLevel level) {
                    ModuleGrid grid = encodeQrSegments(bytes, utf8Eci, version, level);
                    if (grid.isEmpty())
                        errno = ERANGE; // as libqrencode says it
                    return fromGrid(std::move(grid));
                },
                levels};
    }
    return {[&bytes](int version, QRecLevel level) {
                return fromLibrary(QRcode_encodeString(bytes.constData(), version, level, QR_MODE_8, 1));
            },
            levels};
}

QString levelName(int level)
{
    return QString(QChar(u"LMQH"[level]));
}

// The symbol at the version and level the options ask for, or at the first of the
// route's levels that gives one. A level asked for is a minimum: the symbol takes the
// highest level that keeps its version. `reason` says why a version asked for is too
// small; the caller explains other failures.
QrSymbol encodeWithOptions(const Route &route, const SymbolOptions &options, QString *reason)
{
    const int version = options.version();
    const int level = options.errorCorrectionLevel();
    const QList<QRecLevel> levels = level >= 0 ? QList<QRecLevel> {QRecLevel(level)} : route.defaultLevels;

    QrSymbol symbol;
    for (const QRecLevel candidate : levels) {
        symbol = route.attempt(version, candidate);
        if (!symbol.isNull() && (version == 0 || symbol.version == version))
            break;
        symbol = QrSymbol();
    }
    if (symbol.isNull()) {
        if (version != 0) {
            const QRecLevel lowest = levels.back();
            const QrSymbol fitting = route.attempt(0, lowest);
            *reason = fitting.isNull()
                ? QStringLiteral("this payload does not fit QR Code version 40 at level %1")
                      .arg(levelName(lowest))
                : QStringLiteral("version %1 is too small: this payload needs version %2 at level %3")
                      .arg(version)
                      .arg(fitting.version)
                      .arg(levelName(lowest));
        }
        return symbol;
    }
    if (level >= 0) {
        for (int higher = level + 1; higher <= QR_ECLEVEL_H; ++higher) {
            QrSymbol raised = route.attempt(symbol.version, QRecLevel(higher));
            if (raised.isNull() || raised.version != symbol.version)
                break;
            symbol = std::move(raised);
        }
    }
    return symbol;
}

QString checkOptions(const SymbolOptions &options)
{
    if (options.version() < 0 || options.version() > 40)
        return QStringLiteral("QR Code has versions 1 to 40, not %1").arg(options.version());
    if (options.errorCorrectionLevel() != -1)
        return levelOutOfRange(options.errorCorrectionLevel(), 0, 3, QStringLiteral("QR Code (L, M, Q, H)"));
    return {};
}

// Why no symbol came of the payload's `size` bytes, where the options left no reason.
Encoded refuseEncoding(const SymbolOptions &options, qsizetype size)
{
    if (options.errorCorrectionLevel() >= 0 || options.isGs1())
        return Encoded::refusal(Barcode::CapacityError,
                                QStringLiteral("this payload does not fit QR Code version 40 at level %1")
                                    .arg(levelName(std::max(options.errorCorrectionLevel(), 0))));
    if (errno == ERANGE)
        return Encoded::refusal(
            Barcode::CapacityError,
            QStringLiteral("the payload needs %1 bytes of QR Code data; the largest symbol "
                           "holds 2,953 at level L")
                .arg(formatCount(size)));
    return Encoded::refusal(errno == ENOMEM ? Barcode::ResourceError : Barcode::InvalidDataError,
                            QStringLiteral("libqrencode cannot encode the payload"));
}

} // namespace

Encoded encodeQRCode(const QVariant &data, const SymbolOptions &options)
{
    if (const QString reason = checkOptions(options); !reason.isEmpty())
        return Encoded::refusal(Barcode::UnsupportedOptionError, reason);

    QByteArray bytes;
    Route route;
    if (options.isGs1()) {
        const OrRefusal<QByteArray> gs1 = gs1Bytes(data);
        if (!gs1)
            return gs1.refusal();
        bytes = *gs1;
        route = {[&bytes](int version, QRecLevel level) {
                     return fromGrid(writeGs1QRCode(bytes, version, level));
                 },
                 {QR_ECLEVEL_Q, QR_ECLEVEL_M, QR_ECLEVEL_L}};
    } else if (data.typeId() == QMetaType::QString) {
        bytes = data.toString().trimmed().toUtf8();
        route = plainRoute(bytes, bytes.contains('\0'));
    } else {
        bytes = data.toByteArray();
        route = plainRoute(bytes, needsBinaryRoute(bytes));
    }
    if (bytes.isEmpty())
        return Encoded::refusal(Barcode::NoDataError,
                                QStringLiteral("nothing to encode: the text is only white space"));

    errno = 0;
    QString reason;
    QrSymbol symbol = encodeWithOptions(route, options, &reason);
    if (symbol.isNull())
        return reason.isEmpty() ? refuseEncoding(options, bytes.size())
                                : Encoded::refusal(Barcode::CapacityError, reason);
    Encoded encoded;
    encoded.grid = std::move(symbol.grid);
    return encoded;
}

} // namespace Tarvik
