/*
 * Checks what the symbologies have in common: the factory, payload handling, the cache, scaling,
 * colours, options, error reports and the module grid. Half of the tests replace the real encoder
 * with a fake one that counts its calls and draws a checkerboard of a size given in the payload,
 * so caching and enlargement can be measured without a real symbology. The other tests walk the
 * symbology table or use real encoders through the public class. The call counter is shared by the
 * whole program and is reset before each test.
 */
#include "abstractbarcode_p.h"
#include "barcode.h"
#include "symbologies_p.h"
#include "symbolreader.h"

#include <QRegularExpression>
#include <QStringList>
#include <QTest>

#include <functional>

#include <ZXing/BarcodeFormat.h>

using namespace Qt::StringLiterals;
using namespace Tarvik;

namespace {

// How often the fake encoder ran since the test began.
int fakeEncodings = 0;

// An encoder whose symbol is a checkerboard, so that any blending or smoothing in the
// enlargement shows, between quiet zones of one module at the sides. The payload gives
// its size with the quiet zone, "5x5"; a payload that gives no size is refused.
Encoded fakeEncode(const QVariant &data, const SymbolOptions &)
{
    // Counted before the payload is examined, so a refused payload counts as an encoding too.
    ++fakeEncodings;
    // A part that is missing or not a number becomes 0 and leads to the refusal below.
    const QStringList size = payloadText(data).split(u'x');
    const int width = size.value(0).toInt();
    const int height = size.value(1).toInt();
    // Two columns go to the quiet zone, so a width of 3 is the least that leaves a module.
    if (width <= 2 || height <= 0)
        return Encoded::refusal(Barcode::InvalidDataError, QStringLiteral("refused"));
    Encoded encoded;
    // The size in the payload includes the quiet zone: "5x5" gives a grid 3 wide and 5 high with
    // one light column on each side.
    encoded.grid = ModuleGrid(width - 2, height, QMargins(1, 0, 1, 0));
    for (int y = 0; y < encoded.grid.height(); ++y) {
        // The grid's module (0, 0) is dark. In the image it is pixel (1, 0), behind the quiet
        // column, and the colour tests look there.
        for (int x = 0; x < encoded.grid.width(); ++x)
            encoded.grid.setDark(x, y, (x + y) % 2 == 0);
    }
    return encoded;
}

// Rows as the table has them, with the preferred sizes of two-dimensional and linear
// symbologies.
const Symbology fakeRows[] = {
    {QRCode,
     "none",
     "None",
     Barcode::NoDimensions,
     &fakeEncode,
     {},
     nullptr,
     4,
     "",
     ZXing::BarcodeFormat::None,
     "",
     nullptr,
     {}},
    {Code128,
     "linear",
     "Linear",
     Barcode::OneDimension,
     &fakeEncode,
     {},
     nullptr,
     2,
     "",
     ZXing::BarcodeFormat::None,
     "",
     nullptr,
     {}},
    {QRCode,
     "matrix",
     "Matrix",
     Barcode::TwoDimensions,
     &fakeEncode,
     {},
     nullptr,
     4,
     "",
     ZXing::BarcodeFormat::None,
     "",
     nullptr,
     {}},
};

// A default QSize is -1 x -1, so its payload "-1x-1" is refused. Tests pass QSize() when they want
// a payload that fails.
QString fakePayload(QSize symbolSize)
{
    return QStringLiteral("%1x%2").arg(symbolSize.width()).arg(symbolSize.height());
}

// The dimension serves as the index into fakeRows, so the rows must stay in the order of the
// enumerators: none, one, two.
Barcode fakeBarcode(Barcode::Dimensions dimension, QSize symbolSize)
{
    Barcode barcode(std::make_unique<AbstractBarcodePrivate>(fakeRows[dimension]));
    barcode.setData(fakePayload(symbolSize));
    return barcode;
}

} // namespace

// Each slot with a _data partner runs once per row of it. Tests on the fake encoder start from
// fakeBarcode(), the others from Barcode::create().
class TestBarcode : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() before each test function and before each of its data rows, so every
    // count starts at 0.
    void init() { fakeEncodings = 0; }
    void factory_data();
    void factory();
    void unknownTypes();
    void newBarcode();
    void payloadKinds();
    void emptyPayloadNeverPaints_data();
    void emptyPayloadNeverPaints();
    void cacheFillsOnceAndInvalidates();
    void rejectedPayloadIsRetried();
    void preferredSize_data();
    void preferredSize();
    void scaling_data();
    void scaling();
    void enlargementCopiesPixelsExactly_data();
    void enlargementCopiesPixelsExactly();
    void factorOneSharesTheCache_data();
    void factorOneSharesTheCache();
    void moves();
    void latin1Payload_data();
    void latin1Payload();
    void symbologyTable_data();
    void symbologyTable();
    void typeNames();
    void colourPolicy_data();
    void colourPolicy();
    void errorString_data();
    void errorString();
    void errorStringFollowsThePayload();
    void errorKinds_data();
    void errorKinds();
    void supportedOptions_data();
    void supportedOptions();
    void quietZoneFromTheRow_data();
    void quietZoneFromTheRow();
    void moduleGridCopiesAndMoves_data();
    void moduleGridCopiesAndMoves();
};

// Enum values travel through the table as int, and the test casts them back.
void TestBarcode::factory_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("dimensions");
    QTest::newRow("QRCode") << int(QRCode) << int(Barcode::TwoDimensions);
    QTest::newRow("DataMatrix") << int(DataMatrix) << int(Barcode::TwoDimensions);
    QTest::newRow("Aztec") << int(Aztec) << int(Barcode::TwoDimensions);
    QTest::newRow("Code39") << int(Code39) << int(Barcode::OneDimension);
    QTest::newRow("Code93") << int(Code93) << int(Barcode::OneDimension);
    QTest::newRow("Code128") << int(Code128) << int(Barcode::OneDimension);
    QTest::newRow("PDF417") << int(PDF417) << int(Barcode::TwoDimensions);
    QTest::newRow("EAN13") << int(EAN13) << int(Barcode::OneDimension);
}

