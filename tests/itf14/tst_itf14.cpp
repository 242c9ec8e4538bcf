/*
 * Checks ITF-14 symbols at two levels. encode() goes straight to the encoder, and its grid, text
 * and errors are compared with fixed values. Barcode objects are measured, rendered to a QImage
 * and read back by ZXing, in readBack() by ZBar as well. The tests share no state: each builds its
 * own symbol, so they can run in any order.
 */
#include "itf14barcode_p.h"
#include "symbolreader.h"
#include "zbarreader.h"

#include <QPainter>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace Tarvik;

namespace {

// Uses default options, so the values expected from it hold for the defaults only; a test that
// needs visible text goes through Barcode instead.
Encoded encode(const QVariant &payload)
{
    return encodeItf14(payload, SymbolOptions());
}

// Writes row y from left to right, 1 for a dark module and 0 for a light one, so that a failed
// QCOMPARE prints a readable bar pattern. y must lie within the grid's height.
QString modules(const ModuleGrid &grid, int y)
{
    QString row;
    for (int x = 0; x < grid.width(); ++x)
        row += grid.isDark(x, y) ? u'1' : u'0';
    return row;
}

} // namespace

// Qt Test runs a slot once for each row added by the slot of the same name with _data appended.
class TestItf14 : public QObject
{
    Q_OBJECT

private slots:
    void sameBarsAsZint_data();
    void sameBarsAsZint();
    void bearerBars();
    void readBack_data();
    void readBack();
    void refused_data();
    void refused();
    void textUnderBearer_data();
    void textUnderBearer();
};

// Both patterns are 135 modules long: 4 for the start, 7 digit pairs of 18 (four wide elements of
// 3 modules and six narrow ones) and 5 for the stop.
void TestItf14::sameBarsAsZint_data()
{
    QTest::addColumn<QString>("payload");
    QTest::addColumn<QString>("zintBars");

    // Zint 2.11.1, `zint -b 89 --dump -d <payload>`: the bars, at zint's ratio of 3:1,
    // without its bearer bars.
    QTest::newRow("1234567890123") << u"1234567890123"_s
                                   << u"10101110100010101110001110111010001010001110100011100010101000101011"
                                      "1000111010111010001110001011101000101011100011100011101010100011101"_s;
    QTest::newRow("0001234560001") << u"0001234560001"_s
                                   << u"10101010111000111000101000101110111010001000111000101011101000101110"
                                      "0010111010111011100010001010101110001110001011101000101011100011101"_s;
}

void TestItf14::sameBarsAsZint()
{
    QFETCH(QString, payload);
    QFETCH(QString, zintBars);
    const Encoded encoded = encode(payload);
    QVERIFY2(!encoded.isRefused(), qPrintable(encoded.errorString));
    // The middle row, 4 of 8, lies within the bars; row 0 or 7 would give a solid bearer.
    QCOMPARE(modules(encoded.grid, encoded.grid.height() / 2), zintBars);
}

// A row of bearer above and below six rows of bars, GS1's proportion of 4.8 modules of
// bearer to about 32 of bars; the quiet zones of 10 modules left and right.
void TestItf14::bearerBars()
{
    const Encoded encoded = encode(u"1234567890123"_s);
    const ModuleGrid &grid = encoded.grid;
    std::optional<Barcode> barcode = Barcode::create(ITF14);
    barcode->setData(u"1234567890123"_s);
    // The Barcode's width includes the quiet zones, 155 modules in all, while the grid below has
    // only the 135 of the symbol.
    QCOMPARE(barcode->minimumSize(), QSizeF(10 + 135 + 10, 8));
    QCOMPARE(grid.width(), 135);
    QCOMPARE(grid.height(), 8);
    const QString bearer(grid.width(), u'1');
    // Row 1 is the pattern for the other bar rows. Only their sameness is checked here;
    // sameBarsAsZint() checks the pattern itself.
    const QString bars = modules(grid, 1);
    for (int y = 0; y < grid.height(); ++y)
        QCOMPARE(modules(grid, y), y == 0 || y == 7 ? bearer : bars);
    // The text carries the added check digit. With weights 3, 1, 3 and so on from the left, the 13
    // digits sum to 109, and 1 brings that to a multiple of 10.
    QCOMPARE(encoded.text.text, u"12345678901231"_s);
}

void TestItf14::readBack_data()
{
    QTest::addColumn<QVariant>("payload");
    QTest::addColumn<QString>("decoded");

    QTest::newRow("13 digits, check digit added") << QVariant(u"1234567890123"_s) << u"12345678901231"_s;
    QTest::newRow("14 digits") << QVariant(u"10012345678902"_s) << u"10012345678902"_s;
    QTest::newRow("zeros") << QVariant(u"00000000000000"_s) << u"00000000000000"_s;
    // Seven nines weigh 3 and six weigh 1: 189 + 54 = 243, so the check digit is 7.
    QTest::newRow("nines") << QVariant(u"9999999999999"_s) << u"99999999999997"_s;
    QTest::newRow("bytes") << QVariant(QByteArray("0001234560001")) << u"00012345600012"_s;
}

