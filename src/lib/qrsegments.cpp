#include "qrsegments_p.h"

#include "qrsymbol_p.h"

#include <qrencode.h>

#include <QByteArray>

#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <vector>

namespace Tarvik {

namespace {

constexpr int modeCount = 3;
constexpr int modeIndicatorBits = 4;
constexpr int eciHeaderBits = modeIndicatorBits + 8; // designators 0 to 127

// ISO/IEC 18004, table 2.
constexpr int modeIndicators[modeCount] = {0b0001, 0b0010, 0b0100};

// Table 3: the bits of the character count, by mode, in versions 1 to 9, 10 to 26
// and 27 to 40.
int countBits(QrMode mode, int version)
{
    static constexpr int bits[modeCount][3] = {{10, 12, 14}, {9, 11, 13}, {8, 16, 16}};
    return bits[int(mode)][version <= 9 ? 0 : version <= 26 ? 1 : 2];
}

int alphanumericValue(char c)
{
    static constexpr QByteArrayView set("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:");
    return int(set.indexOf(c));
}

bool holds(QrMode mode, char c)
{
    switch (mode) {
    case QrMode::Numeric:
        return c >= '0' && c <= '9';
    case QrMode::Alphanumeric:
        return alphanumericValue(c) >= 0;
    default:
        return true;
    }
}

// The bits of `length` characters in `mode`, header included.
int segmentBits(QrMode mode, qsizetype length, int version)
{
    const int header = modeIndicatorBits + countBits(mode, version);
    const int count = int(length);
    switch (mode) {
    case QrMode::Numeric:
        return header + 10 * (count / 3) + (count % 3 == 2 ? 7 : count % 3 == 1 ? 4 : 0);
    case QrMode::Alphanumeric:
        return header + 11 * (count / 2) + 6 * (count % 2);
    default:
        return header + 8 * count;
    }
}

std::vector<QrSegment> splitToCounts(std::vector<QrSegment> segments, int version)
{
    std::vector<QrSegment> split;
    for (QrSegment segment : segments) {
        const qsizetype most = (qsizetype(1) << countBits(segment.mode, version)) - 1;
        for (; segment.length > most; segment.begin += most, segment.length -= most)
            split.push_back({segment.mode, segment.begin, most});
        split.push_back(segment);
    }
    return split;
}

// Bits appended most significant first into whole codewords.
class CodewordWriter
{
public:
    explicit CodewordWriter(int capacity) { m_codewords.reserve(capacity); }

