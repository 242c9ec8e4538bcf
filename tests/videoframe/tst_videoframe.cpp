#include "readerexpectations.h"
#include "videoframes.h"
#include "videoplanereader_p.h"
#include "videoscannerframe_p.h"
#include "zxingbridge_p.h"

#include <QBuffer>
#include <QPolygonF>
#include <QTest>
#include <QTransform>

#include <algorithm>

using namespace Tarvik;

Q_DECLARE_METATYPE(QVideoFrameFormat::PixelFormat)

namespace {

const QString symbolText = QStringLiteral("Tarvik video frame");
const QSize frameSize(200, 150);

// The reader finds the corners of the finder patterns to within a pixel.
void verifyNear(const QRect &actual, const QRect &expected)
{
    const int tolerance = 2;
    const bool near = qAbs(actual.left() - expected.left()) <= tolerance
        && qAbs(actual.top() - expected.top()) <= tolerance
        && qAbs(actual.right() - expected.right()) <= tolerance
        && qAbs(actual.bottom() - expected.bottom()) <= tolerance;
    if (!near) {
        QFAIL(qPrintable(QStringLiteral("rectangle %1,%2 %3x%4, expected about %5,%6 %7x%8")
                             .arg(actual.x())
                             .arg(actual.y())
                             .arg(actual.width())
                             .arg(actual.height())
                             .arg(expected.x())
                             .arg(expected.y())
                             .arg(expected.width())
                             .arg(expected.height())));
    }
}

// The picture a frame of the orientation tests is displayed as, with its symbol off
// centre on both axes so that every turn and mirror puts it somewhere else. A camera
// takes a readable symbol, and a mirrored frame is displayed with its mirror image.
TestSupport::SymbolPicture displayedPicture(bool mirrored)
{
    TestSupport::SymbolPicture picture = TestSupport::qrCodePicture(symbolText, frameSize, QPoint(17, 70));
    if (mirrored) {
        picture.image = picture.image.mirrored(true, false);
        const QRect symbol = picture.symbolRect;
        picture.symbolRect.moveLeft(frameSize.width() - symbol.left() - symbol.width());
    }
    return picture;
}

QByteArray orientationName(int rotation, bool mirrored)
{
    return QByteArray::number(rotation) + (mirrored ? " mirrored" : "");
}

QByteArray jpegOf(const QImage &picture)
{
    QByteArray jpeg;
    QBuffer device(&jpeg);
    picture.save(&device, "JPG", 95);
    return jpeg;
}

QVideoFrame jpegFrame(const QByteArray &jpeg, QSize size)
{
    QVideoFrame videoFrame(QVideoFrameFormat(size, QVideoFrameFormat::Format_Jpeg));
    if (!videoFrame.map(QVideoFrame::WriteOnly) || videoFrame.mappedBytes(0) < jpeg.size())
        return {};
    std::copy(jpeg.cbegin(), jpeg.cend(), videoFrame.bits(0));
    videoFrame.unmap();
    return videoFrame;
}

// Four corners, each near a corner of the symbol's rectangle, one for each: mapped
// like the rectangle.
void verifyCorners(const ScanResult &result, const QRect &symbolRect)
{
    const QPolygonF corners = result.corners();
    QCOMPARE(corners.size(), 4);
    const QPoint expected[]
        = {symbolRect.topLeft(), symbolRect.topRight(), symbolRect.bottomRight(), symbolRect.bottomLeft()};
    for (const QPoint &corner : expected) {
        const bool near = std::any_of(corners.cbegin(), corners.cend(), [&corner](const QPointF &found) {
            return qAbs(found.x() - corner.x()) <= 3 && qAbs(found.y() - corner.y()) <= 3;
        });
        QVERIFY2(near, qPrintable(QStringLiteral("no corner near %1,%2").arg(corner.x()).arg(corner.y())));
    }
}

} // namespace

class TestVideoFrame : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pixelFormats_data();
    void pixelFormats();
    void sixteenBitPlanes_data();
    void sixteenBitPlanes();
    void jpegInCpuMemory();
    void orientation_data();
    void orientation();
    void jpegOrientation_data();
    void jpegOrientation();
    void regionOfInterest_data();
    void regionOfInterest();
    void thorough_data();
    void thorough();
    void formatFilter();
    void unreadFormats_data();
    void unreadFormats();
    void failedMapping();
    void copyHoldsTheViewsRows();
};