void TestItf14::readBack()
{
    QFETCH(QVariant, payload);
    QFETCH(QString, decoded);
    const Encoded encoded = encode(payload);
    QVERIFY2(!encoded.isRefused(), qPrintable(encoded.errorString));
    std::optional<Barcode> barcode = Barcode::create(ITF14);
    // Passes the payload in the type it has, so that the bytes row is not turned into text first.
    if (payload.typeId() == QMetaType::QString)
        barcode->setData(payload.toString());
    else
        barcode->setData(payload.toByteArray());
    // At the minimum size a module is one pixel, which gives an image of 155 by 8.
    const QImage symbol = barcode->toImage(barcode->minimumSize());
    const TestSupport::ReaderResult result = TestSupport::readSymbol(symbol, ZXing::BarcodeFormat::ITF);
    QVERIFY(result.isValid());
    QCOMPARE(TestSupport::resultText(result), decoded);
    // ZBar gets the symbol enlarged to 465 by 24 pixels. scaled() does not smooth by default, so
    // the bar edges stay sharp.
    QCOMPARE(TestSupport::readWithZbar(symbol.scaled(3 * symbol.width(), 3 * symbol.height())),
             decoded.toLatin1());
}

void TestItf14::refused_data()
{
    QTest::addColumn<QString>("payload");
    QTest::addColumn<Barcode::Error>("error");
    QTest::addColumn<QString>("reason");

    const QString takes = u"ITF-14 takes 13 digits, or 14 with a correct check digit"_s;
    QTest::newRow("wrong check digit") << u"12345678901232"_s << Barcode::InvalidDataError
                                       << takes + u"; the check digit of 1234567890123 is 1"_s;
    QTest::newRow("12 digits") << u"123456789012"_s << Barcode::InvalidDataError << takes;
    QTest::newRow("15 digits") << u"123456789012312"_s << Barcode::InvalidDataError << takes;
    QTest::newRow("a letter") << u"12345678901X3"_s << Barcode::InvalidCharacterError
                              << u"ITF-14 cannot encode 'X' (position 12)"_s;
    // The space counts as a character and is not skipped, although the 13 digits around it would
    // make a valid payload. Positions in the messages start at 1.
    QTest::newRow("a space") << u"1234567 890123"_s << Barcode::InvalidCharacterError
                             << u"ITF-14 cannot encode ' ' (position 8)"_s;
}

void TestItf14::refused()
{
    QFETCH(QString, payload);
    QFETCH(Barcode::Error, error);
    QFETCH(QString, reason);
    const Encoded encoded = encode(payload);
    QVERIFY(encoded.isRefused());
    QCOMPARE(encoded.error, error);
    QCOMPARE(encoded.errorString, reason);
}

void TestItf14::textUnderBearer_data()
{
    QTest::addColumn<bool>("painted"); // through paint() rather than toImage()
    QTest::newRow("image") << false;
    QTest::newRow("painted") << true;
}

// The text goes under the lower bearer bar, which stays whole above it.
void TestItf14::textUnderBearer()
{
    QFETCH(bool, painted);
    std::optional<Barcode> barcode = Barcode::create(ITF14);
    barcode->setData(u"1540014128876"_s);
    barcode->setTextVisible(true);
    // Three pixels to a module across, so 465 by 200 pixels.
    const QSize size(int(barcode->minimumSize().width()) * 3, 8 * 25);
    QImage image;
    if (painted) {
        image = QImage(size, QImage::Format_ARGB32);
        // The painter goes out of scope with this block, which ends painting before the pixels are
        // examined.
        QPainter painter(&image);
        barcode->paint(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    } else {
        image = barcode->toImage(QSizeF(size));
    }
    QCOMPARE(image.size(), size);
    // Rows dark across the bars (from the first bar to the last): the two bearers.
    const auto bearerRow = [&](int y) {
        // Leaves out the quiet zones, 30 pixels on each side, whose light pixels would rule out
        // every row.
        for (int x = 10 * 3; x < image.width() - 10 * 3; ++x) {
            if (qGray(image.pixel(x, y)) > 128)
                return false;
        }
        return true;
    };
    // Searches upwards from the bottom edge, so the first full row met is the lowest row of the
    // lower bearer.
    int lastBearerRow = image.height() - 1;
    while (lastBearerRow > 0 && !bearerRow(lastBearerRow))
        --lastBearerRow;
    QVERIFY(bearerRow(0));
    // Without a lower bearer the search would run on to the upper one, near row 0, and fail here.
    QVERIFY(lastBearerRow > image.height() / 2);
    // Below it only the digits, which leave most of each row light.
    QVERIFY(lastBearerRow < image.height() - 10);
    bool digits = false;
    for (int y = lastBearerRow + 1; y < image.height() && !digits; ++y) {
        for (int x = 0; x < image.width() && !digits; ++x)
            digits = qGray(image.pixel(x, y)) < 128;
    }
    QVERIFY(digits);
    // Adds a white margin of 20 pixels on every side before the symbol is read.
    QImage page(image.width() + 40, image.height() + 40, QImage::Format_RGB32);
    page.fill(Qt::white);
    // The temporary painter is destroyed at the end of this statement, so the page is finished
    // before readImage() gets it.
    QPainter(&page).drawImage(20, 20, image);
    const TestSupport::ReaderResult result = TestSupport::readImage(page, ZXing::BarcodeFormat::ITF);
    QVERIFY(result.isValid());
    QCOMPARE(TestSupport::resultText(result), u"15400141288763"_s);
}

// A GUI application: the text is drawn with fonts.
QTEST_MAIN(TestItf14)
#include "tst_itf14.moc"
