/*
 * Encodes fixed payloads as Data Matrix, QR Code and Code 128 and requires each symbol to be no
 * wider than a recorded zint symbol and to read back unchanged with two decoders. Qt Test runs
 * each `_data` slot first, then calls the slot of the matching name once per row, where QFETCH
 * takes the columns by name and type. The test class keeps no state, so a row can run alone. All
 * three tests build their symbol through encode(), which gives an image with its quiet zone for
 * the readers and a size without it for the comparison.
 */
#include "barcode.h"
#include "dmtxreader.h"
#include "symbolreader.h"
#include "zbarreader.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace Tarvik;

namespace {

// The random payloads that zint_sizes.py sizes with zint: a 32-bit linear
// congruential generator, its bits 16 to 23 a byte, with the top bit set for `high`.
QByteArray randomBytes(int count, bool high)
{
    // The start value and the step below fix every payload, so changing either one parts the rows
    // from the sizes recorded for them. Each call starts over: the 10-byte payload is the
    // beginning of the 20-byte one.
    quint32 state = 20270102;
    QByteArray bytes;
    for (int i = 0; i < count; ++i) {
        // Unsigned arithmetic wraps modulo 2^32, which the generator relies on; a signed type
        // would overflow here. From the start value above, the first byte is 0xE4.
        state = state * 1103515245u + 12345u;
        const uchar value = uchar(state >> 16);
        // Setting the top bit turns 0x41 into 0xC1, for instance, so a `high` payload holds no
        // ASCII byte at all.
        bytes.append(char(high ? value | 0x80 : value));
    }
    return bytes;
}

// The symbol at one pixel per module and its own modules, without the quiet zone.
struct Symbol
{
    QImage image;
    QSize modules;
};

// Only the QR Code test passes a level, 0 to 3; the others leave it at -1.
Symbol encode(BarcodeType type, const QVariant &payload, int quietZone, int level = -1)
{
    std::optional<Barcode> barcode = Barcode::create(type);
    SymbolOptions options;
    options.setErrorCorrectionLevel(level);
    barcode->setOptions(options);
    barcode->setQuietZone(quietZone);
    // The type held by the variant picks the overload: the QR Code rows arrive as text, the Data
    // Matrix and Code 128 rows as raw bytes that need not be valid UTF-8.
    if (payload.typeId() == QMetaType::QString)
        barcode->setData(payload.toString());
    else
        barcode->setData(payload.toByteArray());
    // This size counts modules, quiet zone included, and serves as the pixel size too. A Data
    // Matrix of 16 modules with a quiet zone of 2 gives 20 pixels, and taking off 2 * 2 leaves the
    // 16 that is compared.
    const QSizeF size = barcode->minimumSize();
    Symbol symbol {barcode->toImage(size), size.toSize() - QSize(2 * quietZone, 2 * quietZone)};
    // A linear symbol has modules along its width only, so the height left by the subtraction
    // counts nothing.
    if (type == Code128)
        symbol.modules.setHeight(1);
    return symbol;
}

} // namespace

// Beside zint, the symbols of payloads that libdmtx's ASCII scheme, a single 8-bit
// QR Code segment and the Code 128 look-ahead rules made bigger: none of ours may be
// bigger than zint's, and each reads back with ZXing and the reader of another
// project. zint's sizes are fixtures, printed by zint_sizes.py with zint 2.11.1.
class TestSymbolSizes : public QObject
{
    Q_OBJECT

private slots:
    void dataMatrix_data();
    void dataMatrix();
    void qrCode_data();
    void qrCode();
    void code128_data();
    void code128();
};

