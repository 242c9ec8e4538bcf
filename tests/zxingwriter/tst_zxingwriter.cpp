/*
 * Tests the adapter between Qt values and ZXing from both ends: payload to wide string going in,
 * BitMatrix to ModuleGrid coming out. The last test then runs writeSymbol as a whole, once refused
 * and once encoded.
 */
#include "zxingwriter_p.h"

#include <ZXing/BitMatrix.h>

#include <QTest>

using namespace Qt::StringLiterals;
using namespace Tarvik;

class TestZXingWriter : public QObject
{
    Q_OBJECT

private slots:
    void payloadToWString_data();
    void payloadToWString();
    void bitMatrixToGrid();
    void writerRefusal();
};

void TestZXingWriter::payloadToWString_data()
{
    QTest::addColumn<QVariant>("payload");
    QTest::addColumn<std::wstring>("expected");

    QTest::newRow("text") << QVariant(u"Ab1"_s) << std::wstring(L"Ab1");
    // Two QChars in the QString, one element in the result, so this row counts on a 32-bit
    // wchar_t.
    QTest::newRow("text beyond the BMP: one code point")
        << QVariant(u"a😀"_s) << std::wstring {L'a', wchar_t(0x1F600)};
    QTest::newRow("lone surrogate: U+FFFD, as QString::toUcs4")
        << QVariant(QString(QChar(0xD800)) + u"x"_s) << std::wstring {wchar_t(0xFFFD), L'x'};
    QTest::newRow("text not trimmed") << QVariant(u" x\n"_s) << std::wstring(L" x\n");
    QTest::newRow("byte 0xE9 as U+00E9") << QVariant(QByteArray("\xe9")) << std::wstring {wchar_t(0xE9)};
    // The explicit length keeps the leading zero byte, which would otherwise end the literal.
    QTest::newRow("bytes 0x00 and 0xFF")
        << QVariant(QByteArray("\x00\xff", 2)) << std::wstring {wchar_t(0), wchar_t(0xFF)};
    // QVariant could convert 42 to "42"; the empty result shows that such conversion is not used.
    QTest::newRow("neither text nor bytes") << QVariant(42) << std::wstring();
}

void TestZXingWriter::payloadToWString()
{
    QFETCH(QVariant, payload);
    QFETCH(std::wstring, expected);
    // Unqualified, the name would find this slot, which takes no arguments.
    QVERIFY(Tarvik::payloadToWString(payload) == expected);
}

void TestZXingWriter::bitMatrixToGrid()
{
    // Unequal sides expose swapped axes: (2, 1) must land at index 1 * 3 + 2 = 5.
    ZXing::BitMatrix matrix(3, 2);
    matrix.set(0, 0);
    matrix.set(2, 1);
    const ModuleGrid grid = Tarvik::bitMatrixToGrid(matrix);
    QCOMPARE(grid.width(), 3);
    QCOMPARE(grid.height(), 2);
    QCOMPARE(grid.quietZone(), QMargins());
    QList<bool> modules;
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x)
            modules << grid.isDark(x, y);
    }
    QCOMPARE(modules, (QList<bool> {true, false, false, false, false, true}));
    QVERIFY(Tarvik::bitMatrixToGrid(ZXing::BitMatrix()).isEmpty());
}

// The writer's exception stops in the adapter and becomes the reason.
void TestZXingWriter::writerRefusal()
{
    const Encoded refused = writeSymbol({EAN13}, QVariant(u"12345"_s));
    QVERIFY(refused.isRefused());
    QVERIFY(!refused.errorString.isEmpty());
    // Thirteen digits with a valid check digit: the weighted sum is 89, so 1 completes 90.
    const Encoded encoded = writeSymbol({EAN13}, QVariant(u"4006381333931"_s));
    QVERIFY(encoded.errorString.isEmpty());
    const ModuleGrid &grid = encoded.grid;
    // 3 + 42 + 5 + 42 + 3 modules: guards, and six digits of seven modules per half.
    QCOMPARE(grid.width(), 95); // the writer's margins are left to the grid's quiet zone
    QCOMPARE(grid.height(), 1);
}

QTEST_GUILESS_MAIN(TestZXingWriter)
#include "tst_zxingwriter.moc"
