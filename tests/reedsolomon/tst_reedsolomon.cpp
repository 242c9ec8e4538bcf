/*
 * Tests the Reed-Solomon coder behind Aztec symbols in two ways: against fixed check words, and by
 * evaluating data plus check words at the generator's roots, where the result must be zero. The
 * coder works on bit vectors, the tests on lists of words, and wordsToBits() and bitsToWords()
 * convert between them, highest bit first. The second test multiplies with slowMultiply(), so that
 * an error in the coder's own arithmetic can't cancel itself out.
 */
#include "aztec/reedsolomon_p.h"

#include <QRandomGenerator>
#include <QTest>

using namespace Tarvik;

namespace {

BitVector wordsToBits(const QList<int> &words, int wordSize)
{
    BitVector bits;
    for (int word : words)
        bits.appendMSB(unsigned(word), wordSize);
    return bits;
}

// Bits left over after the last whole word are dropped, so a caller that cares about the exact
// length must check it on the vector.
QList<int> bitsToWords(const BitVector &bits, int wordSize)
{
    QList<int> words;
    for (int i = 0; i + wordSize <= bits.size(); i += wordSize)
        words.append(int(bits.valueAtMSB(i, wordSize)));
    return words;
}

// GF(2^m) arithmetic done the slow way, independent of the coder's tables.
int slowMultiply(int a, int b, int polynomial, int wordSize)
{
    // Adds up a shifted once for each set bit of b, addition being exclusive or. The polynomial
    // includes its top bit, so the reduction also clears the bit that overflowed. In GF(16), 9 *
    // 3: the product starts as 9, a becomes 18 ^ 19 = 1, and 9 ^ 1 gives 8. Both factors must be
    // below 2^wordSize.
    int product = 0;
    for (; b; b >>= 1) {
        if (b & 1)
            product ^= a;
        a <<= 1;
        if (a >> wordSize)
            a ^= polynomial;
    }
    return product;
}

} // namespace

class TestReedSolomon : public QObject
{
    Q_OBJECT

private slots:
    void checkWords_data();
    void checkWords();
    void codewordVanishesAtRoots_data();
    void codewordVanishesAtRoots();
    void trailingBitsIgnored();
};

void TestReedSolomon::checkWords_data()
{
    QTest::addColumn<int>("polynomial");
    QTest::addColumn<int>("wordSize");
    QTest::addColumn<QList<int>>("data");
    QTest::addColumn<QList<int>>("check");

    // Mode messages of compact symbols: 'AB' gives one layer and two data words.
    QTest::newRow("GF(16), 5 check words, compact mode message 0 1")
        << 0x13 << 4 << QList<int> {0, 1} << QList<int> {11, 4, 6, 2, 1};
    // The row above times 4, as the code is linear: its first check word 11 becomes 11 * 4 = 10 in
    // GF(16). The leading zero changes nothing.
    QTest::newRow("GF(16), 5 check words, words 0 4")
        << 0x13 << 4 << QList<int> {0, 4} << QList<int> {10, 3, 11, 8, 4};
    QTest::newRow("GF(16), 6 check words, words 0 0 0 4")
        << 0x13 << 4 << QList<int> {0, 0, 0, 4} << QList<int> {15, 2, 12, 5, 14, 5};
    QTest::newRow("GF(64), 3 check words, words 1 2")
        << 0x43 << 6 << QList<int> {1, 2} << QList<int> {51, 47, 20};
    // Mode message of the full 4-layer symbol for 55 zero bytes: layers 3, data words 65.
    QTest::newRow("GF(16), 6 check words, full mode message")
        << 0x13 << 4 << QList<int> {1, 8, 4, 1} << QList<int> {8, 7, 10, 2, 5, 3};
    // No data still yields the full number of check words, all zero.
    QTest::newRow("GF(16), empty input") << 0x13 << 4 << QList<int> {} << QList<int> {0, 0, 0, 0, 0};
    QTest::newRow("GF(4096), empty input") << 0x1069 << 12 << QList<int> {} << QList<int> {0, 0, 0};
}

