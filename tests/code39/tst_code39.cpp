/*
 * Tests Code 39 through the public barcode interface: a payload is painted one pixel per module,
 * and the row is compared with expected modules or handed to a reader. Plain mode folds lower case
 * to capitals and refuses a payload with any character outside the 43 of the code. Full ASCII mode
 * writes the other characters as pairs of a shift character and a letter; it is checked against
 * modules from Zint, by a ZXing reader that resolves the pairs, and by ZBar, which shows them
 * unresolved.
 */
#include "barcode.h"
#include "code39barcode_p.h"
#include "symbolreader.h"
#include "zbarreader.h"

#include <QTest>

using namespace Tarvik;

namespace {

// Options and data are set before the minimum size is asked for, since both change the width. A
// refused payload gives a null image, which nothingEncodable() relies on.
QImage symbolFor(const QVariant &payload, const QColor &foreground = Qt::black,
                 const QColor &background = Qt::white, bool fullAscii = false)
{
    std::optional<Barcode> barcode = Barcode::create(Code39);
    SymbolOptions options;
    options.setFullAscii(fullAscii);
    barcode->setOptions(options);
    if (payload.typeId() == QMetaType::QString)
        barcode->setData(payload.toString());
    else
        barcode->setData(payload.toByteArray());
    barcode->setForegroundColor(foreground);
    barcode->setBackgroundColor(background);
    return barcode->toImage(barcode->minimumSize());
}

// The row as '1' for foreground and '0' for background pixels.
QString modules(const QImage &symbol)
{
    QString row;
    // Only opaque black counts as a bar, so this works for symbols painted in the default colours.
    for (int x = 0; x < symbol.width(); ++x)
        row += symbol.pixel(x, 0) == QColor(Qt::black).rgba() ? u'1' : u'0';
    return row;
}

// Every character that plain Code 39 can carry as data: ten digits, 26 letters and seven others.
// The star is absent because it serves as the start and stop character.
const QString code39Characters = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%");

} // namespace

class TestCode39 : public QObject
{
    Q_OBJECT

private slots:
    void sequenceFromPattern();
    void moduleString();
    void widths_data();
    void widths();
    void nothingEncodable_data();
    void nothingEncodable();
    void quietZonesAndColours();
    void roundTrip_data();
    void roundTrip();
    void fullAsciiSameAsZint_data();
    void fullAsciiSameAsZint();
    void fullAsciiRoundTrip_data();
    void fullAsciiRoundTrip();
    void fullAsciiRefused();
};

void TestCode39::sequenceFromPattern()
{
    const QList<bool> expected {false, true, false, false, true, false, true, false, false};
    QCOMPARE(Tarvik::sequenceFromPattern(u"010010100"), expected);
    // Characters beyond the nine elements of a pattern add nothing to the sequence.
    QCOMPARE(Tarvik::sequenceFromPattern(u"010010100xyz"), expected);
}

void TestCode39::moduleString()
{
    // Quiet zone, start, gap, 'A', gap, stop, quiet zone; wide elements are two modules.
    const QString expected = QStringLiteral("0000000000"
                                            "100101101101"
                                            "0"
                                            "110101001011"
                                            "0"
                                            "100101101101"
                                            "0000000000");
    const QImage symbol = symbolFor(QStringLiteral("A"));
    // A character has six narrow and three wide elements, 6 + 3 * 2 = 12 modules. Three
    // characters, two gaps and two quiet zones of 10 make 36 + 2 + 20 = 58.
    QCOMPARE(symbol.size(), QSize(58, 1));
    QCOMPARE(modules(symbol), expected);
}

void TestCode39::widths_data()
{
    QTest::addColumn<QVariant>("payload");
    QTest::addColumn<QVariant>("sameAs");
    // Each data character adds 13 modules, its gap included, to the 45 of start, stop, one gap and
    // quiet zones: 6 * 13 + 45 = 123 for "code39" and 2 * 13 + 45 = 71 for "AB".
    QTest::addColumn<int>("width");
    QTest::newRow("lower case folds")
        << QVariant(QStringLiteral("code39")) << QVariant(QStringLiteral("CODE39")) << 123;
    QTest::newRow("bytes as text") << QVariant(QByteArray("AB")) << QVariant(QStringLiteral("AB")) << 71;
}

