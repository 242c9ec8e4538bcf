/*
 * Encodes text and byte payloads as QR codes and reads the images back, checking content, error
 * correction level, ECI marking, geometry and colours. Payloads travel as QVariant because the
 * type held, QString or QByteArray, decides which setData() overload receives them. The barcode is
 * drawn at its minimum size, one pixel per module, and decoded through the ZXing-based helpers, in
 * one test also by zbar. Qt Test runs each _data() slot before its namesake, then the namesake
 * once per row.
 */
#include "barcode.h"
#include "symbolreader.h"
#include "zbarreader.h"

#include <QTest>

using namespace Tarvik;

namespace {

// The variant must hold exactly a QString to be set as text; anything else goes through
// toByteArray(). A row that passes a QByteArray therefore exercises the byte overload even when
// its content is plain ASCII.
Barcode qrBarcode(const QVariant &payload)
{
    std::optional<Barcode> barcode = Barcode::create(QRCode);
    if (payload.typeId() == QMetaType::QString)
        barcode->setData(payload.toString());
    else
        barcode->setData(payload.toByteArray());
    // The dereferenced optional is an lvalue, so without std::move the return would ask for a copy
    // of the barcode.
    return std::move(*barcode);
}

// Gives a null image when the payload yields no symbol, which whiteSpaceOnly() relies on.
QImage symbolFor(const QVariant &payload)
{
    Barcode barcode = qrBarcode(payload);
    return barcode.toImage(barcode.minimumSize());
}

} // namespace

class TestQRCode : public QObject
{
    Q_OBJECT

private slots:
    void hello_data();
    void hello();
    void roundTrip_data();
    void roundTrip();
    void characterSet_data();
    void characterSet();
    void levels_data();
    void levels();
    void colours();
    void whiteSpaceOnly();
};

void TestQRCode::hello_data()
{
    QTest::addColumn<QString>("payload");
    QTest::newRow("plain") << QStringLiteral("HELLO");
    // Text is trimmed before encoding, so this row must give the same 29 pixel symbol and the same
    // decoded text as the plain one.
    QTest::newRow("surrounded by spaces") << QStringLiteral("  HELLO \t");
}

void TestQRCode::hello()
{
    QFETCH(QString, payload);
    const QImage symbol = symbolFor(payload);
    // The smallest QR symbol has 21 modules a side; with 4 light modules on both sides that is 21
    // + 2 * 4 = 29 pixels.
    QCOMPARE(symbol.size(), QSize(29, 29));
    QCOMPARE(symbol.format(), QImage::Format_ARGB32);
    const QRgb white = QColor(Qt::white).rgba();
    // Walks all four margins at once: border 0 to 3 covers rows and columns 0 to 3 and, mirrored
    // by 28 - border, 28 down to 25.
    for (int i = 0; i < 29; ++i) {
        for (int border = 0; border < 4; ++border) {
            QCOMPARE(symbol.pixel(i, border), white);
            QCOMPARE(symbol.pixel(i, 28 - border), white);
            QCOMPARE(symbol.pixel(border, i), white);
            QCOMPARE(symbol.pixel(28 - border, i), white);
        }
    }
    QCOMPARE(symbol.pixel(4, 4), QColor(Qt::black).rgba()); // corner of the finder pattern
    const TestSupport::ReaderResult result = TestSupport::readSymbol(symbol, ZXing::BarcodeFormat::QRCode);
    QCOMPARE(TestSupport::resultText(result), QStringLiteral("HELLO"));
    QCOMPARE(QString::fromStdString(result.ecLevel()), QStringLiteral("Q"));
}

