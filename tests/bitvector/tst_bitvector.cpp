/*
 * Checks a growable sequence of bits in two views at once: the order in which bits were appended,
 * and the bytes they are stored in, where the first bit is the lowest bit of the first byte. Each
 * table row is a small script of Steps that building() replays on an empty vector, after which it
 * compares size, iteration, indexed access and storage. Numbers are also read back from the
 * position at which they went in. The string helpers turn vectors into text so that a failure
 * prints readable bits.
 */
#include "bitvector_p.h"

#include <QTest>

#include <algorithm>

using Tarvik::BitVector;

namespace {

// One step in building a vector: a single bit, the low bits of a number most
// significant first, a whole other vector (given as a string of '0' and '1'), or a
// reservation.
struct Step
{
    // The kind decides which fields count: Bit reads value, MSB reads value and bits, Vector reads
    // vector, and Reserve reads bits. The defaults fill the rest.
    enum Kind { Bit, MSB, Vector, Reserve } kind;
    unsigned value = 0;
    int bits = 0;
    QByteArray vector = {};
};

Step bit(bool value)
{
    return {Step::Bit, value};
}

Step msb(unsigned value, int bits)
{
    return {Step::MSB, value, bits};
}

Step vector(const QByteArray &bits)
{
    return {Step::Vector, 0, 0, bits};
}

Step reserve(int bits)
{
    return {Step::Reserve, 0, bits};
}

QList<Step> bits(const QByteArray &string)
{
    QList<Step> steps;
    for (const char c : string)
        steps.append(bit(c == '1'));
    return steps;
}

// Builds through appendBit alone, so the expected side of the append tests does not lean on
// appendMSB or append.
BitVector fromString(const QByteArray &string)
{
    BitVector result;
    for (const char c : string)
        result.appendBit(c == '1');
    return result;
}

QByteArray toString(const BitVector &vector)
{
    QByteArray string;
    for (auto it = vector.begin(); it != vector.end(); ++it)
        string.append(*it ? '1' : '0');
    return string;
}

} // namespace

// Lets a list of steps be stored in a QVariant, which the table's column of that type needs.
Q_DECLARE_METATYPE(Step)

class TestBitVector : public QObject
{
    Q_OBJECT

private slots:
    void building_data();
    void building();
    void appendToItself();
};

void TestBitVector::building_data()
{
    QTest::addColumn<QList<Step>>("steps");
    QTest::addColumn<QByteArray>("expectedBits"); // in sequence order
    QTest::addColumn<QByteArray>("expectedBytes"); // storage, least significant bit first

    QTest::newRow("empty") << QList<Step> {} << QByteArray() << QByteArray();
    QTest::newRow("first bit is the low bit")
        << bits("10000000") << QByteArray("10000000") << QByteArray("\x01");
    QTest::newRow("eighth bit is the high bit")
        << bits("00000001") << QByteArray("00000001") << QByteArray("\x80");
    QTest::newRow("ninth bit starts a byte")
        << bits("111111111") << QByteArray("111111111") << QByteArray("\xff\x01");
    QTest::newRow("msb 5 in 3 bits") << QList<Step> {msb(5, 3)} << QByteArray("101") << QByteArray("\x05");
    QTest::newRow("msb keeps the low bits")
        << QList<Step> {msb(0xFF, 4)} << QByteArray("1111") << QByteArray("\x0f");
    // A width of zero or less appends nothing, whatever the value.
    QTest::newRow("msb of no bits") << QList<Step> {msb(7, 0), msb(7, -3)} << QByteArray() << QByteArray();
    // 0x1692 is 1011010010010 in 13 bits. After the leading 1 the first eight bits are 11011010,
    // stored lowest first as 0x5b; the remaining 010010 gives 0x12.
    QTest::newRow("msb across bytes")
        << QList<Step> {msb(1, 1), msb(0x1692, 13)} << QByteArray("11011010010010") << QByteArray("\x5b\x12");
    // The stored bytes contain zeros, so the length is given; without it the array would end at
    // the first one.
    QTest::newRow("msb of 32 bits") << QList<Step> {msb(0x80000001u, 32)}
                                    << QByteArray("10000000000000000000000000000001")
                                    << QByteArray("\x01\x00\x00\x80", 4);
    QTest::newRow("msb of 32 bits across five bytes") << QList<Step> {msb(0, 5), msb(0xDEADBEEFu, 32)}
                                                      << QByteArray("00000"
                                                                    "11011110101011011011111011101111")
                                                      << QByteArray("\x60\xaf\xb6\xef\x1e");
    // Two zeros pad the 32-bit value to 34 bits, so its top bit lands at index 2 (0x04) and its
    // last at index 33, bit 1 of the fifth byte (0x02).
    QTest::newRow("msb wider than the value")
        << QList<Step> {msb(0x80000001u, 34)} << QByteArray("0010000000000000000000000000000001")
        << QByteArray("\x04\x00\x00\x00\x02", 5);
    QTest::newRow("append an empty vector")
        << QList<Step> {msb(5, 3), vector({})} << QByteArray("101") << QByteArray("\x05");
    QTest::newRow("append within a byte")
        << QList<Step> {msb(0x15, 5), vector("110")} << QByteArray("10101110") << QByteArray("\x75");
    QTest::newRow("append across bytes")
        << QList<Step> {msb(0, 6), vector("1111")} << QByteArray("0000001111") << QByteArray("\xc0\x03");
    QTest::newRow("append of more than a word")
        << QList<Step> {msb(1, 3), vector("101100111000111100001111100000101")}
        << QByteArray("001101100111000111100001111100000101") << QByteArray("\x6c\x8e\x87\x0f\x0a", 5);
    // Past the storage's first allocations, which grow as bits come.
    QTest::newRow("many appends") << bits(QByteArray(300, '1')) + QList<Step> {msb(0, 3)}
                                  << QByteArray(300, '1') + "000"
                                  << QByteArray(37, '\xff') + QByteArray("\x0f", 1);
    // Reserving changes neither size nor contents, and asking for less than is already held must
    // not cut the two bits off.
    QTest::newRow("reserve keeps the size")
        << QList<Step> {reserve(100), msb(3, 2), reserve(1)} << QByteArray("11") << QByteArray("\x03");
}

