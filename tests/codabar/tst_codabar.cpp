/*
 * Tests the Codabar encoder at two levels. encodeCodabar is called directly to compare exact
 * modules and to check which error and message a bad payload gives, while Barcode is used to draw
 * the symbol as a user of the library would. Those drawings are then decoded by two independent
 * readers, ZXing and ZBar, so a mistake shared by the encoder and its expected strings would still
 * show.
 */
#include "codabarbarcode_p.h"
#include "symbolreader.h"
#include "zbarreader.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace Tarvik;

namespace {

// Default options throughout, so a row differs from the next by its payload alone.
Encoded encode(const QVariant &payload)
{
    return encodeCodabar(payload, SymbolOptions());
}

// A linear symbol repeats one row, so row 0 tells the whole pattern, dark modules as 1.
QString modules(const ModuleGrid &grid)
{
    QString row;
    for (int x = 0; x < grid.width(); ++x)
        row += grid.isDark(x, 0) ? u'1' : u'0';
    return row;
}

} // namespace

class TestCodabar : public QObject
{
    Q_OBJECT

private slots:
    void moduleString();
    void readBack_data();
    void readBack();
    void refused_data();
    void refused();
};

// Wide elements are three modules, characters one narrow space apart, quiet zones
// of ten modules.
void TestCodabar::moduleString()
{
    const Encoded encoded = encode(u"A1B"_s);
    // The A and the B take 13 modules each and the digit 11, joined by two single light modules:
    // 13 + 1 + 11 + 1 + 13 = 39. The grid itself carries no quiet zone.
    QCOMPARE(modules(encoded.grid), u"1011100010001"_s + u'0' + u"10101110001"_s + u'0' + u"1000100010111"_s);
    QVERIFY(encoded.text.text.isEmpty()); // the payload as it is
    // Small start and stop characters are the capitals.
    const Encoded small = encode(u"a1b"_s);
    QCOMPARE(modules(small.grid), modules(encoded.grid));
    // The text is filled in when it differs from the payload, here with the capitals that were
    // really encoded.
    QCOMPARE(small.text.text, u"A1B"_s);
    std::optional<Barcode> barcode = Barcode::create(Codabar);
    barcode->setData(u"A1B"_s);
    // The 39 modules from above with ten light ones on either side, and a height of one.
    QCOMPARE(barcode->minimumSize(), QSizeF(10 + 39 + 10, 1));
}

void TestCodabar::readBack_data()
{
    QTest::addColumn<QVariant>("payload");
    QTest::addColumn<QString>("decoded");

    QTest::newRow("library number") << QVariant(u"A40156B"_s) << u"A40156B"_s;
    // The ten digits and the six signs are the sixteen characters allowed between start and stop.
    QTest::newRow("every data character") << QVariant(u"C0123456789-$:/.+D"_s) << u"C0123456789-$:/.+D"_s;
    QTest::newRow("two data characters") << QVariant(u"D72A"_s) << u"D72A"_s;
    QTest::newRow("lower-case start and stop") << QVariant(u"b31117013206375c"_s) << u"B31117013206375C"_s;
    QTest::newRow("bytes") << QVariant(QByteArray("A$12.50B")) << u"A$12.50B"_s;
    QTest::newRow("long") << QVariant(u"A"_s + u"0123456789"_s.repeated(4) + u"D"_s)
                          << u"A"_s + u"0123456789"_s.repeated(4) + u"D"_s;
}

void TestCodabar::readBack()
{
    QFETCH(QVariant, payload);
    QFETCH(QString, decoded);
    const Encoded encoded = encode(payload);
    QVERIFY2(!encoded.isRefused(), qPrintable(encoded.errorString));
    std::optional<Barcode> barcode = Barcode::create(Codabar);
    // Text and bytes go in through different setData overloads, and the variant's type picks the
    // one to test.
    if (payload.typeId() == QMetaType::QString)
        barcode->setData(payload.toString());
    else
        barcode->setData(payload.toByteArray());
    const QImage symbol = barcode->toImage(barcode->minimumSize());
    const TestSupport::ReaderResult result = TestSupport::readSymbol(symbol, ZXing::BarcodeFormat::Codabar);
    QVERIFY(result.isValid());
    // ZXing-C++ 1.4 leaves out the start and stop characters by default.
    QString read = TestSupport::resultText(result);
    // A result two characters short is taken to lack its ends, which are put back from the
    // expected text; the ZBar comparison below gets no such help and so checks them for real.
    if (read.size() == decoded.size() - 2)
        read = decoded.front() + read + decoded.back();
    QCOMPARE(read, decoded);
    // One pixel a module and one pixel high is too little for a scan, so the image is stretched to
    // three pixels a module and 80 rows.
    QCOMPARE(TestSupport::readWithZbar(symbol.scaled(3 * symbol.width(), 80)), decoded.toLatin1());
}

void TestCodabar::refused_data()
{
    QTest::addColumn<QString>("payload");
    QTest::addColumn<Barcode::Error>("error");
    QTest::addColumn<QString>("reason");

    const QString startStop = u"Codabar begins and ends with a start and a stop character, A, B, C or D"_s;
    QTest::newRow("no start or stop") << u"40156"_s << Barcode::InvalidDataError << startStop;
    QTest::newRow("no stop") << u"A40156"_s << Barcode::InvalidDataError << startStop;
    QTest::newRow("no start") << u"40156B"_s << Barcode::InvalidDataError << startStop;
    // The ends are checked before the characters: E cannot be encoded at all, yet the message is
    // about start and stop.
    QTest::newRow("E is no start character") << u"E40156B"_s << Barcode::InvalidDataError << startStop;
    // A single A cannot serve as both start and stop.
    QTest::newRow("one character") << u"A"_s << Barcode::InvalidDataError << startStop;
    QTest::newRow("no data") << u"AB"_s << Barcode::InvalidDataError
                             << u"Codabar needs a data character between its start and stop characters"_s;
    // Positions count from one, with the start character included: in A12B34C the inner B is the
    // fourth. A start or stop letter is refused there like any other letter.
    QTest::newRow("a start character inside")
        << u"A12B34C"_s << Barcode::InvalidCharacterError << u"Codabar cannot encode 'B' (position 4)"_s;
    QTest::newRow("a letter") << u"A12X4B"_s << Barcode::InvalidCharacterError
                              << u"Codabar cannot encode 'X' (position 4)"_s;
    QTest::newRow("a space") << u"A12 4B"_s << Barcode::InvalidCharacterError
                             << u"Codabar cannot encode ' ' (position 4)"_s;
}

void TestCodabar::refused()
{
    QFETCH(QString, payload);
    QFETCH(Barcode::Error, error);
    QFETCH(QString, reason);
    // A refusal comes back in the result, as an error code and a message, and the two are compared
    // separately.
    const Encoded encoded = encode(payload);
    QVERIFY(encoded.isRefused());
    QCOMPARE(encoded.error, error);
    QCOMPARE(encoded.errorString, reason);
}

QTEST_GUILESS_MAIN(TestCodabar)
#include "tst_codabar.moc"