void TestBarcode::factory()
{
    QFETCH(int, type);
    QFETCH(int, dimensions);
    const std::optional<Barcode> barcode = Barcode::create(BarcodeType(type));
    QVERIFY(barcode);
    QCOMPARE(int(barcode->format()), type);
    QCOMPARE(int(barcode->dimensions()), dimensions);
}

void TestBarcode::unknownTypes()
{
    QVERIFY(!Barcode::create(BarcodeType(-1)));
    // Valid types are numbered from 0 in step with the table, so its size is the first value
    // beyond the end.
    QVERIFY(!Barcode::create(BarcodeType(symbologies().size())));
}

void TestBarcode::newBarcode()
{
    std::optional<Barcode> barcode = Barcode::create(QRCode);
    // Both payload forms must be null, not merely empty. Without a payload there is no symbol, so
    // even a very large request gives a null image.
    QVERIFY(barcode->data().isNull());
    QVERIFY(barcode->byteArrayData().isNull());
    QCOMPARE(barcode->foregroundColor(), QColor(Qt::black));
    QCOMPARE(barcode->backgroundColor(), QColor(Qt::white));
    QCOMPARE(barcode->minimumSize(), QSizeF(0, 0));
    QVERIFY(barcode->toImage(QSizeF(1000, 1000)).isNull());
}

void TestBarcode::payloadKinds()
{
    std::optional<Barcode> barcode = Barcode::create(Code39);
    barcode->setData(QStringLiteral("A"));
    QCOMPARE(barcode->data(), QStringLiteral("A"));
    // A barcode holds one payload, either text or bytes. Setting one kind clears the other, in
    // both directions.
    QVERIFY(barcode->byteArrayData().isNull());
    barcode->setData(QByteArray("A"));
    QVERIFY(barcode->data().isNull());
    QCOMPARE(barcode->byteArrayData(), QByteArray("A"));
}

void TestBarcode::emptyPayloadNeverPaints_data()
{
    QTest::addColumn<QVariant>("payload");
    QTest::newRow("empty text") << QVariant(QStringLiteral(""));
    QTest::newRow("empty bytes") << QVariant(QByteArray(""));
}

void TestBarcode::emptyPayloadNeverPaints()
{
    QFETCH(QVariant, payload);
    // Starts with a payload that would give a symbol, so the empty one has to replace it and not
    // just leave the barcode as it was.
    Barcode barcode = fakeBarcode(Barcode::TwoDimensions, QSize(5, 5));
    if (payload.typeId() == QMetaType::QString)
        barcode.setData(payload.toString());
    else
        barcode.setData(payload.toByteArray());
    QCOMPARE(barcode.minimumSize(), QSizeF(0, 0));
    QVERIFY(barcode.toImage(QSizeF(100, 100)).isNull());
    // An empty payload never reaches the encoder. That sets it apart from a refused one, which is
    // encoded on each call.
    QCOMPARE(fakeEncodings, 0);
}

void TestBarcode::cacheFillsOnceAndInvalidates()
{
    Barcode barcode = fakeBarcode(Barcode::TwoDimensions, QSize(5, 5));
    QCOMPARE(fakeEncodings, 0); // setting data alone encodes nothing
    barcode.toImage(QSizeF(10, 10));
    barcode.toImage(QSizeF(50, 50));
    barcode.minimumSize();
    barcode.preferredSize(1.0);
    // Two sizes of image and both size queries share a single encoding, because enlargement starts
    // from the cached symbol.
    QCOMPARE(fakeEncodings, 1);

    barcode.setForegroundColor(Qt::black);
    barcode.setBackgroundColor(Qt::white);
    // The request matches the symbol's own size, so the cached image is returned without
    // enlargement and its data pointer can be compared below.
    const QImage cached = barcode.toImage(QSizeF(5, 5));
    QCOMPARE(fakeEncodings, 1); // equal colours keep the cache
    QCOMPARE(barcode.toImage(QSizeF(5, 5)).constBits(), cached.constBits()); // shared, not copied

    // Colours are the renderer's: a new colour draws the same modules again without
    // encoding them again.
    barcode.setForegroundColor(Qt::red);
    // Pixel (1, 0) is a dark module of the checkerboard, and pixel (0, 0), used for the background
    // below, lies in the quiet zone.
    QCOMPARE(barcode.toImage(QSizeF(5, 5)).pixel(1, 0), QColor(Qt::red).rgba());
    QCOMPARE(cached.pixel(1, 0), QColor(Qt::black).rgba()); // the caller's image is unchanged
    barcode.setBackgroundColor(Qt::blue);
    QCOMPARE(barcode.toImage(QSizeF(10, 10)).pixel(0, 0), QColor(Qt::blue).rgba());
    QCOMPARE(fakeEncodings, 1);

    barcode.setData(fakePayload(QSize(5, 5))); // the same data still drops the cache
    barcode.minimumSize();
    QCOMPARE(fakeEncodings, 2);
    // The same characters as bytes are a new payload as well, so the cache is dropped once more.
    barcode.setData(fakePayload(QSize(5, 5)).toLatin1());
    barcode.preferredSize(1.0);
    QCOMPARE(fakeEncodings, 3);
}

void TestBarcode::rejectedPayloadIsRetried()
{
    Barcode barcode = fakeBarcode(Barcode::TwoDimensions, QSize());
    QVERIFY(barcode.toImage(QSizeF(100, 100)).isNull());
    QCOMPARE(barcode.minimumSize(), QSizeF(0, 0));
    QCOMPARE(barcode.preferredSize(1.0), QSizeF(0, 0));
    // A refusal is not cached: the image and the two size queries each ran the encoder.
    QCOMPARE(fakeEncodings, 3);
}

