#include "microqrbarcode_p.h"

#include "qrsegments_p.h"

#include <qrencode.h>

#include <algorithm>
#include <memory>

namespace Tarvik {

namespace {

struct QRcodeDeleter
{
    void operator()(QRcode *code) const { QRcode_free(code); }
};
using QRcodePointer = std::unique_ptr<QRcode, QRcodeDeleter>;

constexpr int largestVersion = MQRSPEC_VERSION_MAX;

// The payload's bytes: text as Latin-1 where it fits, as UTF-8 where it does not,
// since Micro QR Code has no ECI to name a character set.
QByteArray payloadBytes(const QVariant &data)
{
    if (data.typeId() != QMetaType::QString)
        return data.toByteArray();
    const QString text = data.toString();
    const bool latin1 = std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() <= 0xFF; });
    return latin1 ? text.toLatin1() : text.toUtf8();
}

// ISO/IEC 18004, tables 2 and 3: the mode indicator has a bit less in each smaller
// version, M1 none; M1 writes digits only, M2 digits and alphanumerics.
QrHeaderBits headerBits(int version)
{
    static constexpr int countBits[MQRSPEC_VERSION_MAX][3] = {{3, -1, -1}, {4, 3, -1}, {5, 4, 4}, {6, 5, 5}};
    QrHeaderBits bits;
    for (int mode = 0; mode < 3; ++mode) {
        const int count = countBits[version - 1][mode];
        bits[mode] = count < 0 ? -1 : version - 1 + count;
    }
    return bits;
}

// The symbol of exactly `version`, or null. Its segments are chosen here for the
// version: libqrencode's own split counts QR Code's headers, longer than these, and so
// chooses a bigger symbol than the payload needs.
QRcodePointer encodeAt(const QByteArray &bytes, int version, QRecLevel level)
{
    static constexpr QRencodeMode modes[] = {QR_MODE_NUM, QR_MODE_AN, QR_MODE_8};
    const QList<QrSegment> segments = fewestBitSegments(bytes, headerBits(version));
    if (segments.isEmpty())
        return nullptr;
    const std::unique_ptr<QRinput, void (*)(QRinput *)> input(QRinput_newMQR(version, level), QRinput_free);
    if (!input)
        return nullptr;
    for (const QrSegment &segment : segments) {
        const auto *data = reinterpret_cast<const unsigned char *>(bytes.constData() + segment.begin);
        if (QRinput_append(input.get(), modes[int(segment.mode)], int(segment.length), data) != 0)
            return nullptr;
    }
    return QRcodePointer(QRcode_encodeInput(input.get()));
}

// The smallest symbol from `version` up to `lastVersion`; M1 is for level L alone, M2
// and M3 for L and M.
QRcodePointer encodeSmallest(const QByteArray &bytes, int version, int lastVersion, QRecLevel level)
{
    static constexpr int firstVersionAt[] = {1, 2, 4};
    for (int candidate = std::max(version, firstVersionAt[level]); candidate <= lastVersion; ++candidate) {
        if (QRcodePointer code = encodeAt(bytes, candidate, level))
            return code;
    }
    return nullptr;
}

QString levelName(QRecLevel level)
{
    return QString(QChar(u"LMQH"[level]));
}

// ISO/IEC 18004, table 7: what M4 holds at each level it has, for the refusal.
QString largestCapacity(QRecLevel level)
{
    static constexpr int digits[] = {35, 30, 21};
    static constexpr int letters[] = {21, 18, 13};
    static constexpr int bytes[] = {15, 13, 9};
    return QStringLiteral(
               "the largest symbol, M4, holds %1 digits, %2 letters and digits or %3 bytes at level %4")
        .arg(digits[level])
        .arg(letters[level])
        .arg(bytes[level])
        .arg(levelName(level));
}

// Why the version and level the options ask for cannot be met, or an empty string.
QString unsupportedChoice(int version, int level)
{
    if (version < 0 || version > largestVersion)
        return QStringLiteral("Micro QR Code versions are 1 to 4 (M1 to M4), not %1").arg(version);
    if (level > QR_ECLEVEL_Q || level < -1)
        return levelOutOfRange(level, 0, 2, QStringLiteral("Micro QR Code (levels L, M and Q)"));
    if (version == 1 && level > QR_ECLEVEL_L)
        return QStringLiteral("M1 has error detection only, no level %1").arg(levelName(QRecLevel(level)));
    if (version >= 2 && version <= 3 && level == QR_ECLEVEL_Q)
        return QStringLiteral("level Q is for M4 only, not for M%1").arg(version);
    return {};
}

ModuleGrid toGrid(const QRcode &code)
{
    const int width = code.width;
    ModuleGrid grid(width, width, {}, Qt::Uninitialized);
    if (grid.isEmpty())
        return grid;
    quint8 *modules = grid.row(0);
    for (int i = 0; i < width * width; ++i)
        modules[i] = code.data[i] & 1;
    return grid;
}

} // namespace

Encoded encodeMicroQr(const QVariant &data, const SymbolOptions &options)
{
    const int version = options.version();
    const int level = options.errorCorrectionLevel();
    if (const QString reason = unsupportedChoice(version, level); !reason.isEmpty())
        return Encoded::refusal(Barcode::UnsupportedOptionError, reason);
    const QRecLevel recLevel = level < 0 ? QR_ECLEVEL_L : QRecLevel(level);

    const QByteArray bytes = payloadBytes(data);
    const QRcodePointer code
        = encodeSmallest(bytes, std::max(version, 1), version != 0 ? version : largestVersion, recLevel);
    if (!code) {
        const QString reason = version != 0
            ? QStringLiteral("the payload does not fit Micro QR Code M%1 at level %2")
                  .arg(version)
                  .arg(levelName(recLevel))
            : QStringLiteral("the payload does not fit Micro QR Code: %1").arg(largestCapacity(recLevel));
        return Encoded::refusal(Barcode::CapacityError, reason);
    }
    Encoded encoded;
    encoded.grid = toGrid(*code);
    if (encoded.grid.isEmpty())
        return Encoded::refusal(Barcode::ResourceError,
                                QStringLiteral("not enough memory for a Micro QR Code symbol"));
    return encoded;
}

} // namespace Tarvik
