#include "greyconversion_p.h"
#include "greypicture_p.h"
#include "scenepictures.h"
#include "zxingbridge_p.h"

#include <QMetaEnum>
#include <QPainter>
#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <cstring>
#include <vector>

using namespace Tarvik;
using namespace TestSupport;

Q_DECLARE_METATYPE(QImage::Format)

namespace {

QImage greyOf(int width, int height, const QList<int> &values)
{
    QImage image(width, height, QImage::Format_Grayscale8);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.scanLine(y)[x] = uchar(values.at(y * width + x));
    }
    return image;
}

QList<int> valuesOf(const QImage &grey)
{
    QList<int> values;
    for (int y = 0; y < grey.height(); ++y) {
        for (int x = 0; x < grey.width(); ++x)
            values << grey.constScanLine(y)[x];
    }
    return values;
}

// How the reader lays out each format's bytes when it reads them in place.
ZXing::ImageFormat readerFormat(QImage::Format format)
{
    switch (format) {
    case QImage::Format_RGB888:
        return ZXing::ImageFormat::RGB;
    case QImage::Format_BGR888:
        return ZXing::ImageFormat::BGR;
    case QImage::Format_RGBX8888:
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied:
        return ReaderPixelLayout::RGBX;
    default:
        return QSysInfo::ByteOrder == QSysInfo::LittleEndian ? ReaderPixelLayout::BGRX
                                                             : ReaderPixelLayout::XRGB;
    }
}

// The reader's answer with its default options: the content and the corners, which
// move with the slightest change of the grey levels around the finder patterns.
QString readerAnswer(const ZXing::ImageView &view)
{
    const ReaderResult result
        = ZXing::ReadBarcode(view, ReaderOptions().setFormats(ZXing::BarcodeFormat::QRCode));
    if (!result.isValid())
        return QStringLiteral("nothing");
    QString answer = QString::fromStdString(result.text());
    for (const ZXing::PointI &corner : result.position())
        answer += QStringLiteral(" %1,%2").arg(corner.x).arg(corner.y);
    return answer;
}

} // namespace

class TestGreyPicture : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readerGrey_data();
    void readerGrey();
    void readerGreyOfOtherFormats();

    void halvedMeans();
    void doubledInterpolates();
    void invertedSwaps();
    void tooSmall();

    void fillConvexPolygon_data();
    void fillConvexPolygon();

    void linearSymbolArea_data();
    void linearSymbolArea();
};

void TestGreyPicture::readerGrey_data()
{
    QTest::addColumn<QImage::Format>("format");
    for (const QImage::Format format :
         {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied,
          QImage::Format_RGB888, QImage::Format_BGR888, QImage::Format_RGBX8888, QImage::Format_RGBA8888,
          QImage::Format_RGBA8888_Premultiplied}) {
        QTest::newRow(QMetaEnum::fromType<QImage::Format>().valueToKey(format)) << format;
    }
}

// Low-contrast symbols in colour noise, where many pixels lie close to the reader's
// local threshold: the reader must give the same answer, to the corner, from the grey
// picture as from the colour pixels. (Dropping the rounding of the luminance changes
// the answer on about one picture in seven.)
void TestGreyPicture::readerGrey()
{
    QFETCH(QImage::Format, format);
    const QImage symbol
        = withMargin(symbolImage(Tarvik::QRCode, QStringLiteral("luminance probe 2024"), 3), 12)
              .convertToFormat(QImage::Format_Grayscale8);
    QRandomGenerator random(3);
    int read = 0;
    for (int picture = 0; picture < 60; ++picture) {
        const int contrast = 30 + int(random.bounded(60));
        QImage colour(symbol.size(), QImage::Format_RGB32);
        for (int y = 0; y < symbol.height(); ++y) {
            for (int x = 0; x < symbol.width(); ++x) {
                const int base = symbol.constScanLine(y)[x] < 128 ? 128 - contrast / 2 : 128 + contrast / 2;
                auto channel = [&] { return std::clamp(base + int(random.bounded(61)) - 30, 0, 255); };
                const int red = channel();
                const int green = channel();
                colour.setPixel(x, y, qRgb(red, green, channel()));
            }
        }
        const QImage image = colour.convertToFormat(format);
        const ZXing::ImageView view(image.constBits(), image.width(), image.height(), readerFormat(format),
                                    int(image.bytesPerLine()));
        const QImage grey = toReaderGrey(image);
        QCOMPARE(grey.format(), QImage::Format_Grayscale8);
        const ZXing::ImageView greyView(grey.constBits(), grey.width(), grey.height(),
                                        ZXing::ImageFormat::Lum, int(grey.bytesPerLine()));
        const QString answer = readerAnswer(view);
        QCOMPARE(readerAnswer(greyView), answer);
        read += answer != u"nothing";
    }
    // Pictures on both sides of what the reader resolves.
    QVERIFY(read > 10 && read < 50);
}

void TestGreyPicture::readerGreyOfOtherFormats()
{
    const QImage grey = greyOf(3, 1, {0, 128, 255});
    QCOMPARE(valuesOf(toReaderGrey(grey)), valuesOf(grey));
    QCOMPARE(valuesOf(toReaderGrey(grey.convertToFormat(QImage::Format_Grayscale16))), valuesOf(grey));
    QCOMPARE(valuesOf(toReaderGrey(grey.convertToFormat(QImage::Format_RGB16))),
             valuesOf(grey.convertToFormat(QImage::Format_RGB16).convertToFormat(QImage::Format_Grayscale8)));
    // Grayscale16 lines of an odd length in a caller's buffer: samples at odd addresses.
    std::vector<uchar> buffer(3 * 7 + 1);
    const QImage odd(buffer.data() + 1, 3, 3, 7, QImage::Format_Grayscale16);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            const quint16 sample = quint16((30 * (3 * y + x)) << 8 | 0x7f);
            std::memcpy(buffer.data() + 1 + y * 7 + 2 * x, &sample, 2);
        }
    }
    QCOMPARE(valuesOf(toReaderGrey(odd)), QList<int>({0, 30, 60, 90, 120, 150, 180, 210, 240}));
    QVERIFY(toReaderGrey(QImage()).isNull());
    QVERIFY(toReaderGrey(QImage(4, 4, QImage::Format_Alpha8)).isNull());
}