void TestReedSolomon::checkWords()
{
    QFETCH(int, polynomial);
    QFETCH(int, wordSize);
    QFETCH(QList<int>, data);
    QFETCH(QList<int>, check);

    const ReedSolomon coder(polynomial, int(check.size()));
    // The coder is given no word size and must derive it from the polynomial: 0x13 has its top bit
    // at 4.
    QCOMPARE(coder.wordSize(), wordSize);
    const BitVector result = coder.encode(wordsToBits(data, wordSize));
    // Compared in bits first, because bitsToWords() would hide an incomplete word at the end.
    QCOMPARE(result.size(), int(check.size()) * wordSize);
    QCOMPARE(bitsToWords(result, wordSize), check);
}

// Data and check words together stay within the 2^m - 1 words such a code allows, as with 150 + 60
// of 255 in GF(256).
void TestReedSolomon::codewordVanishesAtRoots_data()
{
    QTest::addColumn<int>("polynomial");
    QTest::addColumn<int>("wordSize");
    QTest::addColumn<int>("dataWords");
    QTest::addColumn<int>("checkWords");

    QTest::newRow("GF(16), mode message") << 0x13 << 4 << 4 << 6;
    QTest::newRow("GF(64), 1-2 layers") << 0x43 << 6 << 20 << 20;
    QTest::newRow("GF(256), 3-8 layers") << 0x12D << 8 << 150 << 60;
    QTest::newRow("GF(1024), 9-22 layers") << 0x409 << 10 << 600 << 200;
    QTest::newRow("GF(4096), 23-32 layers") << 0x1069 << 12 << 1300 << 364;
    QTest::newRow("GF(4096), one check word") << 0x1069 << 12 << 50 << 1;
    // Four words go in per pass; these leave three, then one, for the last.
    QTest::newRow("GF(256), seven words, two check words") << 0x12D << 8 << 7 << 2;
    QTest::newRow("GF(1024), nine words, five check words") << 0x409 << 10 << 9 << 5;
}

// A valid codeword, data followed by check words, is a multiple of the generator and
// so evaluates to zero at each of its roots alpha^1 ... alpha^n.
void TestReedSolomon::codewordVanishesAtRoots()
{
    QFETCH(int, polynomial);
    QFETCH(int, wordSize);
    QFETCH(int, dataWords);
    QFETCH(int, checkWords);

    // A fixed seed gives the same words on every run, so a failure can be repeated.
    QRandomGenerator random(24778);
    QList<int> codeword;
    for (int i = 0; i < dataWords; ++i)
        codeword.append(int(random.bounded(1u << wordSize)));
    // The check words are computed while the list holds only data, then appended as the lowest
    // powers.
    codeword
        += bitsToWords(ReedSolomon(polynomial, checkWords).encode(wordsToBits(codeword, wordSize)), wordSize);
    QCOMPARE(codeword.size(), dataWords + checkWords);

    int root = 1;
    for (int i = 1; i <= checkWords; ++i) {
        // Stepped before use, as the roots start at alpha^1, not at 1: in GF(16) they run 2, 4, 8,
        // 3, 6.
        root = slowMultiply(root, 2, polynomial, wordSize);
        int value = 0; // Horner's rule, first word the highest power
        // For the codeword 0 1 11 4 6 2 1 in GF(16) at root 2, the value runs 0, 1, 9, 5, 12, 9,
        // 0.
        for (int word : codeword)
            value = slowMultiply(value, root, polynomial, wordSize) ^ word;
        QVERIFY2(value == 0, qPrintable(QStringLiteral("non-zero at alpha^%1").arg(i)));
    }
}

void TestReedSolomon::trailingBitsIgnored()
{
    BitVector twelve = wordsToBits({1, 2}, 6);
    BitVector thirteen = twelve;
    // A thirteenth bit starts a third 6-bit word without completing it.
    thirteen.appendBit(true);
    const ReedSolomon coder(0x43, 3);
    QCOMPARE(bitsToWords(coder.encode(thirteen), 6), bitsToWords(coder.encode(twelve), 6));
    // The known words from checkWords_data() as well, since two equal results could both be wrong.
    QCOMPARE(bitsToWords(coder.encode(thirteen), 6), (QList<int> {51, 47, 20}));
}

QTEST_APPLESS_MAIN(TestReedSolomon)
#include "tst_reedsolomon.moc"