void TestVideoFrame::pixelFormats_data()
{
    QTest::addColumn<QVideoFrameFormat::PixelFormat>("pixelFormat");
    QTest::addColumn<bool>("bottomToTop");
    QTest::addColumn<bool>("copied"); // through the copy a texture-backed frame gets

    for (const QVideoFrameFormat::PixelFormat format : TestSupport::cpuPixelFormats()) {
        const QByteArray name = QVideoFrameFormat::pixelFormatToString(format).toLatin1();
        QTest::newRow(name) << format << false << false;
        QTest::newRow(name + " bottom-to-top") << format << true << false;
        QTest::newRow(name + " copied") << format << false << true;
        QTest::newRow(name + " copied bottom-to-top") << format << true << true;
    }
}

// Near the bottom of the picture, so that a bottom-to-top frame holds it near the top
// of its memory: the rectangle must still come back in picture coordinates.
void TestVideoFrame::pixelFormats()
{
    QFETCH(QVideoFrameFormat::PixelFormat, pixelFormat);
    QFETCH(bool, bottomToTop);
    QFETCH(bool, copied);

    const auto picture = TestSupport::qrCodePicture(symbolText, frameSize, QPoint(17, 70));
    const QVideoFrame videoFrame = TestSupport::videoFrame(picture.image, pixelFormat, bottomToTop);
    QVERIFY(videoFrame.isValid());
    QVideoFrame probe = videoFrame;
    QVERIFY(probe.map(QVideoFrame::ReadOnly));
    const bool planeHoldsSamples
        = probe.bytesPerLine(0) >= frameSize.width() * TestSupport::bytesPerPixel(pixelFormat);
    probe.unmap();

    VideoScannerFrame frame(videoFrame, bottomToTop, Format::NoFormat);
    QByteArray buffer;
    if (copied) {
        frame.download(buffer);
        QVERIFY(!videoFrame.isMapped());
    }
    const ScanResult result = scanVideoFrame(frame);
    QVERIFY(!videoFrame.isMapped());

    if (!planeHoldsSamples) {
        // This Qt allocates the plane too short for the format's samples: the view
        // would reach past it, so nothing is read (sixteenBitPlanes covers the layout).
        QVERIFY(!result.hasContent());
        return;
    }

    QCOMPARE(result.text(), symbolText);
    QCOMPARE(result.format(), Format::QRCode);
    verifyNear(result.boundingRect(), picture.symbolRect);
}

void TestVideoFrame::sixteenBitPlanes_data()
{
    QTest::addColumn<QVideoFrameFormat::PixelFormat>("pixelFormat");
    QTest::addColumn<int>("padding"); // bytes after each line
    QTest::addColumn<bool>("bottomToTop");

    for (const auto format : {QVideoFrameFormat::Format_Y16, QVideoFrameFormat::Format_P010,
                              QVideoFrameFormat::Format_P016, QVideoFrameFormat::Format_YUV420P10}) {
        const QByteArray name = QVideoFrameFormat::pixelFormatToString(format).toLatin1();
        QTest::newRow(name) << format << 0 << false;
        QTest::newRow(name + " padded") << format << 24 << false;
        QTest::newRow(name + " bottom-to-top") << format << 6 << true;
    }
}

// Planes of 16-bit little-endian words laid out by hand: 10-bit samples in the high
// bits (P010), full 16-bit samples (Y16, P016) and 10-bit samples in the low bits
// (YUV420P10), whose high byte alone would show a picture of four grey levels.
void TestVideoFrame::sixteenBitPlanes()
{
    QFETCH(QVideoFrameFormat::PixelFormat, pixelFormat);
    QFETCH(int, padding);
    QFETCH(bool, bottomToTop);

    const auto picture = TestSupport::qrCodePicture(symbolText, frameSize, QPoint(17, 70));
    const int bytesPerLine = frameSize.width() * 2 + padding;
    QByteArray plane(qsizetype(bytesPerLine) * frameSize.height(), char(0x5A));
    TestSupport::writePicture(reinterpret_cast<uchar *>(plane.data()), bytesPerLine, picture.image,
                              pixelFormat, bottomToTop);

    const auto *data = reinterpret_cast<const uchar *>(plane.constData());
    const ReaderResult read
        = readPlane(data, plane.size(), frameSize, bytesPerLine, pixelFormat, bottomToTop, ReadRequest());
    const ScanResult result = scanResultFromReader(read, QTransform());
    QCOMPARE(result.text(), symbolText);
    verifyNear(result.boundingRect(), picture.symbolRect);

    // One byte short of the last sample the reader would take: nothing is read.
    const qsizetype lastSample = plane.size() - padding;
    QVERIFY(!readPlane(data, lastSample - 1, frameSize, bytesPerLine, pixelFormat, bottomToTop, ReadRequest())
                 .isValid());
}

