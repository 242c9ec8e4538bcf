#include "abstractbarcode_p.h"
#include "barcode.h"

#include <QTest>

using namespace Tarvik;

namespace {

// An encoder whose symbol is a fixed image: a checkerboard of translucent colours, so
// that any blending or smoothing in the enlargement shows.
class FakeEncoder : public AbstractBarcodePrivate
{
public:
    FakeEncoder(Barcode::Dimensions dimension, QSize symbolSize, int *paintCount = nullptr)
        : AbstractBarcodePrivate(dimension)
        , m_symbolSize(symbolSize)
        , m_paintCount(paintCount)
    {
    }

    QImage paintImage() override
    {
        if (m_paintCount)
            ++*m_paintCount;
        if (m_symbolSize.isEmpty())
            return {};
        QImage image(m_symbolSize, QImage::Format_ARGB32);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, (x + y) % 2 ? m_foreground.rgba() : m_background.rgba());
        }
        return image;
    }

private:
    QSize m_symbolSize;
    int *m_paintCount;
};

Barcode fakeBarcode(Barcode::Dimensions dimension, QSize symbolSize, int *paintCount = nullptr)
{
    Barcode barcode(std::make_unique<FakeEncoder>(dimension, symbolSize, paintCount));
    barcode.setData(QStringLiteral("payload"));
    return barcode;
}

} // namespace

class TestBarcode : public QObject
{
    Q_OBJECT

private slots:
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
};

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
    QVERIFY(!Barcode::create(BarcodeType(8)));
}

void TestBarcode::newBarcode()
{
    std::optional<Barcode> barcode = Barcode::create(QRCode);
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
    int paints = 0;
    Barcode barcode(std::make_unique<FakeEncoder>(Barcode::TwoDimensions, QSize(5, 5), &paints));
    if (payload.typeId() == QMetaType::QString)
        barcode.setData(payload.toString());
    else
        barcode.setData(payload.toByteArray());
    QCOMPARE(barcode.minimumSize(), QSizeF(0, 0));
    QVERIFY(barcode.toImage(QSizeF(100, 100)).isNull());
    QCOMPARE(paints, 0);
}

void TestBarcode::cacheFillsOnceAndInvalidates()
{
    int paints = 0;
    Barcode barcode = fakeBarcode(Barcode::TwoDimensions, QSize(5, 5), &paints);
    QCOMPARE(paints, 0); // setting data alone encodes nothing
    barcode.toImage(QSizeF(10, 10));
    barcode.toImage(QSizeF(50, 50));
    barcode.minimumSize();
    barcode.preferredSize(1.0);
    QCOMPARE(paints, 1);

    barcode.setForegroundColor(Qt::black);
    barcode.setBackgroundColor(Qt::white);
    barcode.toImage(QSizeF(10, 10));
    QCOMPARE(paints, 1); // equal colours keep the cache

    barcode.setForegroundColor(Qt::red);
    QCOMPARE(paints, 1);
    QCOMPARE(barcode.toImage(QSizeF(5, 5)).pixel(1, 0), QColor(Qt::red).rgba());
    QCOMPARE(paints, 2);

    barcode.setBackgroundColor(Qt::blue);
    barcode.minimumSize();
    QCOMPARE(paints, 3);

    barcode.setData(QStringLiteral("payload")); // the same data still drops the cache
    barcode.minimumSize();
    QCOMPARE(paints, 4);
    barcode.setData(QByteArray("payload"));
    barcode.preferredSize(1.0);
    QCOMPARE(paints, 5);
}

void TestBarcode::rejectedPayloadIsRetried()
{
    int paints = 0;
    Barcode barcode = fakeBarcode(Barcode::TwoDimensions, QSize(), &paints);
    QVERIFY(barcode.toImage(QSizeF(100, 100)).isNull());
    QCOMPARE(barcode.minimumSize(), QSizeF(0, 0));
    QCOMPARE(barcode.preferredSize(1.0), QSizeF(0, 0));
    QCOMPARE(paints, 3);
}

