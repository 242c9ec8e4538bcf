#include "readerexpectations.h"
#include "scenepictures.h"
#include "videoframes.h"

#include <Tarvik/VideoScanner>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QMetaProperty>
#include <QPainter>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QVideoSink>

#include <atomic>
#include <functional>
#include <memory>

using namespace Tarvik;

namespace {

constexpr int timeout = 20000;
const QSize frameSize(320, 240);

// The kernel keeps the first 15 bytes of a thread's name.
const QByteArray workerTaskName = QByteArrayLiteral("Tarvik Barcode Scanner Worker").left(15).trimmed();

QList<int> workerTasks()
{
    QList<int> tasks;
    const QDir taskDir(QStringLiteral("/proc/self/task"));
    for (const QString &task : taskDir.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(taskDir.filePath(task + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == workerTaskName)
            tasks.append(task.toInt());
    }
    return tasks;
}

// The worker task that has appeared since `before`, or 0.
int newWorkerTask(const QList<int> &before)
{
    for (int task : workerTasks()) {
        if (!before.contains(task))
            return task;
    }
    return 0;
}

// User and system time a thread has run, in clock ticks.
qint64 cpuTicks(int task)
{
    QFile stat(QStringLiteral("/proc/self/task/%1/stat").arg(task));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // Fields after the parenthesised name: state is the 3rd field, utime the 14th.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return fields.value(11).toLongLong() + fields.value(12).toLongLong();
}

QImage noisePicture(QSize size)
{
    QImage image(size, QImage::Format_Grayscale8);
    QRandomGenerator noise(7);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.scanLine(y)[x] = uchar(noise.bounded(256));
    }
    return image;
}

QVideoFrame symbolFrame(const QString &text, QPoint position = QPoint(40, 30))
{
    return TestSupport::videoFrame(TestSupport::qrCodePicture(text, frameSize, position).image,
                                   QVideoFrameFormat::Format_NV12);
}

QStringList texts(const QSignalSpy &spy)
{
    QStringList result;
    for (const QList<QVariant> &arguments : spy)
        result.append(arguments.at(0).value<ScanResult>().text());
    return result;
}

// A new frame of the same picture, as a camera delivers: the sink passes on only a
// frame that differs from the one it holds.
void offer(QVideoSink &sink, const QVideoFrame &frame)
{
    sink.setVideoFrame(TestSupport::copyOf(frame));
}

// Offers `frame` again and again until `done`. Frames offered while a scan runs are
// dropped, so this also waits for the scan in flight.
bool offerUntil(QVideoSink &sink, const QVideoFrame &frame, const std::function<bool()> &done)
{
    const QDeadlineTimer deadline(timeout);
    while (!done() && !deadline.hasExpired()) {
        offer(sink, frame);
        QTest::qWait(5);
    }
    return done();
}

// Within the couple of pixels by which the reader places a symbol's corners.
bool near(const QRect &actual, const QRect &expected)
{
    const int tolerance = 2;
    return qAbs(actual.left() - expected.left()) <= tolerance
        && qAbs(actual.top() - expected.top()) <= tolerance
        && qAbs(actual.right() - expected.right()) <= tolerance
        && qAbs(actual.bottom() - expected.bottom()) <= tolerance;
}

// A scanner attached to a sink, with spies on both result signals.
struct Attached
{
    Attached() { scanner.setVideoSink(&sink); }

    QVideoSink sink;
    VideoScanner scanner;
    QSignalSpy changed {&scanner, &VideoScanner::resultChanged};
    QSignalSpy contentChanged {&scanner, &VideoScanner::resultContentChanged};
};

} // namespace

class TestVideoScanner : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void initialState();
    void metaTypes();
    void oneFrameInFlight();
    void invalidFrame();
    void repeatedMovedAndLost();
    void alternatingSymbols();
    void setFormats();
    void setVideoSink();
    void orientedFrames_data();
    void orientedFrames();
    void regionOfInterest();
    void thorough();
    void thoroughInRegion();
    void sinkDestroyedWhileAttached();
    void framesFromAnotherThread();
    void workerThreadName();
    void destructionDuringScan();