// Compressed frames are read through an image, made on the worker's thread for a frame
// in CPU memory.
void TestVideoFrame::jpegInCpuMemory()
{
    const auto picture = TestSupport::qrCodePicture(symbolText, frameSize, QPoint(40, 30), 4);
    QByteArray jpeg;
    QBuffer device(&jpeg);
    QVERIFY(picture.image.save(&device, "JPG", 95));

    QVideoFrame videoFrame(QVideoFrameFormat(frameSize, QVideoFrameFormat::Format_Jpeg));
    QVERIFY(videoFrame.map(QVideoFrame::WriteOnly));
    QVERIFY(videoFrame.mappedBytes(0) >= jpeg.size());
    std::copy(jpeg.cbegin(), jpeg.cend(), videoFrame.bits(0));
    videoFrame.unmap();

    VideoScannerFrame frame(videoFrame, false, Format::NoFormat);
    const ScanResult result = scanVideoFrame(frame);
    QVERIFY(!frame.image().isNull());
    QCOMPARE(result.text(), symbolText);
    verifyNear(result.boundingRect(), picture.symbolRect);
}

void TestVideoFrame::orientation_data()
{
    QTest::addColumn<QVideoFrameFormat::PixelFormat>("pixelFormat");
    QTest::addColumn<int>("rotation");
    QTest::addColumn<bool>("mirrored");
    QTest::addColumn<bool>("bottomToTop");
    QTest::addColumn<bool>("copied");

    for (const int rotation : {0, 90, 180, 270}) {
        for (const bool mirrored : {false, true}) {
            const QByteArray name = orientationName(rotation, mirrored);
            // Luma planes at pixel strides 1 and 2, and 32-bit colour.
            QTest::newRow("NV12 " + name)
                << QVideoFrameFormat::Format_NV12 << rotation << mirrored << false << false;
            QTest::newRow("UYVY " + name)
                << QVideoFrameFormat::Format_UYVY << rotation << mirrored << false << false;
            QTest::newRow("BGRX8888 " + name)
                << QVideoFrameFormat::Format_BGRX8888 << rotation << mirrored << false << false;
            QTest::newRow("NV12 bottom-to-top " + name)
                << QVideoFrameFormat::Format_NV12 << rotation << mirrored << true << false;
            QTest::newRow("BGRX8888 copied " + name)
                << QVideoFrameFormat::Format_BGRX8888 << rotation << mirrored << false << true;
        }
    }
}

// The rectangle is where the symbol is shown: in the picture turned, then mirrored.
void TestVideoFrame::orientation()
{
    QFETCH(QVideoFrameFormat::PixelFormat, pixelFormat);
    QFETCH(int, rotation);
    QFETCH(bool, mirrored);
    QFETCH(bool, bottomToTop);
    QFETCH(bool, copied);

    const auto picture = displayedPicture(mirrored);
    const QVideoFrame videoFrame
        = TestSupport::orientedFrame(picture.image, pixelFormat, rotation, mirrored, bottomToTop);
    QVERIFY(videoFrame.isValid());
    if (rotation % 180)
        QCOMPARE(videoFrame.size(), frameSize.transposed());

    VideoScannerFrame frame(videoFrame, bottomToTop, Format::NoFormat);
    QByteArray buffer;
    if (copied)
        frame.download(buffer);
    const ScanResult result = scanVideoFrame(frame);
    QCOMPARE(result.text(), symbolText);
    verifyNear(result.boundingRect(), picture.symbolRect);
    verifyCorners(result, picture.symbolRect);
}