// A two-dimensional symbol gets 4 units per module below a ratio of 2 and 2 from there on, a
// linear one 2 and 1. These follow from the 4 and the 2 in the fake rows.
void TestBarcode::preferredSize_data()
{
    QTest::addColumn<int>("dimensions");
    QTest::addColumn<QSize>("symbol");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QSizeF>("expected");
    QTest::newRow("2-D at 1.0") << int(Barcode::TwoDimensions) << QSize(25, 25) << 1.0 << QSizeF(100, 100);
    // The ratio is not rounded: 1.99 still counts as low and gives 25 * 4 = 100.
    QTest::newRow("2-D at 1.99") << int(Barcode::TwoDimensions) << QSize(25, 25) << 1.99 << QSizeF(100, 100);
    QTest::newRow("2-D at 2.0") << int(Barcode::TwoDimensions) << QSize(25, 25) << 2.0 << QSizeF(50, 50);
    QTest::newRow("2-D at 3.0") << int(Barcode::TwoDimensions) << QSize(25, 25) << 3.0 << QSizeF(50, 50);
    // Not-a-number ends up with the high ratios, 25 * 2 = 50, as any comparison with it is false.
    QTest::newRow("2-D at NaN") << int(Barcode::TwoDimensions) << QSize(25, 25) << qQNaN() << QSizeF(50, 50);
    QTest::newRow("2-D rejected") << int(Barcode::TwoDimensions) << QSize() << 1.0 << QSizeF(0, 0);
    // The width is 95 * 2 = 190. The height does not follow from the modules but is at least 50.
    QTest::newRow("1-D at 1.0") << int(Barcode::OneDimension) << QSize(95, 1) << 1.0 << QSizeF(190, 50);
    QTest::newRow("1-D at 2.0") << int(Barcode::OneDimension) << QSize(95, 1) << 2.0 << QSizeF(95, 50);
    // A symbol higher than 50 keeps its own height, so 50 is a minimum and not a fixed value.
    QTest::newRow("1-D taller than 50")
        << int(Barcode::OneDimension) << QSize(95, 60) << 1.0 << QSizeF(190, 60);
    // A refused linear payload has no width but keeps the minimum height, unlike the
    // two-dimensional row above, which becomes 0 x 0.
    QTest::newRow("1-D rejected") << int(Barcode::OneDimension) << QSize() << 1.0 << QSizeF(0, 50);
    // Without dimensions there is no preferred size, and the result is the invalid size -1 x -1.
    QTest::newRow("no dimensions") << int(Barcode::NoDimensions) << QSize(10, 10) << 1.0 << QSizeF(-1, -1);
}

void TestBarcode::preferredSize()
{
    QFETCH(int, dimensions);
    QFETCH(QSize, symbol);
    QFETCH(qreal, ratio);
    QFETCH(QSizeF, expected);
    const Barcode barcode = fakeBarcode(Barcode::Dimensions(dimensions), symbol);
    QCOMPARE(barcode.preferredSize(ratio), expected);
}

void TestBarcode::scaling_data()
{
    QTest::addColumn<int>("dimensions");
    QTest::addColumn<QSize>("symbol");
    QTest::addColumn<QSizeF>("requested");
    QTest::addColumn<QSize>("expected"); // an empty size means a null image
    // 100 / 21 gives 4 and 50 / 21 gives 2. Modules must stay square, so the smaller factor
    // applies to both directions: 42 x 42.
    QTest::newRow("2-D uses the smaller factor")
        << int(Barcode::TwoDimensions) << QSize(21, 21) << QSizeF(100, 50) << QSize(42, 42);
    QTest::newRow("2-D too narrow") << int(Barcode::TwoDimensions) << QSize(21, 21) << QSizeF(20, 100)
                                    << QSize();
    // Fractions are not rounded up: 20.5 holds no 21 modules, so the factor is 0 and there is no
    // image, however wide the request.
    QTest::newRow("2-D too low") << int(Barcode::TwoDimensions) << QSize(21, 21) << QSizeF(100, 20.5)
                                 << QSize();
    QTest::newRow("2-D exact size") << int(Barcode::TwoDimensions) << QSize(21, 21) << QSizeF(21, 21)
                                    << QSize(21, 21);
    // A linear symbol may be stretched differently in each direction: 250 / 120 gives 2 across and
    // 40.5 / 1 gives 40 down.
    QTest::newRow("1-D independent factors")
        << int(Barcode::OneDimension) << QSize(120, 1) << QSizeF(250, 40.5) << QSize(240, 40);
    QTest::newRow("1-D too narrow") << int(Barcode::OneDimension) << QSize(120, 1) << QSizeF(119.9, 40)
                                    << QSize();
}

void TestBarcode::scaling()
{
    QFETCH(int, dimensions);
    QFETCH(QSize, symbol);
    QFETCH(QSizeF, requested);
    QFETCH(QSize, expected);
    Barcode barcode = fakeBarcode(Barcode::Dimensions(dimensions), symbol);
    const QImage image = barcode.toImage(requested);
    if (expected.isEmpty()) {
        // A null image is the answer to a request that is too small. A symbol is never shrunk to
        // fit.
        QVERIFY(image.isNull());
        return;
    }
    QCOMPARE(image.size(), expected);
    QCOMPARE(image.format(), QImage::Format_ARGB32);
    if (expected == symbol)
        QCOMPARE(image, barcode.toImage(QSizeF(symbol)));
}

void TestBarcode::enlargementCopiesPixelsExactly_data()
{
    QTest::addColumn<int>("dimensions");
    QTest::addColumn<QSize>("symbol");
    QTest::addColumn<QSizeF>("requested");
    // 210 / 29 gives 7, so the image has 203 pixels a side and the remaining 7 stay unused.
    QTest::newRow("2-D by 7") << int(Barcode::TwoDimensions) << QSize(29, 29) << QSizeF(210, 210);
    QTest::newRow("1-D by 2 x 100") << int(Barcode::OneDimension) << QSize(300, 1) << QSizeF(600, 100);
    // The factors differ, 140 / 45 = 3 across and 1 down, so a mix-up of the two directions would
    // show.
    QTest::newRow("1-D by 3 x 1") << int(Barcode::OneDimension) << QSize(45, 1) << QSizeF(140, 1);
}