void TestCode39::widths()
{
    QFETCH(QVariant, payload);
    QFETCH(QVariant, sameAs);
    QFETCH(int, width);
    const QImage symbol = symbolFor(payload);
    QCOMPARE(symbol.width(), width);
    // Equal widths could hide different characters, so the whole images are compared.
    QCOMPARE(symbol, symbolFor(sameAs));
}

void TestCode39::nothingEncodable_data()
{
    QTest::addColumn<QVariant>("payload");
    // One character without a pattern refuses the whole payload, wherever it stands.
    QTest::newRow("only unencodable characters") << QVariant(QStringLiteral("!!"));
    QTest::newRow("at sign inside") << QVariant(QStringLiteral("hello@world"));
    // A star inside the data would read as the stop character, so it is refused like a character
    // without a pattern.
    QTest::newRow("star inside") << QVariant(QStringLiteral("A*B"));
    QTest::newRow("exclamation mark first") << QVariant(QStringLiteral("!AB"));
    QTest::newRow("colon last") << QVariant(QStringLiteral("A.B:"));
    // The literal is split because 'B' is a hexadecimal digit and would become part of the escape
    // before it.
    QTest::newRow("high bytes") << QVariant(QByteArray("A\xe9\xff"
                                                       "B"));
    QTest::newRow("only high bytes") << QVariant(QByteArray("\x80\xff"));
    // The explicit length keeps the NUL byte in the array; without it the payload would end after
    // "AB" and be encodable.
    QTest::newRow("NUL byte") << QVariant(QByteArray("AB\0", 3));
    QTest::newRow("Latin-1 letter") << QVariant(QStringLiteral("A\u00e9B"));
    QTest::newRow("text outside Latin-1") << QVariant(QStringLiteral("\u20ac5"));
}

void TestCode39::nothingEncodable()
{
    QFETCH(QVariant, payload);
    QVERIFY(symbolFor(payload).isNull());
}

void TestCode39::quietZonesAndColours()
{
    // Partly transparent colours show that the alpha channel reaches the image; ARGB32 stores it
    // without premultiplying, so the pixels compare exactly.
    const QColor bar(255, 0, 0, 100);
    const QColor space(0, 0, 255, 30);
    const QImage symbol = symbolFor(QStringLiteral("TARVIK"), bar, space);
    QCOMPARE(symbol.format(), QImage::Format_ARGB32);
    for (int x = 0; x < 10; ++x) {
        QCOMPARE(symbol.pixel(x, 0), space.rgba());
        QCOMPARE(symbol.pixel(symbol.width() - 1 - x, 0), space.rgba());
    }
    // The first module after the quiet zone belongs to the start character, which begins with a
    // bar.
    QCOMPARE(symbol.pixel(10, 0), bar.rgba());
}

void TestCode39::roundTrip_data()
{
    QTest::addColumn<QString>("payload");
    QTest::addColumn<QString>("expected");
    QTest::newRow("all 43 characters") << code39Characters << code39Characters;
    // One row for each character, so that a wrong pattern is reported by the character it belongs
    // to.
    for (const QChar c : code39Characters)
        QTest::addRow("character %s", qPrintable(QString(c))) << QString(c) << QString(c);
    // Folding loses the case, so the reader returns capitals.
    QTest::newRow("lower case") << QStringLiteral("tarvik code 39") << QStringLiteral("TARVIK CODE 39");
    QTest::newRow("long") << code39Characters.repeated(3) << code39Characters.repeated(3);
}

void TestCode39::roundTrip()
{
    QFETCH(QString, payload);
    QFETCH(QString, expected);
    const TestSupport::ReaderResult result
        = TestSupport::readSymbol(symbolFor(payload), ZXing::BarcodeFormat::Code39);
    QVERIFY(result.isValid());
    QCOMPARE(TestSupport::resultText(result), expected);
}

QImage fullAsciiSymbol(const QVariant &payload)
{
    return symbolFor(payload, Qt::black, Qt::white, true);
}