void TestQRCode::roundTrip_data()
{
    QTest::addColumn<QVariant>("payload");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("ASCII") << QVariant(QStringLiteral("https://example.org/?q=tarvik&n=1"))
                           << QByteArray("https://example.org/?q=tarvik&n=1");
    // Mixes two-, three- and four-byte UTF-8 sequences; the last character is also a surrogate
    // pair in the QString.
    const QString international = QStringLiteral("Gr\u00fc\u00dfe \u20ac \u65e5\u672c \U0001F600");
    QTest::newRow("UTF-8 outside Latin-1") << QVariant(international) << international.toUtf8();
    QTest::newRow("text trimmed") << QVariant(QStringLiteral("\n  spaced out \t "))
                                  << QByteArray("spaced out");
    // The explicit length of 3 keeps the NUL and the letter after it; without it the literal would
    // end at "a".
    QTest::newRow("text with NUL") << QVariant(QString::fromLatin1("a\0b", 3)) << QByteArray("a\0b", 3);
    QTest::newRow("bytes on the string route keep white space")
        << QVariant(international.toUtf8() + "\n") << QByteArray(international.toUtf8() + "\n");
    QTest::newRow("bytes with NUL") << QVariant(QByteArray("\x00zero", 5)) << QByteArray("\x00zero", 5);
    QTest::newRow("bytes with DEL") << QVariant(QByteArray("del\x7f")) << QByteArray("del\x7f");
    // Covers each byte value once, so the payload is not valid UTF-8 and can only be compared as
    // bytes.
    QByteArray allBytes;
    for (int i = 0; i < 256; ++i)
        allBytes.append(char(i));
    QTest::newRow("all byte values") << QVariant(allBytes) << allBytes;
}

void TestQRCode::roundTrip()
{
    QFETCH(QVariant, payload);
    QFETCH(QByteArray, expected);
    const TestSupport::ReaderResult result
        = TestSupport::readSymbol(symbolFor(payload), ZXing::BarcodeFormat::QRCode);
    QVERIFY(result.isValid());
    // Compared as raw bytes, not as text, since some rows hold data that no text decoding would
    // preserve.
    QCOMPARE(TestSupport::resultBytes(result), expected);
}

void TestQRCode::characterSet_data()
{
    QTest::addColumn<QVariant>("payload");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<bool>("utf8Eci"); // ECI 26 before the data

    const auto text = [](const QString &s) { return QVariant(s); };
    QTest::newRow("umlaut and euro sign")
        << text(QStringLiteral("f\u00fcr \u20ac5")) << QStringLiteral("f\u00fcr \u20ac5").toUtf8() << true;
    QTest::newRow("Kanji") << text(QStringLiteral("\u6f22\u5b57")) << QStringLiteral("\u6f22\u5b57").toUtf8()
                           << true;
    // This letter exists in Latin-1 too, yet it is expected as the two UTF-8 bytes C3 A9 with the
    // ECI, not as a single Latin-1 byte.
    QTest::newRow("one Latin-1 letter")
        << text(QStringLiteral("\u00e9")) << QStringLiteral("\u00e9").toUtf8() << true;
    const QString mixed
        = QStringLiteral("Order 12345: Gr\u00fc\u00dfe aus K\u00f6ln, \u65e5\u672c \U0001F600 OK");
    QTest::newRow("mixed") << text(mixed) << mixed.toUtf8() << true;
    // The ECI depends on the content, not on the overload: UTF-8 handed over as bytes is marked
    // just like the same text.
    QTest::newRow("UTF-8 bytes") << QVariant(mixed.toUtf8()) << mixed.toUtf8() << true;
    QTest::newRow("ASCII text") << text(QStringLiteral("Hello, World 42")) << QByteArray("Hello, World 42")
                                << false;
    QTest::newRow("ASCII bytes") << QVariant(QByteArray("Hello, World 42")) << QByteArray("Hello, World 42")
                                 << false;
}

// Text beyond ASCII names UTF-8, so that readers following the standard's default of
// ISO/IEC 8859-1 for 8-bit data (zbar guesses Shift JIS) give back the same text.
void TestQRCode::characterSet()
{
    QFETCH(QVariant, payload);
    QFETCH(QByteArray, expected);
    QFETCH(bool, utf8Eci);
    const QImage symbol = symbolFor(payload);
    const TestSupport::ReaderResult result = TestSupport::readSymbol(symbol, ZXing::BarcodeFormat::QRCode);
    QVERIFY(result.isValid());
    QCOMPARE(TestSupport::resultText(result), QString::fromUtf8(expected));
    // Enlarged to 4 pixels a module for zbar; scaled() defaults to the fast transformation, which
    // repeats pixels and keeps module edges sharp.
    QCOMPARE(TestSupport::readWithZbar(symbol.scaled(symbol.size() * 4)), expected);
    QCOMPARE(result.hasECI(), utf8Eci);
}