void TestBarcode::preferredSize_data()
{
    QTest::addColumn<int>("dimensions");
    QTest::addColumn<QSize>("symbol");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QSizeF>("expected");
    QTest::newRow("2-D at 1.0") << int(Barcode::TwoDimensions) << QSize(25, 25) << 1.0 << QSizeF(100, 100);
    QTest::newRow("2-D at 1.99") << int(Barcode::TwoDimensions) << QSize(25, 25) << 1.99 << QSizeF(100, 100);
    QTest::newRow("2-D at 2.0") << int(Barcode::TwoDimensions) << QSize(25, 25) << 2.0 << QSizeF(50, 50);
    QTest::newRow("2-D at 3.0") << int(Barcode::TwoDimensions) << QSize(25, 25) << 3.0 << QSizeF(50, 50);
    QTest::newRow("2-D at NaN") << int(Barcode::TwoDimensions) << QSize(25, 25) << qQNaN() << QSizeF(50, 50);
    QTest::newRow("2-D rejected") << int(Barcode::TwoDimensions) << QSize() << 1.0 << QSizeF(0, 0);
    QTest::newRow("1-D at 1.0") << int(Barcode::OneDimension) << QSize(95, 1) << 1.0 << QSizeF(190, 50);
    QTest::newRow("1-D at 2.0") << int(Barcode::OneDimension) << QSize(95, 1) << 2.0 << QSizeF(95, 50);
    QTest::newRow("1-D taller than 50") << int(Barcode::OneDimension) << QSize(95, 60) << 1.0 << QSizeF(190, 60);
    QTest::newRow("1-D rejected") << int(Barcode::OneDimension) << QSize() << 1.0 << QSizeF(0, 50);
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
    QTest::newRow("2-D uses the smaller factor") << int(Barcode::TwoDimensions) << QSize(21, 21)
                                                 << QSizeF(100, 50) << QSize(42, 42);
    QTest::newRow("2-D too narrow") << int(Barcode::TwoDimensions) << QSize(21, 21) << QSizeF(20, 100) << QSize();
    QTest::newRow("2-D too low") << int(Barcode::TwoDimensions) << QSize(21, 21) << QSizeF(100, 20.5) << QSize();
    QTest::newRow("2-D exact size") << int(Barcode::TwoDimensions) << QSize(21, 21) << QSizeF(21, 21)
                                    << QSize(21, 21);
    QTest::newRow("1-D independent factors") << int(Barcode::OneDimension) << QSize(120, 1) << QSizeF(250, 40.5)
                                             << QSize(240, 40);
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
    QTest::newRow("2-D by 7") << int(Barcode::TwoDimensions) << QSize(29, 29) << QSizeF(210, 210);
    QTest::newRow("1-D by 2 x 100") << int(Barcode::OneDimension) << QSize(300, 1) << QSizeF(600, 100);
    QTest::newRow("1-D by 3 x 1") << int(Barcode::OneDimension) << QSize(45, 1) << QSizeF(140, 1);
}

void TestBarcode::enlargementCopiesPixelsExactly()
{
    QFETCH(int, dimensions);
    QFETCH(QSize, symbol);
    QFETCH(QSizeF, requested);
    Barcode barcode = fakeBarcode(Barcode::Dimensions(dimensions), symbol);
    barcode.setForegroundColor(QColor(200, 10, 10, 128));
    barcode.setBackgroundColor(QColor(10, 10, 200, 40));
    const QImage source = barcode.toImage(QSizeF(symbol));
    const QImage enlarged = barcode.toImage(requested);
    const int sx = enlarged.width() / source.width();
    const int sy = enlarged.height() / source.height();
    QCOMPARE(enlarged.size(), QSize(source.width() * sx, source.height() * sy));
    for (int y = 0; y < enlarged.height(); ++y) {
        for (int x = 0; x < enlarged.width(); ++x) {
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
    QTest::newRow("2-D short of factor 2")
        << int(Barcode::TwoDimensions) << QSize(21, 21) << QSizeF(41.9, 100);
    QTest::newRow("1-D exact size") << int(Barcode::OneDimension) << QSize(113, 1) << QSizeF(113, 1);
    QTest::newRow("1-D short of factor 2") << int(Barcode::OneDimension) << QSize(113, 1) << QSizeF(225, 1.5);
}

// At one pixel per module toImage hands out the cache itself; the caller's image
// must still not be able to change what the next caller receives.
void TestBarcode::factorOneSharesTheCache()
{
    QFETCH(int, dimensions);
    QFETCH(QSize, symbol);
    QFETCH(QSizeF, requested);
    int paints = 0;
    Barcode barcode = fakeBarcode(Barcode::Dimensions(dimensions), symbol, &paints);
    QImage first = barcode.toImage(requested);
    const QImage second = barcode.toImage(requested);
    QCOMPARE(first.size(), symbol);
    QCOMPARE(first.cacheKey(), second.cacheKey());
    QCOMPARE(first.constBits(), second.constBits());

    const QImage untouched = second.copy();
    first.fill(Qt::green);
    QCOMPARE(barcode.toImage(requested), untouched);
    QCOMPARE(second, untouched);
    QCOMPARE(paints, 1);
}

void TestBarcode::moves()
{
    Barcode source = fakeBarcode(Barcode::TwoDimensions, QSize(9, 9));
    const QImage drawn = source.toImage(QSizeF(18, 18));

    Barcode target(std::move(source));
    QCOMPARE(target.toImage(QSizeF(18, 18)), drawn);
    source.setData(QStringLiteral("ignored"));
    source.setData(QByteArray("ignored"));

    source = fakeBarcode(Barcode::OneDimension, QSize(30, 1));
    QCOMPARE(source.dimensions(), Barcode::OneDimension);

    target = std::move(source);
    QCOMPARE(target.dimensions(), Barcode::OneDimension);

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
    QTest::newRow("Latin-1 text") << QVariant(QStringLiteral("\u00e9\u00ff")) << true << QByteArray("\xe9\xff");
    QTest::newRow("bytes unchanged") << QVariant(QByteArray("\x00\xff", 2)) << true << QByteArray("\x00\xff", 2);
    QTest::newRow("euro sign") << QVariant(QStringLiteral("\u20ac5")) << false << QByteArray();
    QTest::newRow("outside the BMP") << QVariant(QString::fromUcs4(U"a\U0001F600")) << false << QByteArray();
}

void TestBarcode::latin1Payload()
{
    QFETCH(QVariant, payload);
    QFETCH(bool, encodable);
    QFETCH(QByteArray, bytes);
    const std::optional<QByteArray> result = Tarvik::latin1Payload(payload);
    QCOMPARE(result.has_value(), encodable);
    if (encodable)
        QCOMPARE(*result, bytes);
}

QTEST_GUILESS_MAIN(TestBarcode)
#include "tst_barcode.moc"
