/*
 * Paints EAN-13 symbols at one pixel a module and checks their layout, then reads them back with
 * two independent readers, ZXing and ZBar. Payloads that cannot form a valid number must give a
 * null image instead of a symbol. The remaining tests cover byte payloads and the preferred size.
 */
#include "barcode.h"
#include "eanupc_p.h"
#include "symbolreader.h"
#include "zbarreader.h"

#include <QTest>

#include <optional>

using namespace Qt::StringLiterals;
using namespace Tarvik;

namespace {

// Keeps the payload's type, so that text and bytes each go through their own setData overload; a
// refused payload comes back as a null image.
QImage paint(const QVariant &payload)
{
    std::optional<Tarvik::Barcode> barcode = Tarvik::Barcode::create(Tarvik::EAN13);
    if (payload.typeId() == QMetaType::QString)
        barcode->setData(payload.toString());
    else
        barcode->setData(payload.toByteArray());
    return barcode->toImage(barcode->minimumSize());
}

} // namespace

class TestEan13 : public QObject
{
    Q_OBJECT

private slots:
    void valid_data();
    void valid();
    void rejected_data();
    void rejected();
    void bytesAsText();
    void preferredSize();
};

void TestEan13::valid_data()
{
    QTest::addColumn<QString>("digits");
    QTest::addColumn<QString>("decoded");

    // Check digits by the GS1 modulo-10 rule.
    QTest::newRow("12 digits: check digit added") << u"400638133393"_s << u"4006381333931"_s;
    // Weights 1 and 3 alternate over the first twelve digits: 4+0+0+18+3+24+1+9+3+9+9+9 = 89, and
    // 1 brings it to 90.
    QTest::newRow("13 digits, check digit 1") << u"4006381333931"_s << u"4006381333931"_s;
    QTest::newRow("ISBN 978-0-306-40615-7") << u"9780306406157"_s << u"9780306406157"_s;
    // The weighted sum is 0, already a multiple of ten, so the check digit is 0 and not 10.
    QTest::newRow("check digit 0") << u"0000000000000"_s << u"0000000000000"_s;
    QTest::newRow("12 digits, check digit 8") << u"590123412345"_s << u"5901234123457"_s;
}

void TestEan13::valid()
{
    QFETCH(QString, digits);
    QFETCH(QString, decoded);
    const QImage image = paint(digits);
    // 95 modules between quiet zones of 11 and 7, as GS1 asks.
    QCOMPARE(image.size(), QSize(113, 1));
    const QRgb light = qRgb(255, 255, 255);
    for (int x = 0; x < 11; ++x)
        QCOMPARE(image.pixel(x, 0), light);
    // The right quiet zone starts at 11 + 95 = 106; the last bar is at 105.
    for (int x = 106; x < 113; ++x)
        QCOMPARE(image.pixel(x, 0), light);
    // The guard bars open and close the 95 modules.
    QCOMPARE(image.pixel(11, 0), qRgb(0, 0, 0));
    QCOMPARE(image.pixel(105, 0), qRgb(0, 0, 0));

    const TestSupport::ReaderResult result = TestSupport::readSymbol(image, ZXing::BarcodeFormat::EAN13);
    QVERIFY(result.isValid());
    QCOMPARE(TestSupport::resultText(result), decoded);
    // With no margin beyond its own quiet zones.
    QCOMPARE(TestSupport::readWithZbar(image.scaled(3 * image.width(), 80)), decoded.toLatin1());
}

void TestEan13::rejected_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("a letter") << u"40063813339A"_s;
    QTest::newRow("letters only") << u"ABCDEFGHIJKLM"_s;
    // The right length, but the sum asks for a final 1.
    QTest::newRow("wrong check digit") << u"4006381333932"_s;
    QTest::newRow("11 digits") << u"40063813339"_s;
    QTest::newRow("14 digits") << u"40063813339310"_s;
    // Space at the ends is not trimmed away here.
    QTest::newRow("surrounding space") << u" 400638133393"_s;
    // Twelve characters that Unicode counts as digits, so neither the length nor a Unicode digit
    // test would turn them down; ASCII digits are required.
    QTest::newRow("Arabic-Indic digits") << u"٤٠٠٦٣٨١٣٣٣٩٣"_s;
}

void TestEan13::rejected()
{
    QFETCH(QString, text);
    QVERIFY(paint(text).isNull());

    std::optional<Barcode> barcode = Barcode::create(Tarvik::EAN13);
    barcode->setData(text);
    // A generous size does not help a refused payload, and its minimum size is empty.
    QVERIFY(barcode->toImage(QSizeF(1000, 100)).isNull());
    QCOMPARE(barcode->minimumSize(), QSizeF(0, 0));
}

void TestEan13::bytesAsText()
{
    QCOMPARE(paint(QByteArray("4006381333931")), paint(u"4006381333931"_s));
    QVERIFY(paint(QByteArray("4006381333932")).isNull());
}

void TestEan13::preferredSize()
{
    std::optional<Barcode> barcode = Barcode::create(Tarvik::EAN13);
    barcode->setData(u"4006381333931"_s);
    const QSizeF symbol = barcode->minimumSize();
    QCOMPARE(symbol, QSizeF(113, 1));
    // The width halves as the argument doubles, from 226 to 113, while the height stays at 50.
    QCOMPARE(barcode->preferredSize(1.0), QSizeF(2 * symbol.width(), 50));
    QCOMPARE(barcode->preferredSize(2.0), QSizeF(symbol.width(), 50));
}

QTEST_GUILESS_MAIN(TestEan13)
#include "tst_ean13.moc"