void TestBarcode::enlargementCopiesPixelsExactly()
{
    QFETCH(int, dimensions);
    QFETCH(QSize, symbol);
    QFETCH(QSizeF, requested);
    Barcode barcode = fakeBarcode(Barcode::Dimensions(dimensions), symbol);
    // Both colours are translucent, so a conversion that blends them or multiplies the alpha in
    // would change the pixel values.
    barcode.setForegroundColor(QColor(200, 10, 10, 128));
    barcode.setBackgroundColor(QColor(10, 10, 200, 40));
    const QImage source = barcode.toImage(QSizeF(symbol));
    const QImage enlarged = barcode.toImage(requested);
    // The factors are taken from the images, and the size comparison below confirms that the
    // enlargement is an exact multiple.
    const int sx = enlarged.width() / source.width();
    const int sy = enlarged.height() / source.height();
    QCOMPARE(enlarged.size(), QSize(source.width() * sx, source.height() * sy));
    for (int y = 0; y < enlarged.height(); ++y) {
        for (int x = 0; x < enlarged.width(); ++x) {
            // Integer division leads each pixel back to its source: at factor 7, pixels 7 to 13
            // belong to source pixel 1.
            if (enlarged.pixel(x, y) != source.pixel(x / sx, y / sy))
                QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) is %3, expected %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(enlarged.pixel(x, y), 8, 16)
                                     .arg(source.pixel(x / sx, y / sy), 8, 16)));
        }
    }
}

void TestBarcode::factorOneSharesTheCache_data()
{
    QTest::addColumn<int>("dimensions");
    QTest::addColumn<QSize>("symbol");
    QTest::addColumn<QSizeF>("requested");
    QTest::newRow("2-D exact size") << int(Barcode::TwoDimensions) << QSize(21, 21) << QSizeF(21, 21);
    // 41.9 / 21 stays below 2, so the factor is 1 although the request is nearly twice the symbol.
    QTest::newRow("2-D short of factor 2")
        << int(Barcode::TwoDimensions) << QSize(21, 21) << QSizeF(41.9, 100);
    QTest::newRow("1-D exact size") << int(Barcode::OneDimension) << QSize(113, 1) << QSizeF(113, 1);
    // 225 / 113 and 1.5 / 1 both come down to 1, so the linear case shares the cache as well.
    QTest::newRow("1-D short of factor 2") << int(Barcode::OneDimension) << QSize(113, 1) << QSizeF(225, 1.5);
}

// At one pixel per module toImage hands out the cache itself; the caller's image
// must still not be able to change what the next caller receives.
void TestBarcode::factorOneSharesTheCache()
{
    QFETCH(int, dimensions);
    QFETCH(QSize, symbol);
    QFETCH(QSizeF, requested);
    Barcode barcode = fakeBarcode(Barcode::Dimensions(dimensions), symbol);
    QImage first = barcode.toImage(requested);
    const QImage second = barcode.toImage(requested);
    QCOMPARE(first.size(), symbol);
    // Equal keys and equal data pointers show that both images refer to the same pixels and that
    // no copy was made.
    QCOMPARE(first.cacheKey(), second.cacheKey());
    QCOMPARE(first.constBits(), second.constBits());

    // copy() makes a separate set of pixels, so this reference cannot change along with the images
    // it is compared to.
    const QImage untouched = second.copy();
    // Writing makes QImage detach, so the green goes into a private copy. The cache and the second
    // image keep their pixels, and nothing is encoded again.
    first.fill(Qt::green);
    QCOMPARE(barcode.toImage(requested), untouched);
    QCOMPARE(second, untouched);
    QCOMPARE(fakeEncodings, 1);
}

void TestBarcode::moves()
{
    Barcode source = fakeBarcode(Barcode::TwoDimensions, QSize(9, 9));
    const QImage drawn = source.toImage(QSizeF(18, 18));

    Barcode target(std::move(source));
    // The moved barcode has to bring its payload along, as it draws the same image as the source
    // did before.
    QCOMPARE(target.toImage(QSizeF(18, 18)), drawn);
    // A barcode that was moved from must still tolerate setData(), for text and for bytes.
    source.setData(QStringLiteral("ignored"));
    source.setData(QByteArray("ignored"));

    // Assigning a new barcode makes the moved-from object usable again, here with other dimensions
    // to show that it took everything over.
    source = fakeBarcode(Barcode::OneDimension, QSize(30, 1));
    QCOMPARE(source.dimensions(), Barcode::OneDimension);

    target = std::move(source);
    QCOMPARE(target.dimensions(), Barcode::OneDimension);

    // Through the reference the barcode is moved onto itself. It must come out whole and still
    // able to draw.
    Barcode &alias = target;
    target = std::move(alias);
    QCOMPARE(target.dimensions(), Barcode::OneDimension);
    QCOMPARE(target.toImage(QSizeF(30, 1)).size(), QSize(30, 1));
}

void TestBarcode::latin1Payload_data()
{
    QTest::addColumn<QVariant>("payload");
    QTest::addColumn<bool>("encodable");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ASCII text") << QVariant(QStringLiteral("Ab1")) << true << QByteArray("\x41\x62\x31");
    QTest::newRow("Latin-1 text") << QVariant(QStringLiteral("\u00e9\u00ff")) << true
                                  << QByteArray("\xe9\xff");
    // The length is given because the first byte is zero. Bytes pass through as they are, with no
    // test for characters.
    QTest::newRow("bytes unchanged") << QVariant(QByteArray("\x00\xff", 2)) << true
                                     << QByteArray("\x00\xff", 2);
    // The euro sign has no Latin-1 byte. One such character refuses the whole text, even though
    // the 5 after it could be encoded.
    QTest::newRow("euro sign") << QVariant(QStringLiteral("\u20ac5")) << false << QByteArray();
    // U+1F600 takes two UTF-16 units, and neither of them may slip through as a byte.
    QTest::newRow("outside the BMP") << QVariant(QString::fromUcs4(U"a\U0001F600")) << false << QByteArray();
}

