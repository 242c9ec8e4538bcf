/*
 * Checks PDF417 symbols by painting them through the public Barcode class and reading the image
 * back with ZXing. Text is compared as text and byte payloads as bytes, while payloads that cannot
 * be encoded must give a null image. Other tests look at the picture itself: the number of rows,
 * the quiet zone at the sides and the size preferred for a device pixel ratio or the like. That
 * last test swaps the encoder for a stub of known size, so it does not depend on the writer's
 * layout.
 */
#include "abstractbarcode_p.h"
#include "barcode.h"
#include "pdf417barcode_p.h"
#include "symbologies_p.h"
#include "symbolreader.h"

#include <QTest>

#include <optional>

using namespace Qt::StringLiterals;
using namespace Tarvik;

namespace {

// Gives a null image when the payload is refused, which rejected() relies on. The options are left
// at their defaults.
QImage paint(const QVariant &payload)
{
    std::optional<Tarvik::Barcode> barcode = Tarvik::Barcode::create(Tarvik::PDF417);
    if (payload.typeId() == QMetaType::QString)
        barcode->setData(payload.toString());
    else
        barcode->setData(payload.toByteArray());
    return barcode->toImage(barcode->minimumSize());
}

QByteArray allByteValues()
{
    QByteArray bytes;
    // The counter is an int because a char cannot reach 256, and the loop would never end.
    for (int value = 0; value < 256; ++value)
        bytes.append(char(value));
    return bytes;
}

} // namespace

class TestPdf417 : public QObject
{
    Q_OBJECT

private slots:
    void text_data();
    void text();
    void bytes_data();
    void bytes();
    void rejected();
    void atLeastThreeRows_data();
    void atLeastThreeRows();
    void margin();
    void preferredSize_data();
    void preferredSize();
};

void TestPdf417::text_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("ASCII") << u"Hello, PDF417"_s;
    // The result must match to the last character, so a reader or writer that trims the spaces or
    // the newline fails here.
    QTest::newRow("surrounding spaces kept") << u"  padded \n"_s;
    QTest::newRow("digits: numeric compaction") << u"12345678901234567890123456789012345678901234567890"_s;
    QTest::newRow("Latin-1") << u"Grüße aus Köln, ½ Stück"_s;
    // 45 characters repeated 20 times make 900, long but well below the 1900 that rejected()
    // expects to fail.
    QTest::newRow("long text") << u"The quick brown fox jumps over the lazy dog. "_s.repeated(20);
}

void TestPdf417::text()
{
    QFETCH(QString, text);
    const TestSupport::ReaderResult result
        = TestSupport::readSymbol(paint(text), ZXing::BarcodeFormat::PDF417);
    QVERIFY(result.isValid());
    QCOMPARE(TestSupport::resultText(result), text);
}

// An exhaustive probe of the ZXing 1.4 writer (each byte value alone and in runs
// of up to 40, between letters, in random mixes) found no byte value it
// mangles, so every value is expected back.
void TestPdf417::bytes_data()
{
    QTest::addColumn<QByteArray>("payload");

    QTest::newRow("all 256 byte values") << allByteValues();
    // std::reverse works in place and needs a named array, hence the lambda that is called at
    // once.
    QTest::newRow("all 256 byte values, reversed") << [] {
        QByteArray bytes = allByteValues();
        std::reverse(bytes.begin(), bytes.end());
        return bytes;
    }();
    // The constructor with a count is used because a literal of NULs would be taken as an empty
    // string.
    QTest::newRow("NUL bytes") << QByteArray(13, '\0');
    QTest::newRow("ASCII, with an ECI") << QByteArray("Hello");
    // The payload is a byte array although it looks like a number, and each of its zeros must come
    // back.
    QTest::newRow("digits as bytes") << QByteArray("0000000000000000000000000000000000000000000000");
}

void TestPdf417::bytes()
{
    QFETCH(QByteArray, payload);
    const TestSupport::ReaderResult result
        = TestSupport::readSymbol(paint(payload), ZXing::BarcodeFormat::PDF417);
    QVERIFY(result.isValid());
    QCOMPARE(TestSupport::resultBytes(result), payload);
}