// A vector appended to itself doubles, read before it grows.
void TestBitVector::appendToItself()
{
    // With 34 bits the copy starts two bits into the fifth byte, so the source's last, partly
    // filled byte is also the first one written to.
    BitVector vector = fromString("1011001110001111000011111000001011");
    vector.append(vector);
    QCOMPARE(toString(vector),
             QByteArray("1011001110001111000011111000001011"
                        "1011001110001111000011111000001011"));
}

void TestBitVector::building()
{
    QFETCH(const QList<Step>, steps);
    QFETCH(const QByteArray, expectedBits);
    QFETCH(const QByteArray, expectedBytes);

    BitVector vector;
    QList<std::pair<int, Step>> numbers; // where each number went in
    for (const Step &step : steps) {
        switch (step.kind) {
        case Step::Bit:
            vector.appendBit(step.value);
            break;
        case Step::MSB:
            // The position is taken before appending, while the size is still the index of the
            // number's first bit.
            numbers.append({vector.size(), step});
            vector.appendMSB(step.value, step.bits);
            break;
        case Step::Vector:
            vector.append(fromString(step.vector));
            break;
        case Step::Reserve:
            vector.reserve(step.bits);
            break;
        }
    }

    QCOMPARE(vector.size(), expectedBits.size());
    QCOMPARE(toString(vector), expectedBits);
    for (int i = 0; i < vector.size(); ++i)
        QCOMPARE(vector.at(i), expectedBits.at(i) == '1');
    // Also pins the unused high bits of the last byte to zero: three bits 101 must give exactly
    // 0x05.
    QCOMPARE(vector.bytes(), expectedBytes);
    QCOMPARE(vector.end().index(), vector.size());
    QCOMPARE(vector.begin() == vector.end(), vector.size() == 0);

    // valueAtMSB reads back what appendMSB wrote, masked to its width.
    for (const auto &[position, step] : numbers) {
        // At most 32 bits can be read back, so a width of 34 becomes 32 and a width of -3 becomes
        // 0.
        const int width = std::clamp(step.bits, 0, 32);
        // Shifting a 32-bit number by 32 is undefined in C++, hence the separate case for the full
        // mask.
        const unsigned mask = width == 32 ? ~0u : (1u << width) - 1;
        // For a number wider than 32 bits the start moves past the padding: 34 bits are read from
        // position + 2. The value is masked because appendMSB drops higher bits, as 0xFF in four
        // bits leaves 15.
        QCOMPARE(vector.valueAtMSB(position + std::max(step.bits, 0) - width, width), step.value & mask);
    }
}

QTEST_APPLESS_MAIN(TestBitVector)
#include "tst_bitvector.moc"