void TestBarcode::latin1Payload()
{
    QFETCH(QVariant, payload);
    QFETCH(bool, encodable);
    QFETCH(QByteArray, bytes);
    // The namespace has to be named, because inside this class latin1Payload alone would find the
    // test slot.
    const std::optional<QByteArray> result = Tarvik::latin1Payload(payload);
    QCOMPARE(result.has_value(), encodable);
    if (encodable)
        QCOMPARE(*result, bytes);
}

void TestBarcode::symbologyTable_data()
{
    QTest::addColumn<int>("row");
    for (std::size_t row = 0; row < symbologies().size(); ++row)
        QTest::newRow(symbologies()[row].name) << int(row);
}

// Every row builds its symbology, and its example reads back with the reader the row names.
void TestBarcode::symbologyTable()
{
    QFETCH(int, row);
    const Symbology &symbology = symbologies()[row];
    // The public list of types has to keep the order of the table.
    QCOMPARE(Barcode::types().value(row), symbology.type);
    std::optional<Barcode> barcode = Barcode::create(symbology.type);
    QVERIFY(barcode);
    QCOMPARE(barcode->format(), symbology.type);
    QCOMPARE(barcode->dimensions(), symbology.dimensions);

    const QString example = Barcode::exampleData(symbology.type);
    // The row's own example is used, so a new row is covered here without a change to the test. It
    // must give a symbol and leave no error text.
    barcode->setData(example);
    const QImage image = barcode->toImage(barcode->minimumSize());
    QVERIFY2(!image.isNull(), qPrintable(barcode->errorString()));
    QVERIFY(barcode->errorString().isEmpty());
    // The row names the reader format as text. A misspelt name must not pass, since None would not
    // limit the reader to this symbology.
    const ZXing::BarcodeFormat format = ZXing::BarcodeFormatFromString(symbology.readerFormat);
    QVERIFY(format != ZXing::BarcodeFormat::None);
    const TestSupport::ReaderResult result = TestSupport::readSymbol(image, format);
    QVERIFY(result.isValid());
    const bool upc = symbology.type == UPCA || symbology.type == UPCE;
    // For the two UPC types the reader's text differs from the example, so the example goes
    // through upcReaderText() first.
    QCOMPARE(TestSupport::resultText(result), upc ? TestSupport::upcReaderText(example) : example);
}

void TestBarcode::typeNames()
{
    QCOMPARE(Barcode::types().size(), qsizetype(symbologies().size()));
    for (const BarcodeType type : Barcode::types()) {
        const QString name = Barcode::typeName(type);
        QVERIFY(!name.isEmpty());
        QCOMPARE(Barcode::typeFromName(name), type);
        // Names are recognised whatever their case, while typeName() returns the lower-case form,
        // such as "code128".
        QCOMPARE(Barcode::typeFromName(name.toUpper()), type);
        QVERIFY(!Barcode::displayName(type).isEmpty());
    }
    QCOMPARE(Barcode::typeName(Code128), QStringLiteral("code128"));
    QCOMPARE(Barcode::displayName(EAN13), QStringLiteral("EAN-13"));
    QCOMPARE(Barcode::typeFromName(u"maxicode"), std::nullopt);
    QCOMPARE(Barcode::typeFromName(u""), std::nullopt);
    // A type outside the table gives empty strings, here just past its end and below just before
    // its start.
    QVERIFY(Barcode::typeName(BarcodeType(symbologies().size())).isEmpty());
    QVERIFY(Barcode::displayName(BarcodeType(-1)).isEmpty());
    QVERIFY(Barcode::exampleData(BarcodeType(symbologies().size())).isEmpty());
}

void TestBarcode::colourPolicy_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QColor>("foreground");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<int>("scale");
    const QList<std::tuple<const char *, QColor, QColor>> colours {
        {"opaque", QColor(0, 0, 139), QColor(255, 255, 224)},
        {"translucent foreground", QColor(200, 0, 0, 100), QColor(Qt::white)},
        {"both translucent", QColor(0, 0, 139, 100), QColor(255, 255, 224, 50)},
    };
    // Each symbology gets six rows, three colour pairs at two scales. Scale 1 tests the cached
    // image and scale 3 the enlargement.
    for (const Symbology &symbology : symbologies()) {
        for (const auto &[name, foreground, background] : colours) {
            for (const int scale : {1, 3})
                QTest::addRow("%s, %s, %dx", symbology.name, name, scale)
                    << int(symbology.type) << foreground << background << scale;
        }
    }
}

// One policy for every symbology: the modules of the black-on-white symbol in the two
// colours exactly as given, alpha included, and nothing else.
void TestBarcode::colourPolicy()
{
    QFETCH(int, type);
    QFETCH(QColor, foreground);
    QFETCH(QColor, background);
    QFETCH(int, scale);
    std::optional<Barcode> barcode = Barcode::create(BarcodeType(type));
    barcode->setData(Barcode::exampleData(BarcodeType(type)));
    // Taken while the barcode still has its default black and white, so it records which modules
    // are dark. Changing the colours afterwards does not alter this image.
    const QImage reference = barcode->toImage(barcode->minimumSize());
    barcode->setForegroundColor(foreground);
    barcode->setBackgroundColor(background);
    const QImage image = barcode->toImage(barcode->minimumSize() * scale);
    QCOMPARE(image.format(), QImage::Format_ARGB32);
    QCOMPARE(image.size(), reference.size() * scale);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const bool dark = reference.pixel(x / scale, y / scale) == qRgb(0, 0, 0);
            // rgba() includes the alpha, so a translucent colour that was blended with white or
            // made opaque fails here.
            if (image.pixel(x, y) != (dark ? foreground : background).rgba())
                QFAIL(qPrintable(
                    QStringLiteral("pixel (%1, %2) is %3").arg(x).arg(y).arg(image.pixel(x, y), 8, 16)));
        }
    }
}