void TestPdf417::rejected()
{
    // PDF417 holds at most 1850 text characters or 1108 bytes, at its lowest error-correction
    // level, so both payloads are too long at any level.
    QVERIFY(paint(u"a"_s.repeated(1900)).isNull());
    QVERIFY(paint(QByteArray(1200, '\xe9')).isNull());
    // The writer's default character set holds Latin-1 only.
    QVERIFY(paint(u"привет, 東京 ✓"_s).isNull());
    // The emoji is a surrogate pair in UTF-16, two units that have no Latin-1 form; the letters
    // around it must not be painted without it.
    QVERIFY(paint(u"a😀b"_s).isNull());

    std::optional<Barcode> barcode = Barcode::create(Tarvik::PDF417);
    barcode->setData(u"a"_s.repeated(1900));
    // The large size rules out lack of room as the cause of the null image. paint() cannot show
    // this, because it asks for the minimum size, which is 0 x 0 after a refusal.
    QVERIFY(barcode->toImage(QSizeF(10000, 10000)).isNull());
    QCOMPARE(barcode->minimumSize(), QSizeF(0, 0));
}

// ISO/IEC 15438 asks for 3 to 90 rows; left to itself the writer makes the shortest
// payloads at the lowest level two rows high, which readers do not read.
void TestPdf417::atLeastThreeRows_data()
{
    QTest::addColumn<QString>("payload");
    QTest::addColumn<int>("level");

    // Level 0 adds the fewest error-correction codewords, so with one character it gives the least
    // data to fill three rows.
    QTest::newRow("one digit, level 0") << u"1"_s << 0;
    QTest::newRow("zero, level 0") << u"0"_s << 0;
    QTest::newRow("one letter, level 0") << u"a"_s << 0;
    QTest::newRow("one digit, the default level") << u"1"_s << -1;
    QTest::newRow("one digit, level 8") << u"1"_s << 8;
}

void TestPdf417::atLeastThreeRows()
{
    QFETCH(const QString, payload);
    QFETCH(const int, level);
    std::optional<Barcode> barcode = Barcode::create(Tarvik::PDF417);
    SymbolOptions options;
    options.setErrorCorrectionLevel(level);
    barcode->setOptions(options);
    barcode->setData(payload);
    // At the minimum size, three rows make an image 3 * 4 + 4 = 16 pixels high; two rows would
    // make 12, and (12 - 4) / 4 = 2 would fail below.
    const QImage symbol = barcode->toImage(barcode->minimumSize());
    QVERIFY2(!symbol.isNull(), qPrintable(barcode->errorString()));
    // Rows four modules high between quiet zones of two.
    QVERIFY2((symbol.height() - 4) / 4 >= 3, qPrintable(u"%1 rows"_s.arg((symbol.height() - 4) / 4)));
    const TestSupport::ReaderResult result = TestSupport::readSymbol(symbol, ZXing::BarcodeFormat::PDF417);
    QVERIFY(result.isValid());
    QCOMPARE(TestSupport::resultText(result), payload);
}

void TestPdf417::margin()
{
    const QImage image = paint(u"Tarvik"_s);
    QVERIFY(!image.isNull());
    for (int y = 0; y < image.height(); ++y) {
        // The two outermost columns on each side must be opaque white in every row, from top to
        // bottom.
        for (int x : {0, 1, image.width() - 2, image.width() - 1})
            QCOMPARE(image.pixel(x, y), 0xffffffff);
    }
    // A black pixel here shows that the quiet zone is no wider than two modules, at the left and
    // at the top.
    QCOMPARE(image.pixel(2, 2), 0xff000000); // start pattern
}

void TestPdf417::preferredSize_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QSizeF>("expected");

    QTest::newRow("ratio 1: doubled") << 1.0 << QSizeF(300, 80);
    // 1.99 and 2 stand on either side of the step: just below 2 the size is doubled, at 2 it is
    // not.
    QTest::newRow("ratio 1.99: doubled") << 1.99 << QSizeF(300, 80);
    QTest::newRow("ratio 2: as cached") << 2.0 << QSizeF(150, 40);
    // Every ordered comparison with NaN is false, so it must end at the plain size and not at a
    // size of NaN.
    QTest::newRow("ratio NaN: as cached") << qQNaN() << QSizeF(150, 40);
}

void TestPdf417::preferredSize()
{
    QFETCH(qreal, ratio);
    QFETCH(QSizeF, expected);
    // PDF417's row, with a symbol of 150 x 40 modules with its quiet zone.
    Symbology row = *findSymbology(PDF417);
    row.encode = [](const QVariant &, const SymbolOptions &) {
        Encoded encoded;
        // 146 + 2 + 2 = 150 and 36 + 2 + 2 = 40, the size expected where nothing is doubled.
        encoded.grid = ModuleGrid(146, 36, QMargins(2, 2, 2, 2));
        return encoded;
    };
    // The barcode is built on the changed row directly, since Barcode::create would take the
    // registered one.
    Barcode barcode(std::make_unique<AbstractBarcodePrivate>(row));
    barcode.setData(u"cached"_s);
    QCOMPARE(barcode.preferredSize(ratio), expected);
}

QTEST_GUILESS_MAIN(TestPdf417)
#include "tst_pdf417.moc"