void TestQRCode::levels_data()
{
    // Byte-mode capacities of version 40: 1663 bytes at level Q, 2331 at M, 2953 at L.
    QTest::addColumn<QVariant>("payload");
    QTest::addColumn<QString>("level"); // empty: no symbol
    // A lower-case letter is outside QR's alphanumeric set, so these rows use byte mode and each
    // letter costs one byte.
    const QString letters = QStringLiteral("a");
    QTest::newRow("Q limit") << QVariant(letters.repeated(1663)) << QStringLiteral("Q");
    QTest::newRow("past Q") << QVariant(letters.repeated(1664)) << QStringLiteral("M");
    QTest::newRow("M limit") << QVariant(letters.repeated(2331)) << QStringLiteral("M");
    QTest::newRow("past M") << QVariant(letters.repeated(2332)) << QStringLiteral("L");
    QTest::newRow("L limit") << QVariant(letters.repeated(2953)) << QStringLiteral("L");
    QTest::newRow("too long") << QVariant(letters.repeated(2954)) << QString();
    // The ECI designator's 12 bits count against the capacity: one byte less fits at
    // each level (1662 bytes at Q, 2952 at L).
    const QString accented = QStringLiteral("\u00e9");
    // Each letter takes two UTF-8 bytes: 831 * 2 = 1662 fills level Q, and the extra ASCII letter
    // in the next row makes 1663, which only fits Q without an ECI.
    QTest::newRow("UTF-8 Q limit") << QVariant(accented.repeated(831)) << QStringLiteral("Q");
    QTest::newRow("UTF-8 past Q") << QVariant(accented.repeated(831) + u'a') << QStringLiteral("M");
    QTest::newRow("UTF-8 L limit") << QVariant(accented.repeated(1476)) << QStringLiteral("L");
    QTest::newRow("UTF-8 too long") << QVariant(accented.repeated(1476) + u'a') << QString();
    // One byte would fit at any level, so the expected L shows that this payload does not get the
    // level Q that short text gets.
    QTest::newRow("binary route is level L") << QVariant(QByteArray("\x01", 1)) << QStringLiteral("L");
    QTest::newRow("binary route too long") << QVariant(QByteArray(2954, '\x01')) << QString();
}

// Keeps the barcode itself rather than calling symbolFor(), because an oversized payload must give
// both a null image and a minimum size of 0 by 0.
void TestQRCode::levels()
{
    QFETCH(QVariant, payload);
    QFETCH(QString, level);
    Barcode barcode = qrBarcode(payload);
    const QImage symbol = barcode.toImage(barcode.minimumSize());
    if (level.isEmpty()) {
        QVERIFY(symbol.isNull());
        QCOMPARE(barcode.minimumSize(), QSizeF(0, 0));
        return;
    }
    const TestSupport::ReaderResult result = TestSupport::readSymbol(symbol, ZXing::BarcodeFormat::QRCode);
    QVERIFY(result.isValid());
    QCOMPARE(QString::fromStdString(result.ecLevel()), level);
    // Text is expected untrimmed, so rows added to levels_data() must not begin or end with white
    // space.
    const QByteArray expected
        = payload.typeId() == QMetaType::QString ? payload.toString().toUtf8() : payload.toByteArray();
    QCOMPARE(TestSupport::resultBytes(result), expected);
}

void TestQRCode::colours()
{
    Barcode barcode = qrBarcode(QStringLiteral("HELLO"));
    const QColor dark(120, 0, 40, 200);
    const QColor light(250, 240, 10, 60);
    barcode.setForegroundColor(dark);
    barcode.setBackgroundColor(light);
    // At 29 by 29 pixels each module is exactly one pixel, so no pixel may hold a blend of the two
    // colours. Both are translucent, which also checks that alpha reaches the image unchanged.
    const QImage symbol = barcode.toImage(QSizeF(29, 29));
    QCOMPARE(symbol.pixel(0, 0), light.rgba());
    QCOMPARE(symbol.pixel(4, 4), dark.rgba());
    for (int y = 0; y < symbol.height(); ++y) {
        for (int x = 0; x < symbol.width(); ++x)
            QVERIFY(symbol.pixel(x, y) == dark.rgba() || symbol.pixel(x, y) == light.rgba());
    }
}

// Trimming leaves no characters to encode, so the result is a null image rather than an empty
// symbol.
void TestQRCode::whiteSpaceOnly()
{
    QVERIFY(symbolFor(QStringLiteral(" \t\n ")).isNull());
}

// Runs with a QCoreApplication, which is enough for QImage and QColor; a test that draws text
// would need a QGuiApplication.
QTEST_GUILESS_MAIN(TestQRCode)
#include "tst_qrcode.moc"