void TestBarcode::errorString_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QVariant>("payload");
    QTest::addColumn<QString>("expected"); // empty: a symbol

    QTest::newRow("Code 39 symbol") << int(Code39) << QVariant(u"hello"_s) << QString();
    // Positions count from 1: the '@' in "hello@world" has index 5 and is reported as position 6.
    QTest::newRow("Code 39 '@'") << int(Code39) << QVariant(u"hello@world"_s)
                                 << u"Code 39 cannot encode '@' (position 6)"_s;
    // A character that cannot be shown is named by its code point, not put into the message as it
    // is.
    QTest::newRow("Code 39 tab") << int(Code39) << QVariant(u"A\tB"_s)
                                 << u"Code 39 cannot encode U+0009 (position 2)"_s;
    // In a byte payload the message names the byte, as there is no text whose character could be
    // quoted.
    QTest::newRow("Code 93 byte 0xE9")
        << int(Code93) << QVariant(QByteArray("ab\xe9")) << u"Code 93 cannot encode byte 0xE9 (position 3)"_s;
    QTest::newRow("Code 128 'é'") << int(Code128) << QVariant(u"café"_s)
                                  << u"Code 128 cannot encode 'é' (position 4)"_s;
    QTest::newRow("Code 128 beyond Latin-1")
        << int(Code128) << QVariant(u"5 €"_s) << u"Code 128 cannot encode '€' (position 3)"_s;
    // The emoji takes two UTF-16 units but is one character at position 2. Only the first
    // character that fails is reported, so the euro sign goes unmentioned.
    QTest::newRow("Aztec: a position counts characters")
        << int(Aztec) << QVariant(u"a😀b€"_s) << u"Aztec cannot encode '😀' (position 2)"_s;
    QTest::newRow("PDF417 beyond Latin-1")
        << int(PDF417) << QVariant(u"Ж"_s) << u"PDF417 cannot encode 'Ж' (position 1)"_s;
    QTest::newRow("EAN-13 letters") << int(EAN13) << QVariant(u"40063813339A"_s)
                                    << u"EAN-13 takes 12 digits, or 13 with a correct check digit"_s;
    QTest::newRow("EAN-13 eleven digits") << int(EAN13) << QVariant(QByteArray("40063813339"))
                                          << u"EAN-13 takes 12 digits, or 13 with a correct check digit"_s;
    // The first twelve digits give 20 + 3 * 23 = 89, and 1 is missing to the next ten. The payload
    // ends in 2, and the message states the right digit.
    QTest::newRow("EAN-13 wrong check digit")
        << int(EAN13) << QVariant(u"4006381333932"_s)
        << u"EAN-13 takes 12 digits, or 13 with a correct check digit; the check digit of 400638133393 is 1"_s;
    QTest::newRow("QR Code too large")
        << int(QRCode) << QVariant(QByteArray(3104, 'a'))
        << u"the payload needs 3,104 bytes of QR Code data; the largest symbol holds "
           "2,953 at level L"_s;
    QTest::newRow("QR Code white space")
        << int(QRCode) << QVariant(u" \t "_s) << u"nothing to encode: the text is only white space"_s;
    QTest::newRow("Data Matrix too long")
        << int(DataMatrix) << QVariant(QString(1201, u'a'))
        << u"the payload has 1,201 characters; Data Matrix takes at most 1,200 here"_s;
    // 5 + 5 + 11 bits of header and 1920 * 8 bits of data make 15381, just above the limit.
    QTest::newRow("Aztec too large")
        << int(Aztec) << QVariant(QByteArray(1920, '\x80'))
        << u"the payload needs 15,381 bits of Aztec data; the largest symbol holds 15,375"_s;
    // An empty payload gives no symbol and also no message. The test treats it apart from a
    // refusal.
    QTest::newRow("empty payload") << int(Code128) << QVariant(QByteArray()) << QString();
}

void TestBarcode::errorString()
{
    QFETCH(int, type);
    QFETCH(QVariant, payload);
    QFETCH(QString, expected);
    std::optional<Barcode> barcode = Barcode::create(BarcodeType(type));
    if (payload.typeId() == QMetaType::QString)
        barcode->setData(payload.toString());
    else
        barcode->setData(payload.toByteArray());
    // A refused payload is encoded again on each call, and the Aztec encoder warns each time.
    if (type == Aztec && expected.contains(u"bits")) {
        // Two warnings are announced because errorString() and minimumSize() below each run the
        // encoder. The word "bits" picks out the row that is too large, since the other Aztec row
        // is refused for a character.
        for (int call = 0; call < 2; ++call)
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression(QStringLiteral("^data too large for Aztec code")));
    }
    QCOMPARE(barcode->errorString(), expected);
    const bool emptyPayload = barcode->data().isEmpty() && barcode->byteArrayData().isEmpty();
    // Ties the message to the result: the size is empty exactly when there is a message or no
    // payload.
    QCOMPARE(barcode->minimumSize().isEmpty(), !expected.isEmpty() || emptyPayload);
}

void TestBarcode::errorStringFollowsThePayload()
{
    std::optional<Barcode> barcode = Barcode::create(Code39);
    QVERIFY(barcode->errorString().isEmpty()); // no payload
    barcode->setData(u"a@b"_s);
    QCOMPARE(barcode->minimumSize(), QSizeF(0, 0));
    QCOMPARE(barcode->errorString(), u"Code 39 cannot encode '@' (position 2)"_s);
    barcode->setForegroundColor(Qt::red);
    // A new colour must neither clear the error nor change its words.
    QCOMPARE(barcode->errorString(), u"Code 39 cannot encode '@' (position 2)"_s);
    barcode->setData(u"ab"_s);
    QVERIFY(barcode->errorString().isEmpty());
    QVERIFY(!barcode->minimumSize().isEmpty());
    barcode->setData(u"a@b"_s);
    // The refused payload is replaced before anything asks for it, so its error must not come to
    // light later.
    barcode->setData(QString());
    QVERIFY(barcode->errorString().isEmpty());
}