void TestSymbolSizes::dataMatrix_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<int>("zintSide"); // zint -b DATAMATRIX --square --binary

    QTest::newRow("10 high bytes") << randomBytes(10, true) << 16;
    QTest::newRow("20 high bytes") << randomBytes(20, true) << 20;
    QTest::newRow("30 high bytes") << randomBytes(30, true) << 24;
    QTest::newRow("50 high bytes") << randomBytes(50, true) << 32;
    QTest::newRow("100 high bytes") << randomBytes(100, true) << 40;
    QTest::newRow("200 high bytes") << randomBytes(200, true) << 52;
    QTest::newRow("300 high bytes") << randomBytes(300, true) << 72;
    QTest::newRow("400 high bytes") << randomBytes(400, true) << 80;
    QTest::newRow("500 high bytes") << randomBytes(500, true) << 88;
    QTest::newRow("600 high bytes") << randomBytes(600, true) << 96;
    QTest::newRow("10 mixed bytes") << randomBytes(10, false) << 16;
    QTest::newRow("30 mixed bytes") << randomBytes(30, false) << 24;
    QTest::newRow("100 mixed bytes") << randomBytes(100, false) << 40;
    QTest::newRow("200 mixed bytes") << randomBytes(200, false) << 52;
    QTest::newRow("400 mixed bytes") << randomBytes(400, false) << 80;
    QTest::newRow("600 mixed bytes") << randomBytes(600, false) << 96;
    // Here the size depends on UTF-8 bytes, not characters: 17 ASCII characters and the three
    // bytes of the euro sign make 20. The digits pack tighter than high bytes, hence 18 modules
    // against 20 for the row of 20 high bytes.
    QTest::newRow("Preis 1234567890 €") << u"Preis 1234567890 €"_s.toUtf8() << 18;
    QTest::newRow("€€€€€€€€€€€€€€€€€€€€") << u"€€€€€€€€€€€€€€€€€€€€"_s.toUtf8() << 32;
    QTest::newRow("Grüße aus München") << u"Grüße aus München"_s.toUtf8() << 20;
    QTest::newRow("Order 12345: Grüße aus Köln, 日本 😀 OK")
        << u"Order 12345: Grüße aus Köln, 日本 😀 OK"_s.toUtf8() << 32;
    QTest::newRow("日本語のテキスト") << u"日本語のテキスト"_s.toUtf8() << 22;
    QTest::newRow("Ünïcödé 0123456789012345678901234567890")
        << u"Ünïcödé 0123456789012345678901234567890"_s.toUtf8() << 22;
    QTest::newRow("HTTPS://EXAMPLE.ORG/ÄÖÜ/12345678901234")
        << u"HTTPS://EXAMPLE.ORG/ÄÖÜ/12345678901234"_s.toUtf8() << 24;
    QTest::newRow("Straße 12, 80331 München, Tel. +49 89 1234567 — Öffnungszeiten 9–18 Uhr")
        << u"Straße 12, 80331 München, Tel. +49 89 1234567 — Öffnungszeiten 9–18 Uhr"_s.toUtf8() << 36;
    QTest::newRow("Größe: 1234567890123456 Straße") << u"Größe: 1234567890123456 Straße"_s.toUtf8() << 22;
}

void TestSymbolSizes::dataMatrix()
{
    QFETCH(QByteArray, payload);
    QFETCH(int, zintSide);
    const Symbol symbol = encode(DataMatrix, payload, 2);
    QVERIFY(!symbol.image.isNull());
    // The recorded sizes are for square symbols, so comparing widths alone is meaningful only once
    // this holds.
    QCOMPARE(symbol.modules.width(), symbol.modules.height());
    QVERIFY2(symbol.modules.width() <= zintSide,
             qPrintable(u"%1 modules a side against zint's %2"_s.arg(symbol.modules.width()).arg(zintSide)));
    const TestSupport::ReaderResult result
        = TestSupport::readSymbol(symbol.image, ZXing::BarcodeFormat::DataMatrix);
    // Compared as bytes, since the random payloads are not text in any encoding.
    QCOMPARE(TestSupport::resultBytes(result), payload);
    // scaled() defaults to nearest-neighbour sampling, so a whole factor turns each module into a
    // sharp block of 4 by 4 pixels.
    QCOMPARE(TestSupport::readWithDmtxread(symbol.image.scaled(symbol.image.size() * 4)), payload);
}

void TestSymbolSizes::qrCode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("zintSide"); // zint -b QRCODE --eci=26 --secure=level + 1

    // Adds one row per error correction level, in the order L, M, Q, H, so each list must hold
    // four sizes in that order. The level is also the index into the list: the first text at H is
    // allowed 29 modules.
    const auto addTextRows = [](const QString &text, const QList<int> &zintSides) {
        for (int level = 0; level < 4; ++level)
            QTest::addRow("%s, level %c", qPrintable(text), "LMQH"[level])
                << text << level << zintSides[level];
    };
    addTextRows(u"Preis 1234567890 €"_s, {25, 25, 25, 29});
    addTextRows(u"€€€€€€€€€€€€€€€€€€€€"_s, {33, 33, 41, 45});
    addTextRows(u"Grüße aus München"_s, {25, 25, 29, 29});
    addTextRows(u"Order 12345: Grüße aus Köln, 日本 😀 OK"_s, {29, 33, 37, 41});
    addTextRows(u"日本語のテキスト"_s, {25, 25, 29, 33});
    addTextRows(u"Ünïcödé 0123456789012345678901234567890"_s, {25, 29, 29, 33});
    addTextRows(u"HTTPS://EXAMPLE.ORG/ÄÖÜ/12345678901234"_s, {25, 29, 29, 33});
    addTextRows(u"Straße 12, 80331 München, Tel. +49 89 1234567 — Öffnungszeiten 9–18 Uhr"_s,
                {33, 37, 45, 49});
}