    int bitCount() const { return m_bits; }
    void append(int value, int bits)
    {
        for (int i = bits - 1; i >= 0; --i) {
            if (m_bits % 8 == 0)
                m_codewords.append('\0');
            if ((value >> i) & 1)
                m_codewords.back() = char(uchar(m_codewords.back()) | (0x80 >> (m_bits % 8)));
            ++m_bits;
        }
    }
    QByteArray codewords() const { return m_codewords; }

private:
    QByteArray m_codewords;
    int m_bits = 0;
};

void appendSegment(CodewordWriter &writer, QByteArrayView bytes, const QrSegment &segment, int version)
{
    writer.append(modeIndicators[int(segment.mode)], modeIndicatorBits);
    writer.append(int(segment.length), countBits(segment.mode, version));
    const QByteArrayView data = bytes.sliced(segment.begin, segment.length);
    switch (segment.mode) {
    case QrMode::Numeric:
        for (qsizetype i = 0; i < data.size(); i += 3) {
            const QByteArrayView group = data.sliced(i, std::min<qsizetype>(3, data.size() - i));
            writer.append(group.toInt(), group.size() == 3 ? 10 : group.size() == 2 ? 7 : 4);
        }
        break;
    case QrMode::Alphanumeric:
        for (qsizetype i = 0; i < data.size(); i += 2) {
            if (i + 1 < data.size())
                writer.append(45 * alphanumericValue(data[i]) + alphanumericValue(data[i + 1]), 11);
            else
                writer.append(alphanumericValue(data[i]), 6);
        }
        break;
    case QrMode::Byte:
        for (const char byte : data)
            writer.append(uchar(byte), 8);
        break;
    }
}

// The data codewords: ECI header, segments, terminator, and the pad codewords 11101100
// and 00010001 in turn up to the capacity, which the bits must fit.
QByteArray dataCodewords(QByteArrayView bytes, unsigned eci, const QList<QrSegment> &segments, int version,
                         int capacity)
{
    CodewordWriter writer(capacity);
    writer.append(0b0111, modeIndicatorBits);
    writer.append(int(eci), eciHeaderBits - modeIndicatorBits);
    for (const QrSegment &segment : segments)
        appendSegment(writer, bytes, segment, version);
    writer.append(0, std::min(4, 8 * capacity - writer.bitCount()));
    writer.append(0, (8 - writer.bitCount() % 8) % 8);
    for (bool first = true; writer.bitCount() < 8 * capacity; first = !first)
        writer.append(first ? 0b11101100 : 0b00010001, 8);
    return writer.codewords();
}

// libqrencode counts an ECI header this much longer than it is when it chooses the
// version, even a version asked for: where the exact bits leave less room than this,
// it would make the symbol a version bigger.
constexpr int libqrencodeEciSurplus = 16;

// The symbol by libqrencode, with the same segments, at exactly `version`; empty if it
// chose another.
ModuleGrid libqrencodeSymbol(QByteArrayView bytes, unsigned eci, const QList<QrSegment> &segments,
                             int version, int level)
{
    static constexpr QRencodeMode modes[modeCount] = {QR_MODE_NUM, QR_MODE_AN, QR_MODE_8};
    const std::unique_ptr<QRinput, void (*)(QRinput *)> input(QRinput_new2(version, QRecLevel(level)),
                                                              QRinput_free);
    if (!input || QRinput_appendECIheader(input.get(), eci) != 0)
        return {};
    for (const QrSegment &segment : segments) {
        const auto *data = reinterpret_cast<const unsigned char *>(bytes.data() + segment.begin);
        if (QRinput_append(input.get(), modes[int(segment.mode)], int(segment.length), data) != 0)
            return {};
    }
    const std::unique_ptr<QRcode, void (*)(QRcode *)> code(QRcode_encodeInput(input.get()), QRcode_free);
    if (!code || code->version != version)
        return {};
    ModuleGrid grid(code->width, code->width, {}, Qt::Uninitialized);
    if (grid.isEmpty())
        return grid;
    // Bit 0 of each of libqrencode's bytes tells a dark module, row by row as in the grid.
    quint8 *modules = grid.row(0);
    for (int i = 0; i < code->width * code->width; ++i)
        modules[i] = code->data[i] & 1;
    return grid;
}

} // namespace

// Costs in sixths of a bit, so that a digit (10/3 bits) and an alphanumeric character
// (11/2 bits) cost whole numbers; a segment ends on a whole bit. For every byte and
// mode, the cheapest way to write the text up to that byte with the next byte in that
// mode, and the mode of the byte itself on that way.
QList<QrSegment> fewestBitSegments(QByteArrayView bytes, const QrHeaderBits &headerBits)
{
    static constexpr int characterCost[modeCount] = {20, 33, 48};
    constexpr int unreachable = std::numeric_limits<int>::max() / 2;
    std::array<int, modeCount> headerCost;
    for (int mode = 0; mode < modeCount; ++mode)
        headerCost[mode] = headerBits[mode] < 0 ? unreachable : 6 * headerBits[mode];

    const qsizetype length = bytes.size();
    std::vector<std::array<qint8, modeCount>> modeOfByte(length);
    std::array<int, modeCount> costs = headerCost;
    for (qsizetype i = 0; i < length; ++i) {
        std::array<int, modeCount> next;
        next.fill(unreachable);
        modeOfByte[i].fill(-1);
        for (int mode = 0; mode < modeCount; ++mode) {
            if (headerBits[mode] >= 0 && holds(QrMode(mode), bytes[i])) {
                next[mode] = costs[mode] + characterCost[mode];
                modeOfByte[i][mode] = qint8(mode);
            }
        }
        if (std::all_of(next.begin(), next.end(), [](int cost) { return cost == unreachable; }))
            return {};
        // Or close the segment after this byte and open one in another mode.
        const std::array<int, modeCount> extended = next;
        for (int to = 0; to < modeCount; ++to) {
            for (int from = 0; from < modeCount && headerBits[to] >= 0; ++from) {
                if (modeOfByte[i][from] != from)
                    continue;
                const int cost = (extended[from] + 5) / 6 * 6 + headerCost[to];
                if (cost < next[to]) {
                    next[to] = cost;
                    modeOfByte[i][to] = qint8(from);
                }
            }
        }
        costs = next;
    }

    int mode = int(std::min_element(costs.begin(), costs.end()) - costs.begin());
    QList<QrSegment> backwards;
    for (qsizetype i = length; i-- > 0;) {
        mode = modeOfByte[i][mode];
        if (backwards.empty() || int(backwards.back().mode) != mode)
            backwards.push_back({QrMode(mode), i, 0});
        backwards.back().begin = i;
        ++backwards.back().length;
    }
    return QList<QrSegment>(backwards.rbegin(), backwards.rend());
}

QList<QrSegment> fewestBitSegments(QByteArrayView bytes, int version)
{
    QrHeaderBits headerBits;
    for (int mode = 0; mode < modeCount; ++mode)
        headerBits[mode] = modeIndicatorBits + countBits(QrMode(mode), version);
    const QList<QrSegment> segments = fewestBitSegments(bytes, headerBits);
    const std::vector<QrSegment> split
        = splitToCounts(std::vector<QrSegment>(segments.begin(), segments.end()), version);
    return QList<QrSegment>(split.begin(), split.end());
}

int qrDataBits(const QList<QrSegment> &segments, int version)
{
    int bits = eciHeaderBits;
    for (const QrSegment &segment : segments)
        bits += segmentBits(segment.mode, segment.length, version);
    return bits;
}

ModuleGrid encodeQrSegments(QByteArrayView bytes, unsigned eci, int version, int level)
{
    Q_ASSERT(eci < 128);
    // The segments change only where the character counts widen.
    static constexpr int ranges[][2] = {{1, 9}, {10, 26}, {27, 40}};
    for (const auto &[first, last] : ranges) {
        if (version != 0 && (version < first || version > last))
            continue;
        const QList<QrSegment> segments = fewestBitSegments(bytes, first);
        const int bits = qrDataBits(segments, first);
        for (int candidate = version != 0 ? version : first; candidate <= last; ++candidate) {
            const int capacity = qrDataCodewords(candidate, level);
            if (bits + libqrencodeEciSurplus <= 8 * capacity) {
                if (ModuleGrid grid = libqrencodeSymbol(bytes, eci, segments, candidate, level);
                    !grid.isEmpty())
                    return grid;
            }
            if (bits <= 8 * capacity)
                return buildQrSymbol(dataCodewords(bytes, eci, segments, candidate, capacity), candidate,
                                     level);
            if (version != 0)
                return {};
        }
    }
    return {};
}

} // namespace Tarvik