void TestVideoFrame::jpegOrientation_data()
{
    QTest::addColumn<int>("rotation");
    QTest::addColumn<bool>("mirrored");
    QTest::addColumn<QRectF>("region");

    for (const int rotation : {0, 90, 180, 270}) {
        for (const bool mirrored : {false, true})
            QTest::newRow(orientationName(rotation, mirrored)) << rotation << mirrored << QRectF();
    }
    QTest::newRow("90, part with the symbol") << 90 << false << QRectF(0, 0.2, 0.6, 0.8);
    QTest::newRow("270 mirrored, part with the symbol") << 270 << true << QRectF(0.4, 0.2, 0.6, 0.8);
}

// Compressed frames go through Qt's conversion to an image, which already turns and
// mirrors the picture: the scanner must not turn it a second time, and must read a
// mirrored picture the way round the camera took it.
void TestVideoFrame::jpegOrientation()
{
    QFETCH(int, rotation);
    QFETCH(bool, mirrored);
    QFETCH(QRectF, region);

#ifdef __SANITIZE_THREAD__
    // Qt turns and mirrors the converted image on its thread pool, whose synchronisation
    // the sanitizer cannot see in Qt's uninstrumented libraries.
    if (rotation || mirrored)
        QSKIP("Qt turns and mirrors this frame's image on its thread pool");
#endif
    const auto picture = displayedPicture(mirrored);
    const QImage stored = picture.image.mirrored(mirrored, false).transformed(QTransform().rotate(-rotation));
    QVideoFrame videoFrame = jpegFrame(jpegOf(stored), stored.size());
    QVERIFY(videoFrame.isValid());
    videoFrame.setRotationAngle(QVideoFrame::RotationAngle(rotation));
    videoFrame.setMirrored(mirrored);

    VideoScannerFrame frame(videoFrame, false, Format::NoFormat);
    frame.setRegionOfInterest(region);
    const ScanResult result = scanVideoFrame(frame);
    QCOMPARE(result.text(), symbolText);
    verifyNear(result.boundingRect(), picture.symbolRect);
    verifyCorners(result, picture.symbolRect);
}

void TestVideoFrame::regionOfInterest_data()
{
    QTest::addColumn<int>("rotation");
    QTest::addColumn<bool>("mirrored");
    QTest::addColumn<QRectF>("region"); // of the displayed picture
    QTest::addColumn<bool>("found");

    // The symbol and its quiet zone lie in the left 60 % of the displayed picture (the
    // right 60 % when it is mirrored) and in its lower 70 %.
    const std::pair<int, bool> orientations[] = {{0, false}, {90, false}, {180, true}, {270, true}};
    for (const auto &[rotation, mirrored] : orientations) {
        const QByteArray name = orientationName(rotation, mirrored) + ", ";
        const qreal near = mirrored ? 0.4 : 0;
        const qreal far = mirrored ? 0 : 0.5;
        QTest::newRow(name + "part with the symbol")
            << rotation << mirrored << QRectF(near, 0, 0.6, 1) << true;
        QTest::newRow(name + "lower part") << rotation << mirrored << QRectF(0, 0.3, 1, 0.7) << true;
        QTest::newRow(name + "other half") << rotation << mirrored << QRectF(far, 0, 0.5, 1) << false;
        QTest::newRow(name + "upper half") << rotation << mirrored << QRectF(0, 0, 1, 0.5) << false;
        QTest::newRow(name + "reaching out of the picture")
            << rotation << mirrored << QRectF(near - 0.5, 0.2, 1.1, 2) << true;
    }
    QTest::newRow("empty: the whole picture") << 90 << false << QRectF() << true;
    QTest::newRow("no width: the whole picture") << 90 << false << QRectF(0.7, 0.1, 0, 0.5) << true;
    QTest::newRow("outside the picture") << 90 << false << QRectF(1.5, 0, 0.5, 1) << false;
    QTest::newRow("above the picture") << 0 << false << QRectF(0, -2, 1, 1) << false;
    QTest::newRow("one pixel") << 90 << false << QRectF(0.3, 0.6, 0.001, 0.001) << false;
    QTest::newRow("not a number") << 90 << false << QRectF(qQNaN(), 0, 1, 1) << false;
    QTest::newRow("infinite") << 0 << false << QRectF(0, 0, qInf(), 1) << false;
}