void TestSymbolSizes::qrCode()
{
    QFETCH(QString, text);
    QFETCH(int, level);
    QFETCH(int, zintSide);
    const Symbol symbol = encode(QRCode, text, 4, level);
    QVERIFY(!symbol.image.isNull());
    QVERIFY2(symbol.modules.width() <= zintSide,
             qPrintable(u"%1 modules a side against zint's %2"_s.arg(symbol.modules.width()).arg(zintSide)));
    const TestSupport::ReaderResult result
        = TestSupport::readSymbol(symbol.image, ZXing::BarcodeFormat::QRCode);
    QCOMPARE(TestSupport::resultText(result), text);
    // The texts all hold characters outside ASCII, and zint's sizes include the cost of an ECI. A
    // symbol without one could be smaller but would leave the encoding to the reader's guess. In
    // the check after this, M asked for and Q found passes as 2 >= 1, while an unknown level gives
    // -1 and fails.
    QVERIFY(result.hasECI());
    // A level asked for is a minimum.
    QVERIFY(u"LMQH"_s.indexOf(QString::fromStdString(result.ecLevel())) >= level);
    QCOMPARE(TestSupport::readWithZbar(symbol.image.scaled(symbol.image.size() * 4)), text.toUtf8());
}

void TestSymbolSizes::code128_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<int>("zintModules"); // zint -b CODE128 --esc

    QTest::newRow("9999999a999999999") << QByteArray("9999999a999999999") << 167;
    QTest::newRow("x12345") << QByteArray("x12345") << 94;
    QTest::newRow("ab1234567") << QByteArray("ab1234567") << 112;
    QTest::newRow("a123456789") << QByteArray("a123456789") << 112;
    // Code 128 characters take 11 modules and the stop 13. Start, 12, 34, a code set switch, 5 and
    // the check character make 6 * 11 + 13 = 79.
    QTest::newRow("12345") << QByteArray("12345") << 79;
    QTest::newRow("123456789") << QByteArray("123456789") << 101;
    QTest::newRow("1234567a") << QByteArray("1234567a") << 101;
    QTest::newRow("a12345b") << QByteArray("a12345b") << 112;
    QTest::newRow("ab12345cd") << QByteArray("ab12345cd") << 134;
    QTest::newRow("A1234567890123B") << QByteArray("A1234567890123B") << 160;
    QTest::newRow("Lot 2024-0117 Qty 12345") << QByteArray("Lot 2024-0117 Qty 12345") << 277;
    // The literal is split because a hex escape swallows every hex digit after it, and A1111Aa
    // consists of nothing else. Control characters exist only in code set A and lowercase letters
    // only in B, so this payload needs both.
    QTest::newRow("<01>A1111Aa") << QByteArray("\x01"
                                               "A1111Aa")
                                 << 127;
    QTest::newRow("aa1111<01><01>a") << QByteArray("aa1111\x01"
                                                   "\x01"
                                                   "a")
                                     << 149;
    QTest::newRow("<01>0010aa") << QByteArray("\x01"
                                              "0010aa")
                                << 112;
    QTest::newRow("a11111<01><01>1a1") << QByteArray("a11111\x01"
                                                     "\x01"
                                                     "1a1")
                                       << 167;
}

void TestSymbolSizes::code128()
{
    QFETCH(QByteArray, payload);
    QFETCH(int, zintModules);
    const Symbol symbol = encode(Code128, payload, 10);
    QVERIFY(!symbol.image.isNull());
    QVERIFY2(symbol.modules.width() <= zintModules,
             qPrintable(u"%1 modules against zint's %2"_s.arg(symbol.modules.width()).arg(zintModules)));
    const TestSupport::ReaderResult result
        = TestSupport::readSymbol(symbol.image, ZXing::BarcodeFormat::Code128);
    QCOMPARE(TestSupport::resultBytes(result), payload);
    // Width and height scale independently: three pixels a module keep the bar widths in exact
    // proportion, while the height only gives zbar more rows to scan. The 79 modules of 12345 with
    // a quiet zone of 10 on either side become 297 pixels.
    const QImage printed = symbol.image.scaled(symbol.image.width() * 3, 80);
    QCOMPARE(TestSupport::readWithZbar(printed), payload);
}

// Runs on a QCoreApplication, which is enough for QImage, so no display is needed.
QTEST_GUILESS_MAIN(TestSymbolSizes)
#include "tst_symbolsizes.moc"