private:
    QVideoFrame m_alpha;
    QVideoFrame m_alphaMoved;
    QVideoFrame m_bravo;
    QVideoFrame m_charlie;
    QVideoFrame m_blank;
};

void TestVideoScanner::initTestCase()
{
    m_alpha = symbolFrame(QStringLiteral("alpha"));
    m_alphaMoved = symbolFrame(QStringLiteral("alpha"), QPoint(150, 90));
    m_bravo = symbolFrame(QStringLiteral("bravo"));
    m_charlie = symbolFrame(QStringLiteral("charlie"));
    m_blank = TestSupport::videoFrame(TestSupport::blankPicture(frameSize), QVideoFrameFormat::Format_NV12);
}

void TestVideoScanner::initialState()
{
    const VideoScanner scanner;
    QVERIFY(!scanner.result().hasContent());
    QCOMPARE(scanner.formats(), Format::NoFormat);
    QCOMPARE(scanner.videoSink(), nullptr);
    QCOMPARE(scanner.regionOfInterest(), QRectF());
    QCOMPARE(scanner.thorough(), false);
}

void TestVideoScanner::metaTypes()
{
    const VideoScanner scanner;
    for (const char *name : {"Tarvik::ScanResult", "Tarvik::VideoScannerFrame", "QVideoSink*"})
        QVERIFY2(QMetaType::fromName(name).isValid(), name);

    const QMetaObject *metaObject = scanner.metaObject();
    QCOMPARE(metaObject->className(), "Tarvik::VideoScanner");
    const QMetaProperty result = metaObject->property(metaObject->indexOfProperty("result"));
    QCOMPARE(result.metaType(), QMetaType::fromType<ScanResult>());
    QVERIFY(!result.isWritable());
    const QMetaProperty sink = metaObject->property(metaObject->indexOfProperty("videoSink"));
    QCOMPARE(sink.metaType(), QMetaType::fromName("QVideoSink*"));
}

// The sink emits on the scanner's thread and the result comes back through the event
// loop, so every frame offered before returning to it finds the scanner busy.
void TestVideoScanner::oneFrameInFlight()
{
    Attached attached;
    offer(attached.sink, m_alpha);
    for (int i = 0; i < 20; ++i)
        offer(attached.sink, m_bravo);
    QTRY_COMPARE_WITH_TIMEOUT(attached.contentChanged.count(), 1, timeout);

    // The first frame after the result has been handled is the next one scanned.
    offer(attached.sink, m_charlie);
    QTRY_COMPARE_WITH_TIMEOUT(attached.contentChanged.count(), 2, timeout);
    QCOMPARE(texts(attached.contentChanged), QStringList({"alpha", "charlie"}));
}

void TestVideoScanner::invalidFrame()
{
    Attached attached;
    offer(attached.sink, m_alpha);
    QTRY_COMPARE_WITH_TIMEOUT(attached.contentChanged.count(), 1, timeout);

    // Dropped without making the scanner busy: the next frame is admitted.
    attached.sink.setVideoFrame(QVideoFrame());
    attached.sink.setVideoFrame(QVideoFrame(QVideoFrameFormat(frameSize, QVideoFrameFormat::Format_Invalid)));
    offer(attached.sink, m_bravo);
    QTRY_COMPARE_WITH_TIMEOUT(attached.contentChanged.count(), 2, timeout);
    QCOMPARE(attached.changed.count(), 2);
    QCOMPARE(texts(attached.contentChanged), QStringList({"alpha", "bravo"}));
}

