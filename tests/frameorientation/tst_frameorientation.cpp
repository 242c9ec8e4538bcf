#include "frameorientation_p.h"
#include "videoframes.h"

#include <QGuiApplication>
#include <QTest>
#include <QVideoFrame>

#include <cmath>

using namespace Tarvik;

namespace {

// The bounds of the dark pixels.
QRect darkPixels(const QImage &image)
{
    QRect dark;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 64)
                dark |= QRect(x, y, 1, 1);
        }
    }
    return dark;
}

} // namespace

// Qt's conversion of a frame to an image turns and mirrors it as a video output shows
// it, which is the picture the scanner's coordinates are meant for.
class TestFrameOrientation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void agreesWithQt_data();
    void agreesWithQt();
    void pixelRegion_data();
    void pixelRegion();
};

void TestFrameOrientation::agreesWithQt_data()
{
    QTest::addColumn<int>("rotation");
    QTest::addColumn<bool>("mirrored");
    for (const int rotation : {0, 90, 180, 270}) {
        QTest::addRow("%d", rotation) << rotation << false;
        QTest::addRow("%d mirrored", rotation) << rotation << true;
    }
}

void TestFrameOrientation::agreesWithQt()
{
    QFETCH(int, rotation);
    QFETCH(bool, mirrored);

    // A mark near the top-left corner of a wide picture lands in a different place for
    // every turn and mirror.
    QImage stored = TestSupport::blankPicture(QSize(40, 20));
    const QRect mark(2, 3, 6, 4);
    for (int y = mark.top(); y <= mark.bottom(); ++y) {
        for (int x = mark.left(); x <= mark.right(); ++x)
            stored.scanLine(y)[x] = 0;
    }
    QVideoFrame frame = TestSupport::videoFrame(stored, QVideoFrameFormat::Format_BGRX8888);
    frame.setRotationAngle(QVideoFrame::RotationAngle(rotation));
    frame.setMirrored(mirrored);
    const QImage shown = frame.toImage();
    QVERIFY(!shown.isNull());

    const FrameOrientation orientation = FrameOrientation::of(frame);
    QCOMPARE(orientation.displayedSize(stored.size()), shown.size());
    QCOMPARE(orientation.toDisplayed(stored.size()).mapRect(mark), darkPixels(shown));

    // The tests' frames are built the other way round and show what they were given.
    const QImage displayed = shown.convertToFormat(QImage::Format_Grayscale8);
    const QVideoFrame built
        = TestSupport::orientedFrame(displayed, QVideoFrameFormat::Format_BGRX8888, rotation, mirrored);
    QCOMPARE(built.toImage().convertToFormat(QImage::Format_Grayscale8), displayed);
}

void TestFrameOrientation::pixelRegion_data()
{
    QTest::addColumn<QRectF>("region");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("pixels");

    const QSize size(200, 100);
    QTest::newRow("empty: the whole picture") << QRectF() << size << QRect(0, 0, 200, 100);
    QTest::newRow("no height: the whole picture")
        << QRectF(0.2, 0.2, 0.5, 0) << size << QRect(0, 0, 200, 100);
    QTest::newRow("negative width: the whole picture")
        << QRectF(0.8, 0.2, -0.5, 0.5) << size << QRect(0, 0, 200, 100);
    QTest::newRow("whole pixels") << QRectF(0.25, 0.5, 0.5, 0.5) << size << QRect(50, 50, 100, 50);
    QTest::newRow("widened to whole pixels")
        << QRectF(0.1025, 0.101, 0.2, 0.5) << size << QRect(20, 10, 41, 51);
    QTest::newRow("less than a pixel") << QRectF(0.5012, 0.3, 1e-6, 1e-6) << size << QRect(100, 30, 1, 1);
    QTest::newRow("reaching out") << QRectF(-0.5, 0.5, 2, 2) << size << QRect(0, 50, 200, 50);
    QTest::newRow("touching the right edge") << QRectF(1, 0, 0.5, 1) << size << QRect();
    QTest::newRow("outside") << QRectF(-2, -2, 1, 1) << size << QRect();
    QTest::newRow("huge") << QRectF(-1e300, -1e300, 2e300, 2e300) << size << QRect(0, 0, 200, 100);
    QTest::newRow("not a number") << QRectF(0, qQNaN(), 1, 1) << size << QRect();
    QTest::newRow("infinite") << QRectF(0, 0, 1, qInf()) << size << QRect();
    QTest::newRow("empty picture") << QRectF(0, 0, 1, 1) << QSize(0, 10) << QRect();
}

void TestFrameOrientation::pixelRegion()
{
    QFETCH(QRectF, region);
    QFETCH(QSize, size);
    QFETCH(QRect, pixels);
    QCOMPARE(Tarvik::pixelRegion(region, size), pixels);
}

// Qt Multimedia converts frames to images only with a QGuiApplication.
QTEST_MAIN(TestFrameOrientation)
#include "tst_frameorientation.moc"