void TestBarcode::errorKinds_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QVariant>("payload");
    QTest::addColumn<SymbolOptions>("options");
    QTest::addColumn<int>("error");
    SymbolOptions gs1;
    gs1.setGs1(true);
    SymbolOptions version2;
    version2.setVersion(2);
    SymbolOptions version41;
    // Two versions for two kinds of refusal: 41 lies beyond the 40 that QR Code has and is an
    // unsupported option, while 2 exists but is too small for the 100 bytes of its row.
    version41.setVersion(41);

    QTest::newRow("symbol") << int(Code39) << QVariant(u"hello"_s) << SymbolOptions()
                            << int(Barcode::NoError);
    // An invalid variant is neither text nor bytes, so the test calls no setData() and the barcode
    // stays as it was created.
    QTest::newRow("no payload") << int(Code39) << QVariant() << SymbolOptions() << int(Barcode::NoDataError);
    QTest::newRow("empty text") << int(QRCode) << QVariant(u""_s) << SymbolOptions()
                                << int(Barcode::NoDataError);
    // White space alone counts as no data in QR Code, although the payload is not empty.
    QTest::newRow("white space in QR Code")
        << int(QRCode) << QVariant(u"  "_s) << SymbolOptions() << int(Barcode::NoDataError);
    QTest::newRow("Code 39 '@'") << int(Code39) << QVariant(u"a@b"_s) << SymbolOptions()
                                 << int(Barcode::InvalidCharacterError);
    // EAN-13 has two kinds of refusal: a letter is an invalid character, while digits with a wrong
    // check digit are invalid data.
    QTest::newRow("EAN-13 letters") << int(EAN13) << QVariant(u"40063813339A"_s) << SymbolOptions()
                                    << int(Barcode::InvalidCharacterError);
    QTest::newRow("EAN-13 wrong check digit")
        << int(EAN13) << QVariant(u"4006381333932"_s) << SymbolOptions() << int(Barcode::InvalidDataError);
    // The same kind of option can fail in two ways. Code 128 supports GS1 but finds no identifier
    // in the data, while Aztec below does not support it at all.
    QTest::newRow("GS1 without identifier")
        << int(Code128) << QVariant(u"0950600013435"_s) << gs1 << int(Barcode::InvalidDataError);
    QTest::newRow("QR Code too large")
        << int(QRCode) << QVariant(QByteArray(3104, 'a')) << SymbolOptions() << int(Barcode::CapacityError);
    QTest::newRow("QR Code version too small")
        << int(QRCode) << QVariant(QByteArray(100, 'a')) << version2 << int(Barcode::CapacityError);
    QTest::newRow("QR Code version 41")
        << int(QRCode) << QVariant(u"a"_s) << version41 << int(Barcode::UnsupportedOptionError);
    QTest::newRow("GS1 in Aztec") << int(Aztec) << QVariant(u"(01)09506000134352"_s) << gs1
                                  << int(Barcode::UnsupportedOptionError);
}

// The kind beside the words: every refusal names one, and only a symbol has none.
void TestBarcode::errorKinds()
{
    QFETCH(int, type);
    QFETCH(QVariant, payload);
    QFETCH(SymbolOptions, options);
    QFETCH(int, error);
    std::optional<Barcode> barcode = Barcode::create(BarcodeType(type));
    if (payload.typeId() == QMetaType::QString)
        barcode->setData(payload.toString());
    else if (payload.typeId() == QMetaType::QByteArray)
        barcode->setData(payload.toByteArray());
    // The options come after the payload, and the barcode must judge both together.
    barcode->setOptions(options);
    QCOMPARE(int(barcode->error()), error);
    // A missing or empty payload has an error kind but no words. White space in QR Code has the
    // same kind and does get a message, as its text is not empty.
    QCOMPARE(barcode->errorString().isEmpty(),
             error == Barcode::NoError || payload.isNull() || payload.toString().isEmpty());
    // The request is far larger than these symbols need, so a null image can only come from a
    // refusal and not from the scaling.
    QCOMPARE(barcode->toImage(QSizeF(5000, 5000)).isNull(), error != Barcode::NoError);
}

// The expected value is the exact set of flags, so an option added to a symbology or taken away
// has to be entered here.
void TestBarcode::supportedOptions_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("options");
    QTest::newRow("QR Code") << int(
        QRCode) << int(SymbolOptions::ErrorCorrectionLevel | SymbolOptions::Version | SymbolOptions::Gs1);
    QTest::newRow("Data Matrix") << int(DataMatrix)
                                 << int(SymbolOptions::Form | SymbolOptions::MatrixSize | SymbolOptions::Gs1);
    QTest::newRow("Aztec") << int(
        Aztec) << int(SymbolOptions::ErrorCorrectionLevel | SymbolOptions::Layers | SymbolOptions::Form);
    QTest::newRow("Code 39") << int(Code39) << int(SymbolOptions::FullAscii);
    QTest::newRow("Code 128") << int(Code128) << int(SymbolOptions::Gs1);
    QTest::newRow("PDF417") << int(PDF417)
                            << int(SymbolOptions::ErrorCorrectionLevel | SymbolOptions::Columns);
    QTest::newRow("EAN-13") << int(EAN13) << 0;
    QTest::newRow("UPC-E") << int(UPCE) << 0;
    QTest::newRow("ITF-14") << int(ITF14) << 0;
    QTest::newRow("Micro QR Code") << int(MicroQRCode)
                                   << int(SymbolOptions::ErrorCorrectionLevel | SymbolOptions::Version);
    // No symbology has this type. It supports nothing, and the test ends there because create()
    // returns no barcode.
    QTest::newRow("no symbology") << -1 << 0;
}