void TestVideoScanner::repeatedMovedAndLost()
{
    Attached attached;
    offer(attached.sink, m_alpha);
    QTRY_COMPARE_WITH_TIMEOUT(attached.changed.count(), 1, timeout);
    QCOMPARE(attached.contentChanged.count(), 1);
    const QRect firstRect = attached.scanner.result().boundingRect();

    // The same symbol in the same place again: nothing to announce.
    offer(attached.sink, m_alpha);
    QVERIFY(offerUntil(attached.sink, m_bravo, [&] { return attached.contentChanged.count() == 2; }));
    QCOMPARE(attached.changed.count(), 2);

    offer(attached.sink, m_alpha);
    QTRY_COMPARE_WITH_TIMEOUT(attached.changed.count(), 3, timeout);
    QCOMPARE(attached.contentChanged.count(), 3);

    // Moved: a new result, but no new content.
    offer(attached.sink, m_alphaMoved);
    QTRY_COMPARE_WITH_TIMEOUT(attached.changed.count(), 4, timeout);
    QCOMPARE(attached.contentChanged.count(), 3);
    QCOMPARE(attached.scanner.result().text(), QStringLiteral("alpha"));
    QVERIFY(attached.scanner.result().boundingRect() != firstRect);

    // Lost: both signals, with an empty result.
    offer(attached.sink, m_blank);
    QTRY_COMPARE_WITH_TIMEOUT(attached.changed.count(), 5, timeout);
    QCOMPARE(attached.contentChanged.count(), 4);
    QVERIFY(!attached.changed.last().at(0).value<ScanResult>().hasContent());
    QVERIFY(!attached.contentChanged.last().at(0).value<ScanResult>().hasContent());

    // Still nothing in view: silence; then the symbol found again is announced again.
    offer(attached.sink, m_blank);
    QVERIFY(offerUntil(attached.sink, m_alpha, [&] { return attached.contentChanged.count() == 5; }));
    QCOMPARE(attached.changed.count(), 6);
    QCOMPARE(texts(attached.contentChanged), QStringList({"alpha", "bravo", "alpha", "", "alpha"}));
}

void TestVideoScanner::alternatingSymbols()
{
    Attached attached;
    for (int i = 1; i <= 6; ++i) {
        offer(attached.sink, i % 2 ? m_alpha : m_bravo);
        QTRY_COMPARE_WITH_TIMEOUT(attached.contentChanged.count(), i, timeout);
        QCOMPARE(attached.changed.count(), i);
    }
    QCOMPARE(texts(attached.contentChanged),
             QStringList({"alpha", "bravo", "alpha", "bravo", "alpha", "bravo"}));
}