void TestGreyPicture::halvedMeans()
{
    // 5 x 3: the last column and line have no partner and are left out.
    const QImage grey = greyOf(5, 3, {0, 255, 10, 20, 99, 255, 255, 30, 41, 99, 77, 77, 77, 77, 77});
    const QImage half = halved(grey);
    QCOMPARE(half.size(), QSize(2, 1));
    QCOMPARE(valuesOf(half), QList<int>({191, 25})); // (765 + 2) / 4, (101 + 2) / 4
}

void TestGreyPicture::doubledInterpolates()
{
    const QImage grey = greyOf(2, 1, {0, 160});
    const QImage twice = doubled(grey);
    QCOMPARE(twice.size(), QSize(4, 2));
    // Quarter and three-quarter steps between the centres, the edges repeated.
    QCOMPARE(valuesOf(twice), QList<int>({0, 40, 120, 160, 0, 40, 120, 160}));
    QCOMPARE(valuesOf(doubled(greyOf(1, 1, {77}))), QList<int>({77, 77, 77, 77}));
}

void TestGreyPicture::invertedSwaps()
{
    QCOMPARE(valuesOf(inverted(greyOf(3, 1, {0, 100, 255}))), QList<int>({255, 155, 0}));
}

void TestGreyPicture::tooSmall()
{
    QVERIFY(halved(greyOf(1, 5, {1, 2, 3, 4, 5})).isNull());
    QVERIFY(halved(QImage()).isNull());
    QVERIFY(doubled(QImage()).isNull());
}

void TestGreyPicture::fillConvexPolygon_data()
{
    QTest::addColumn<QPolygonF>("polygon");
    QTest::addColumn<QRect>("filled"); // the pixels that change, all of them
    QTest::newRow("rectangle") << QPolygonF(QRectF(2, 3, 4, 2)) << QRect(2, 3, 5, 3);
    QTest::newRow("beyond every edge") << QPolygonF(QRectF(-50, -50, 200, 200)) << QRect(0, 0, 10, 8);
    QTest::newRow("partly outside") << QPolygonF({{7, -3}, {14, -3}, {14, 2}, {7, 2}}) << QRect(7, 0, 3, 3);
    QTest::newRow("outside") << QPolygonF(QRectF(20, 20, 5, 5)) << QRect();
    QTest::newRow("a line") << QPolygonF({{1, 4}, {6, 4}, {6, 4}, {1, 4}}) << QRect(1, 4, 6, 1);
    QTest::newRow("no points") << QPolygonF() << QRect();
}

// Only pixels inside both the polygon and the picture change.
void TestGreyPicture::fillConvexPolygon()
{
    QFETCH(QPolygonF, polygon);
    QFETCH(QRect, filled);
    QImage grey(10, 8, QImage::Format_Grayscale8);
    grey.fill(9);
    Tarvik::fillConvexPolygon(grey, polygon, 200);
    for (int y = 0; y < grey.height(); ++y) {
        for (int x = 0; x < grey.width(); ++x)
            QCOMPARE(int(grey.constScanLine(y)[x]), filled.contains(x, y) ? 200 : 9);
    }
}

void TestGreyPicture::linearSymbolArea_data()
{
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<int>("height");
    QTest::newRow("in the middle") << QPoint(40, 50) << 60;
    QTest::newRow("tall") << QPoint(40, 20) << 140;
    // Bars running off the top of the picture: the area stops at its edge.
    QTest::newRow("cut by the top edge") << QPoint(40, -30) << 80;
}

// From the one line the reader reports, the area reaches over the whole height of the
// bars and no further than their quiet zone.
void TestGreyPicture::linearSymbolArea()
{
    QFETCH(QPoint, position);
    QFETCH(int, height);
    QImage picture(460, 200, QImage::Format_Grayscale8);
    picture.fill(255);
    std::optional<Tarvik::Barcode> barcode = Tarvik::Barcode::create(Tarvik::Code128);
    barcode->setData(QStringLiteral("AREA-1234"));
    const QImage symbol = barcode->toImage(QSizeF(barcode->minimumSize().width() * 2, height));
    QPainter(&picture).drawImage(position, symbol);
    // The bars, without the quiet zone our encoder draws.
    const int quiet = 20;
    const QRect bars
        = QRect(position + QPoint(quiet, 0), symbol.size() - QSize(2 * quiet, 0)).intersected(picture.rect());
    const int line = bars.center().y();
    const QPolygonF corners({QPointF(bars.left(), line), QPointF(bars.right(), line),
                             QPointF(bars.right(), line), QPointF(bars.left(), line)});
    const QRectF area = Tarvik::linearSymbolArea(picture, corners).boundingRect();
    QVERIFY2(area.contains(QRectF(bars).adjusted(1, 1, -1, -1)), qPrintable(QDebug::toString(area)));
    QVERIFY2(area.top() >= bars.top() - 4 && area.bottom() <= bars.bottom() + 4,
             qPrintable(QDebug::toString(area)));
    QVERIFY2(area.left() >= bars.left() - quiet && area.right() <= bars.right() + quiet,
             qPrintable(QDebug::toString(area)));
}

QTEST_MAIN(TestGreyPicture)
#include "tst_greypicture.moc"