// What supportedOptions() lists is what a barcode honours: each other option alone is
// refused as unsupported, with the reason its row gives.
void TestBarcode::supportedOptions()
{
    QFETCH(int, type);
    QFETCH(int, options);
    QCOMPARE(int(Barcode::supportedOptions(BarcodeType(type))), options);
    std::optional<Barcode> barcode = Barcode::create(BarcodeType(type));
    if (!barcode)
        return;
    barcode->setData(Barcode::exampleData(BarcodeType(type)));
    // One setter for each option, so that they can be tried one at a time. An option missing from
    // this list is compared in the mask above but not tried on a barcode.
    const QList<std::pair<SymbolOptions::Option, std::function<void(SymbolOptions &)>>> setters {
        {SymbolOptions::ErrorCorrectionLevel, [](SymbolOptions &o) { o.setErrorCorrectionLevel(1); }},
        {SymbolOptions::Version, [](SymbolOptions &o) { o.setVersion(5); }},
        {SymbolOptions::Layers, [](SymbolOptions &o) { o.setLayers(3); }},
        {SymbolOptions::Form, [](SymbolOptions &o) { o.setForm(SymbolOptions::SquareForm); }},
        {SymbolOptions::MatrixSize, [](SymbolOptions &o) { o.setMatrixSize(QSize(32, 32)); }},
        {SymbolOptions::Columns, [](SymbolOptions &o) { o.setColumns(6); }},
        {SymbolOptions::Gs1, [](SymbolOptions &o) { o.setGs1(true); }},
    };
    for (const auto &[option, set] : setters) {
        // Starts from fresh options in each round, so a refusal can be traced to a single setting.
        SymbolOptions one;
        set(one);
        barcode->setOptions(one);
        // The pointer can be dereferenced because create() found this type above.
        const QString unsupported = unsupportedOption(one, *findSymbology(BarcodeType(type)));
        QCOMPARE(unsupported.isEmpty(), bool(options & option));
        // Only refused options are followed into the barcode. For a supported one the empty reason
        // is enough, as its value need not suit the example.
        if (!unsupported.isEmpty()) {
            QCOMPARE(barcode->error(), Barcode::UnsupportedOptionError);
            QCOMPARE(barcode->errorString(), unsupported);
        }
    }
}

void TestBarcode::quietZoneFromTheRow_data()
{
    QTest::addColumn<int>("row");
    for (std::size_t row = 0; row < symbologies().size(); ++row)
        QTest::newRow(symbologies()[row].name) << int(row);
}

// The encoders leave the quiet zone to the row, which gives every symbol its own.
void TestBarcode::quietZoneFromTheRow()
{
    QFETCH(int, row);
    const Symbology &symbology = symbologies()[row];
    std::optional<Barcode> barcode = Barcode::create(symbology.type);
    barcode->setData(Barcode::exampleData(symbology.type));
    const QImage image = barcode->toImage(barcode->minimumSize());
    const QMargins quiet = symbology.quietZone;
    // Shrinks the image by the row's margins. As the image has one pixel per module, margins in
    // modules can be used as pixels.
    const QRect symbol = image.rect().adjusted(quiet.left(), quiet.top(), -quiet.right(), -quiet.bottom());
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!symbol.contains(x, y))
                QCOMPARE(image.pixel(x, y), qRgb(255, 255, 255));
        }
    }
    // The symbol reaches its quiet zone: a dark module in its first and last columns
    // and, for a matrix, rows.
    const auto darkIn = [&image](const QRect &area) {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                if (image.pixel(x, y) == qRgb(0, 0, 0))
                    return true;
            }
        }
        return false;
    };
    // If the margin in the row were larger than the one drawn, the check for white would fail. If
    // it were smaller, this edge column would be light.
    QVERIFY(darkIn(QRect(symbol.left(), symbol.top(), 1, symbol.height())));
    QVERIFY(darkIn(QRect(symbol.right(), symbol.top(), 1, symbol.height())));
    if (symbology.dimensions == Barcode::TwoDimensions) {
        QVERIFY(darkIn(QRect(symbol.left(), symbol.top(), symbol.width(), 1)));
        QVERIFY(darkIn(QRect(symbol.left(), symbol.bottom(), symbol.width(), 1)));
    }
}

void TestBarcode::moduleGridCopiesAndMoves_data()
{
    QTest::addColumn<QSize>("size");
    // One size for each way a grid stores its modules: 225 of them stay inside the object, and 600
    // need memory of their own.
    QTest::newRow("held in the grid") << QSize(15, 15);
    QTest::newRow("allocated") << QSize(300, 2);
}

// Small grids keep their modules inside the object: a copy or a move must take the
// modules with it, not a pointer into the other grid.
void TestBarcode::moduleGridCopiesAndMoves()
{
    QFETCH(QSize, size);
    // The pattern varies along both axes, so modules that were shifted or swapped on the way would
    // not match.
    const auto pattern = [](int x, int y) { return (x * 3 + y) % 7 < 3; };
    // Four different margins show whether each side is carried over to its own place.
    ModuleGrid grid(size.width(), size.height(), QMargins(1, 2, 3, 4));
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            grid.setDark(x, y, pattern(x, y));
    }
    // A failed comparison returns from the lambda alone, so the rest of the test still runs, but
    // the test is marked as failed.
    const auto verify = [&](const ModuleGrid &other) {
        QCOMPARE(other.width(), size.width());
        QCOMPARE(other.quietZone(), QMargins(1, 2, 3, 4));
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x)
                QCOMPARE(other.isDark(x, y), pattern(x, y));
        }
    };
    ModuleGrid copy(grid);
    // Changes one module of the copy. The original must keep its own, which fails if the two share
    // storage.
    copy.setDark(0, 0, !pattern(0, 0));
    QCOMPARE(grid.isDark(0, 0), pattern(0, 0));
    // The assignment also has to undo the module changed above, as verify() compares each one.
    copy = grid;
    verify(copy);
    ModuleGrid moved(std::move(copy));
    verify(moved);
    // A grid that was moved from must be empty, not left with a size and no modules.
    QVERIFY(copy.isEmpty());
    // The target already has modules and a size of its own, and the move has to replace both.
    ModuleGrid assigned(4, 4);
    assigned = std::move(moved);
    // Clears the grid the others were copied from before the last check, so a pointer that still
    // led into it would be noticed.
    grid = ModuleGrid();
    verify(assigned);
    QVERIFY(grid.isEmpty());
    QCOMPARE(grid.outerSize(), QSize(0, 0));
    // A width of 0 makes a grid empty even when it has a height.
    QVERIFY(ModuleGrid(0, 5).isEmpty());
}

// Runs without a GUI application object, which is enough because QImage needs none.
QTEST_GUILESS_MAIN(TestBarcode)
#include "tst_barcode.moc"