void TestVideoScanner::setFormats()
{
    Attached attached;
    QSignalSpy formatsChanged(&attached.scanner, &VideoScanner::formatsChanged);
    attached.scanner.setFormats(Format::NoFormat);
    QCOMPARE(formatsChanged.count(), 0);

    // In flight with the filter it was admitted with.
    offer(attached.sink, m_alpha);
    attached.scanner.setFormats(Format::EAN13);
    QCOMPARE(formatsChanged.count(), 1);
    QCOMPARE(attached.scanner.formats(), Format::EAN13);
    attached.scanner.setFormats(Format::EAN13);
    QCOMPARE(formatsChanged.count(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(attached.contentChanged.count(), 1, timeout);
    QCOMPARE(attached.scanner.result().text(), QStringLiteral("alpha"));

    // Later frames: a QR Code is no longer looked for.
    QVERIFY(offerUntil(attached.sink, m_alpha, [&] { return attached.contentChanged.count() == 2; }));
    QVERIFY(!attached.scanner.result().hasContent());

    attached.scanner.setFormats(Format::QRCode | Format::EAN13);
    QCOMPARE(formatsChanged.count(), 2);
    QVERIFY(offerUntil(attached.sink, m_alpha, [&] { return attached.contentChanged.count() == 3; }));
    QCOMPARE(attached.scanner.result().format(), Format::QRCode);
}

void TestVideoScanner::setVideoSink()
{
    VideoScanner scanner;
    QVideoSink first;
    QVideoSink second;
    QSignalSpy sinkChanged(&scanner, &VideoScanner::videoSinkChanged);
    QSignalSpy contentChanged(&scanner, &VideoScanner::resultContentChanged);

    scanner.setVideoSink(&first);
    QCOMPARE(sinkChanged.count(), 1);
    scanner.setVideoSink(&first);
    QCOMPARE(sinkChanged.count(), 1);

    scanner.setVideoSink(&second);
    QCOMPARE(sinkChanged.count(), 2);
    QCOMPARE(scanner.videoSink(), &second);
    offer(first, m_alpha); // would be admitted at once if it were still watched
    QVERIFY(offerUntil(second, m_bravo, [&] { return contentChanged.count() == 1; }));

    scanner.setVideoSink(nullptr);
    QCOMPARE(sinkChanged.count(), 3);
    QCOMPARE(scanner.videoSink(), nullptr);
    offer(second, m_alpha);

    scanner.setVideoSink(&second);
    QCOMPARE(sinkChanged.count(), 4);
    QVERIFY(offerUntil(second, m_charlie, [&] { return contentChanged.count() == 2; }));
    QCOMPARE(texts(contentChanged), QStringList({"bravo", "charlie"}));
}

void TestVideoScanner::orientedFrames_data()
{
    QTest::addColumn<int>("rotation");
    QTest::addColumn<bool>("mirrored");
    for (const int rotation : {0, 90, 180, 270}) {
        QTest::addRow("%d", rotation) << rotation << false;
        QTest::addRow("%d mirrored", rotation) << rotation << true;
    }
}

// A phone camera's frames come turned, and a front camera's mirrored: the rectangle is
// where a video output shows the symbol, the picture turned and then mirrored.
void TestVideoScanner::orientedFrames()
{
    QFETCH(int, rotation);
    QFETCH(bool, mirrored);

    // The camera sees a readable symbol; a mirrored frame shows it mirrored.
    auto picture = TestSupport::qrCodePicture(QStringLiteral("turned"), frameSize, QPoint(30, 120));
    if (mirrored) {
        picture.image = picture.image.mirrored(true, false);
        picture.symbolRect.moveRight(frameSize.width() - 1 - picture.symbolRect.left());
    }
    Attached attached;
    offer(attached.sink,
          TestSupport::orientedFrame(picture.image, QVideoFrameFormat::Format_NV12, rotation, mirrored));
    QTRY_COMPARE_WITH_TIMEOUT(attached.contentChanged.count(), 1, timeout);
    const ScanResult result = attached.scanner.result();
    QCOMPARE(result.text(), QStringLiteral("turned"));
    QVERIFY2(near(result.boundingRect(), picture.symbolRect),
             qPrintable(QStringLiteral("found at %1,%2, shown at %3,%4")
                            .arg(result.boundingRect().x())
                            .arg(result.boundingRect().y())
                            .arg(picture.symbolRect.x())
                            .arg(picture.symbolRect.y())));
}

// Only the region is read, in the picture as displayed, and results keep the
// coordinates of the whole picture. A change applies to the frames admitted after it.
void TestVideoScanner::regionOfInterest()
{
    Attached attached;
    QSignalSpy regionChanged(&attached.scanner, &VideoScanner::regionOfInterestChanged);
    QCOMPARE(attached.scanner.regionOfInterest(), QRectF());
    attached.scanner.setRegionOfInterest(QRectF());
    QCOMPARE(regionChanged.count(), 0);

    // Turned a quarter: shown 240 wide and 320 high, the symbol in the lower half.
    const auto picture
        = TestSupport::qrCodePicture(QStringLiteral("region"), frameSize.transposed(), QPoint(40, 200));
    const QVideoFrame frame
        = TestSupport::orientedFrame(picture.image, QVideoFrameFormat::Format_NV12, 90, false);
    offer(attached.sink, frame);
    attached.scanner.setRegionOfInterest(QRectF(0, 0, 1, 0.5));
    QCOMPARE(regionChanged.count(), 1);
    QCOMPARE(attached.scanner.regionOfInterest(), QRectF(0, 0, 1, 0.5));
    attached.scanner.setRegionOfInterest(QRectF(0, 0, 1, 0.5));
    QCOMPARE(regionChanged.count(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(attached.contentChanged.count(), 1, timeout);
    const QRect wholePicture = attached.scanner.result().boundingRect();
    QVERIFY(near(wholePicture, picture.symbolRect));

    // The upper half of the displayed picture holds no symbol.
    QVERIFY(offerUntil(attached.sink, frame, [&] { return attached.contentChanged.count() == 2; }));
    QVERIFY(!attached.scanner.result().hasContent());

    attached.scanner.setRegionOfInterest(QRectF(0.05, 0.55, 0.6, 0.4));
    QCOMPARE(regionChanged.count(), 2);
    QVERIFY(offerUntil(attached.sink, frame, [&] { return attached.contentChanged.count() == 3; }));
    QCOMPARE(attached.scanner.result().text(), QStringLiteral("region"));
    QCOMPARE(attached.scanner.result().boundingRect(), wholePicture);
}

// Off by default: a light-on-dark symbol is then not read, where the reader does not
// invert pictures itself. A change applies to the frames admitted after it.
void TestVideoScanner::thorough()
{
    Attached attached;
    QSignalSpy thoroughChanged(&attached.scanner, &VideoScanner::thoroughChanged);
    QCOMPARE(attached.scanner.thorough(), false);
    attached.scanner.setThorough(false);
    QCOMPARE(thoroughChanged.count(), 0);

    auto picture = TestSupport::qrCodePicture(QStringLiteral("light on dark"), frameSize, QPoint(40, 30));
    picture.image.invertPixels();
    const QVideoFrame inverted = TestSupport::videoFrame(picture.image, QVideoFrameFormat::Format_NV12);
    offer(attached.sink, m_alpha);
    QTRY_COMPARE_WITH_TIMEOUT(attached.contentChanged.count(), 1, timeout);
    QVERIFY(offerUntil(attached.sink, inverted, [&] { return attached.contentChanged.count() == 2; }));
    if (TestSupport::expectedOfReader("single read finds a light-on-dark QR Code").toBool()) {
        QCOMPARE(attached.scanner.result().text(), QStringLiteral("light on dark"));
        attached.scanner.setThorough(true);
        QCOMPARE(thoroughChanged.count(), 1);
        QSKIP("this reader finds the symbol without the retries");
    }
    QVERIFY(!attached.scanner.result().hasContent());

    attached.scanner.setThorough(true);
    QCOMPARE(thoroughChanged.count(), 1);
    attached.scanner.setThorough(true);
    QCOMPARE(thoroughChanged.count(), 1);
    QVERIFY(offerUntil(attached.sink, inverted, [&] { return attached.contentChanged.count() == 3; }));
    QCOMPARE(attached.scanner.result().text(), QStringLiteral("light on dark"));
    QVERIFY(near(attached.scanner.result().boundingRect(), picture.symbolRect));
}

// A small Data Matrix near the corner of a region of a large frame, which ZXing-C++ 1.4
// finds only in the thorough mode's tiles: its rectangle is in the whole picture too.
void TestVideoScanner::thoroughInRegion()
{
    QImage picture(800, 900, QImage::Format_RGB32);
    QRandomGenerator grain(5);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const int level = 130 + x * 40 / picture.width() + int(grain.bounded(31)) - 15;
            picture.setPixel(x, y, qRgb(level, level, level));
        }
    }
    const QImage symbol = TestSupport::withMargin(
        TestSupport::symbolImage(DataMatrix, QStringLiteral("corner of a region"), 3), 3);
    const QRect symbolArea(QPoint(800 - 40 - symbol.width(), 900 - 40 - symbol.height()), symbol.size());
    QPainter(&picture).drawImage(symbolArea.topLeft(), symbol);

    Attached attached;
    attached.scanner.setThorough(true);
    attached.scanner.setRegionOfInterest(QRectF(0.5, 0.5, 0.5, 0.5));
    offer(attached.sink, TestSupport::videoFrame(picture, QVideoFrameFormat::Format_BGRA8888));
    QTRY_COMPARE_WITH_TIMEOUT(attached.contentChanged.count(), 1, timeout);
    QCOMPARE(attached.scanner.result().text(), QStringLiteral("corner of a region"));
    const QRect found = attached.scanner.result().boundingRect();
    QVERIFY2(symbolArea.contains(found) && found.width() > symbol.width() / 2,
             qPrintable(QDebug::toString(found)));
}

// The scanner does not own its sink; one destroyed while attached is detached, and a
// frame already handed over is still scanned.
void TestVideoScanner::sinkDestroyedWhileAttached()
{
    VideoScanner scanner;
    QSignalSpy sinkChanged(&scanner, &VideoScanner::videoSinkChanged);
    QSignalSpy contentChanged(&scanner, &VideoScanner::resultContentChanged);
    auto sink = std::make_unique<QVideoSink>();
    scanner.setVideoSink(sink.get());

    offer(*sink, m_alpha);
    sink.reset();
    QCOMPARE(sinkChanged.count(), 2);
    QCOMPARE(scanner.videoSink(), nullptr);
    QTRY_COMPARE_WITH_TIMEOUT(contentChanged.count(), 1, timeout);

    QVideoSink other;
    scanner.setVideoSink(&other);
    QCOMPARE(sinkChanged.count(), 3);
    QVERIFY(offerUntil(other, m_bravo, [&] { return contentChanged.count() == 2; }));
    QCOMPARE(texts(contentChanged), QStringList({"alpha", "bravo"}));
}

// A camera backend emits frames on a thread of its own; admission still runs on the
// scanner's thread.
void TestVideoScanner::framesFromAnotherThread()
{
    Attached attached;
    std::atomic<bool> stop = false;
    std::unique_ptr<QThread> camera(QThread::create([&] {
        while (!stop) {
            offer(attached.sink, m_alpha);
            QThread::msleep(2);
        }
    }));
    camera->start();
    QTRY_COMPARE_WITH_TIMEOUT(attached.contentChanged.count(), 1, timeout);
    stop = true;
    QVERIFY(camera->wait(timeout));
    QCOMPARE(attached.scanner.result().text(), QStringLiteral("alpha"));
}

// The kernel's copy of the name, which debuggers and profilers show, is all that can be
// seen from outside the scanner.
void TestVideoScanner::workerThreadName()
{
    const QList<int> before = workerTasks();
    auto scanner = std::make_unique<VideoScanner>();
    int worker = 0;
    QTRY_VERIFY_WITH_TIMEOUT((worker = newWorkerTask(before)) != 0, timeout);
    scanner.reset();
    QTRY_VERIFY_WITH_TIMEOUT(!workerTasks().contains(worker), timeout);
}

// The destructor waits for the scan in progress, which still holds its own copy of the
// frame while the scanner goes away.
void TestVideoScanner::destructionDuringScan()
{
    const QVideoFrame slowFrame
        = TestSupport::videoFrame(noisePicture(QSize(3840, 2160)), QVideoFrameFormat::Format_NV12);
    const QList<int> before = workerTasks();
    auto scanner = std::make_unique<VideoScanner>();
    QVideoSink sink;
    scanner->setVideoSink(&sink);
    int worker = 0;
    QTRY_VERIFY_WITH_TIMEOUT((worker = newWorkerTask(before)) != 0, timeout);
    const qint64 idle = cpuTicks(worker);

    sink.setVideoFrame(slowFrame);
    // Far more processor time than an idle thread takes: the worker is inside the scan.
    QTRY_VERIFY_WITH_TIMEOUT(cpuTicks(worker) > idle + 5, timeout);
    scanner.reset();
    QTRY_VERIFY_WITH_TIMEOUT(!workerTasks().contains(worker), timeout);
}

QTEST_GUILESS_MAIN(TestVideoScanner)
#include "tst_videoscanner.moc"