// Only the region is read; a symbol found in it has the whole picture's coordinates.
void TestVideoFrame::regionOfInterest()
{
    QFETCH(int, rotation);
    QFETCH(bool, mirrored);
    QFETCH(QRectF, region);
    QFETCH(bool, found);

    const auto picture = displayedPicture(mirrored);
    const QVideoFrame videoFrame
        = TestSupport::orientedFrame(picture.image, QVideoFrameFormat::Format_NV12, rotation, mirrored);
    VideoScannerFrame frame(videoFrame, false, Format::NoFormat);
    frame.setRegionOfInterest(region);
    const ScanResult result = scanVideoFrame(frame);
    QVERIFY(!videoFrame.isMapped());
    if (!found) {
        QVERIFY(!result.hasContent());
        return;
    }
    QCOMPARE(result.text(), symbolText);
    verifyNear(result.boundingRect(), picture.symbolRect);
}

void TestVideoFrame::thorough_data()
{
    QTest::addColumn<QVideoFrameFormat::PixelFormat>("pixelFormat");
    QTest::addColumn<int>("rotation");
    QTest::addColumn<bool>("mirrored");
    QTest::addColumn<QRectF>("region");
    QTest::addColumn<bool>("thorough");
    QTest::addColumn<bool>("found");

    const bool singleReadFinds
        = TestSupport::expectedOfReader("single read finds a light-on-dark QR Code").toBool();
    QTest::newRow("single read") << QVideoFrameFormat::Format_NV12 << 0 << false << QRectF() << false
                                 << singleReadFinds;
    QTest::newRow("NV12") << QVideoFrameFormat::Format_NV12 << 0 << false << QRectF() << true << true;
    QTest::newRow("NV12 90 mirrored")
        << QVideoFrameFormat::Format_NV12 << 90 << true << QRectF() << true << true;
    QTest::newRow("BGRX8888 270") << QVideoFrameFormat::Format_BGRX8888 << 270 << false << QRectF() << true
                                  << true;
    QTest::newRow("P010 180") << QVideoFrameFormat::Format_P010 << 180 << false << QRectF() << true << true;
    QTest::newRow("NV12 90, part with the symbol")
        << QVideoFrameFormat::Format_NV12 << 90 << false << QRectF(0, 0.2, 0.6, 0.8) << true << true;
    // The retries read the region only, as the first read does.
    QTest::newRow("NV12 90, other half")
        << QVideoFrameFormat::Format_NV12 << 90 << false << QRectF(0.5, 0, 0.5, 1) << true << false;
    QTest::newRow("JPEG") << QVideoFrameFormat::Format_Jpeg << 0 << false << QRectF() << true << true;
    QTest::newRow("JPEG single read")
        << QVideoFrameFormat::Format_Jpeg << 0 << false << QRectF() << false << singleReadFinds;
}

// A symbol printed light on dark is read by the retries (by the first read too with
// readers that invert themselves), which report it where it is displayed, as the first
// read would.
void TestVideoFrame::thorough()
{
    QFETCH(QVideoFrameFormat::PixelFormat, pixelFormat);
    QFETCH(int, rotation);
    QFETCH(bool, mirrored);
    QFETCH(QRectF, region);
    QFETCH(bool, thorough);
    QFETCH(bool, found);

    TestSupport::SymbolPicture picture = displayedPicture(mirrored);
    picture.image.invertPixels();
    QVideoFrame videoFrame;
    if (pixelFormat == QVideoFrameFormat::Format_Jpeg)
        videoFrame = jpegFrame(jpegOf(picture.image), frameSize);
    else
        videoFrame = TestSupport::orientedFrame(picture.image, pixelFormat, rotation, mirrored);
    QVERIFY(videoFrame.isValid());

    VideoScannerFrame frame(videoFrame, false, Format::NoFormat);
    frame.setRegionOfInterest(region);
    frame.setThorough(thorough);
    const ScanResult result = scanVideoFrame(frame);
    QVERIFY(!videoFrame.isMapped());
    if (!found) {
        QVERIFY(!result.hasContent());
        return;
    }
    QCOMPARE(result.text(), symbolText);
    verifyNear(result.boundingRect(), picture.symbolRect);
    QCOMPARE(result.corners().boundingRect().toAlignedRect().intersected(
                 picture.symbolRect.adjusted(-3, -3, 3, 3)),
             result.corners().boundingRect().toAlignedRect());
}