void TestCode39::fullAsciiSameAsZint_data()
{
    QTest::addColumn<QVariant>("payload");
    QTest::addColumn<QString>("zintModules");

    // Zint 2.11.1, Code 39 Extended: `zint -b 9 --dump -d <payload>`, the control
    // characters through `--binary -i <file>`; the trailing padding of its last
    // hexadecimal digit cut.
    QTest::newRow("aB$%") << QVariant(QStringLiteral("aB$%"))
                          << QStringLiteral(
                                 "1001011011010100101001001011010100101101011010010110100100101001010101"
                                 "1001011010010010100101101011001010100101101101");
    QTest::newRow("Tarvik{~}")
        << QVariant(QStringLiteral("Tarvik{~}"))
        << QStringLiteral(
               "100101101101010101101100101001010010010110101001011010010100100101101010110010100101"
               "001001010011010101101001010010010101101001101010010100100101101010100110101001001001"
               "010110110100101010010010010101101011001010100100100101101010110010100101101101");
    QTest::newRow("A, SOH, DEL")
        << QVariant(QByteArray("A\x01\x7f"))
        << QStringLiteral(
               "100101101101011010100101101001001001010110101001011010100100100101010110110010100101"
               "101101");
}

void TestCode39::fullAsciiSameAsZint()
{
    QFETCH(QVariant, payload);
    QFETCH(QString, zintModules);
    const QString symbol = modules(fullAsciiSymbol(payload));
    // Cuts the 10 quiet-zone modules from each end, as the expected strings begin with the start
    // character and end with the stop character.
    QCOMPARE(symbol.mid(10, symbol.size() - 20), zintModules);
}

void TestCode39::fullAsciiRoundTrip_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QByteArray>("pairs"); // as a reader shows them that does not decode full ASCII

    QTest::newRow("lower case") << QByteArray("tarvik") << QByteArray("+T+A+R+V+I+K");
    QTest::newRow("punctuation") << QByteArray("a@b.c!") << QByteArray("+A%V+B.+C/A");
    // These four introduce pairs in full ASCII mode, so as data they have to be written as pairs
    // of their own.
    QTest::newRow("shift characters as themselves") << QByteArray("$%+/") << QByteArray("/D/E/K/O");
    // The length of 4 is needed because the first byte is NUL.
    QTest::newRow("control characters") << QByteArray("\x00\t\x1f\x7f", 4) << QByteArray("%U$I%E%T");
    QByteArray ascii;
    for (int c = 0; c < 128; ++c)
        ascii += char(c);
    // An empty second column leaves out the comparison of pairs for this row.
    QTest::newRow("all 128") << ascii << QByteArray();
}

void TestCode39::fullAsciiRoundTrip()
{
    QFETCH(QByteArray, payload);
    QFETCH(QByteArray, pairs);
    const QImage symbol = fullAsciiSymbol(payload);
    // Without the extended mode the reader would return the pairs instead of the characters they
    // stand for.
    const TestSupport::ReaderResult result = TestSupport::readSymbol(
        symbol, ZXing::BarcodeFormat::Code39, TestSupport::ReaderOptions().setTryCode39ExtendedMode(true));
    QVERIFY(result.isValid());
    QCOMPARE(TestSupport::resultBytes(result), payload);
    // ZBar gets a larger picture, two pixels per module and 60 rows high, since the symbol itself
    // is a single row. Its unresolved pairs show which shift characters were written, which the
    // resolved text cannot.
    if (!pairs.isEmpty())
        QCOMPARE(TestSupport::readWithZbar(symbol.scaled(2 * symbol.width(), 60)), pairs);
}

void TestCode39::fullAsciiRefused()
{
    std::optional<Barcode> barcode = Barcode::create(Code39);
    SymbolOptions options;
    options.setFullAscii(true);
    barcode->setOptions(options);
    barcode->setData(QByteArray("caf\xe9"));
    // The size is ample, so the null image can only come from the payload, and the error string is
    // then read for the reason.
    QVERIFY(barcode->toImage(QSizeF(1000, 10)).isNull());
    // Positions in the message count from 1: the byte has index 3.
    QCOMPARE(barcode->errorString(), QStringLiteral("Code 39 cannot encode byte 0xE9 (position 4)"));

    // Only Code 39 honours the option.
    std::optional<Barcode> code93 = Barcode::create(Code93);
    code93->setOptions(options);
    code93->setData(QStringLiteral("tarvik"));
    // The payload alone would be encodable in Code 93; the option makes the barcode refuse it
    // rather than ignore the setting.
    QVERIFY(code93->toImage(QSizeF(1000, 10)).isNull());
    QCOMPARE(code93->errorString(), QStringLiteral("full ASCII applies to Code 39, not to Code 93"));
}

QTEST_GUILESS_MAIN(TestCode39)
#include "tst_code39.moc"