void TestVideoFrame::formatFilter()
{
    const auto picture = TestSupport::qrCodePicture(symbolText, frameSize, QPoint(17, 20));
    const QVideoFrame videoFrame = TestSupport::videoFrame(picture.image, QVideoFrameFormat::Format_NV12);

    VideoScannerFrame otherSymbology(videoFrame, false, Format::EAN13 | Format::Code128);
    QVERIFY(!scanVideoFrame(otherSymbology).hasContent());
    VideoScannerFrame qrCode(videoFrame, false, Format::QRCode | Format::Code128);
    QCOMPARE(scanVideoFrame(qrCode).text(), symbolText);
}

void TestVideoFrame::unreadFormats_data()
{
    QTest::addColumn<QVideoFrame>("videoFrame");
    QTest::newRow("empty frame") << QVideoFrame();
    QTest::newRow("Format_Invalid") << QVideoFrame(
        QVideoFrameFormat(frameSize, QVideoFrameFormat::Format_Invalid));
    // Mapping these one line high makes Qt Multimedia 6.4 divide by zero.
    for (const auto format : {QVideoFrameFormat::Format_YUV420P, QVideoFrameFormat::Format_YV12,
                              QVideoFrameFormat::Format_YUV420P10}) {
        QTest::addRow("one line of %s", qPrintable(QVideoFrameFormat::pixelFormatToString(format)))
            << QVideoFrame(QVideoFrameFormat(QSize(100, 1), format));
    }
}

void TestVideoFrame::unreadFormats()
{
    QFETCH(QVideoFrame, videoFrame);
    VideoScannerFrame frame(videoFrame, false, Format::NoFormat);
    QVERIFY(!scanVideoFrame(frame).hasContent());
    QByteArray buffer;
    frame.download(buffer);
    QVERIFY(!scanVideoFrame(frame).hasContent());
}

// A frame the application holds mapped for writing cannot be mapped for reading: it
// is never read, neither in place nor through a copy, and its mapping is left alone.
void TestVideoFrame::failedMapping()
{
    const auto picture = TestSupport::qrCodePicture(symbolText, frameSize, QPoint(17, 20));
    QVideoFrame videoFrame = TestSupport::videoFrame(picture.image, QVideoFrameFormat::Format_NV12);
    QVERIFY(videoFrame.map(QVideoFrame::WriteOnly));

    VideoScannerFrame inPlace(videoFrame, false, Format::NoFormat);
    QVERIFY(!scanVideoFrame(inPlace).hasContent());
    QVERIFY(videoFrame.isMapped());

    QByteArray buffer;
    VideoScannerFrame copied(videoFrame, false, Format::NoFormat);
    copied.download(buffer);
    QVERIFY(buffer.isEmpty());
    QCOMPARE(copied.pixelDataSize(), 0);
    QVERIFY(!scanVideoFrame(copied).hasContent());
    QCOMPARE(videoFrame.mapMode(), QVideoFrame::WriteOnly);

    videoFrame.unmap();
    VideoScannerFrame afterwards(videoFrame, false, Format::NoFormat);
    QCOMPARE(scanVideoFrame(afterwards).text(), symbolText);
}

// The copy holds width × height luma bytes for a planar frame (not half the mapped
// plane), laid out at the stride the reader is given, and two frames of one size share
// one allocation.
void TestVideoFrame::copyHoldsTheViewsRows()
{
    const auto picture = TestSupport::qrCodePicture(symbolText, frameSize, QPoint(17, 20));
    const QVideoFrame first = TestSupport::videoFrame(picture.image, QVideoFrameFormat::Format_NV12);
    const QVideoFrame second = TestSupport::videoFrame(picture.image, QVideoFrameFormat::Format_NV12);

    QByteArray buffer;
    VideoScannerFrame frame(first, false, Format::NoFormat);
    frame.download(buffer);
    QCOMPARE(buffer.size(), qsizetype(frameSize.width()) * frameSize.height());
    QCOMPARE(frame.bytesPerLine(), frameSize.width());
    const char *allocation = buffer.constData();

    VideoScannerFrame next(second, false, Format::NoFormat);
    next.download(buffer);
    QCOMPARE(buffer.constData(), allocation);
    QCOMPARE(scanVideoFrame(next).text(), symbolText);
}

QTEST_GUILESS_MAIN(TestVideoFrame)
#include "tst_videoframe.moc"
