#include "scenepictures.h"
#include "symbolreader.h"

#include <Tarvik/Barcode>

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

// Runs the studio with `arguments` under the offscreen platform; the empty string when
// it quit cleanly and said nothing on standard error, else what went wrong.
QString runStudio(const QTemporaryDir &dir, const QStringList &arguments)
{
    QProcess studio;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // A private runtime directory keeps Qt's own notice about a missing one off
    // stderr, so that anything there is the studio's.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
    studio.setProcessEnvironment(environment);
    studio.start(QStringLiteral(BARCODE_STUDIO), arguments);
    if (!studio.waitForFinished(30000))
        return QStringLiteral("the studio did not quit after its screenshot");
    const QByteArray messages = studio.readAllStandardError();
    if (!messages.isEmpty())
        return QString::fromLocal8Bit(messages);
    if (studio.exitStatus() != QProcess::NormalExit || studio.exitCode() != 0)
        return QStringLiteral("the studio exited with %1").arg(studio.exitCode());
    return {};
}

// The bounding boxes of the connected areas of the studio's marking colour.
QList<QRect> markedAreas(const QImage &frame)
{
    const QColor mark(0x3d, 0xdc, 0x84);
    const auto isMark = [&](QPoint point) {
        const QColor colour = frame.pixelColor(point);
        return qAbs(colour.red() - mark.red()) < 40 && qAbs(colour.green() - mark.green()) < 40
            && qAbs(colour.blue() - mark.blue()) < 40;
    };
    QList<QRect> areas;
    QList<bool> seen(qsizetype(frame.width()) * frame.height());
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            if (seen[y * frame.width() + x] || !isMark(QPoint(x, y)))
                continue;
            QRect area;
            QList<QPoint> pending {QPoint(x, y)};
            seen[y * frame.width() + x] = true;
            while (!pending.isEmpty()) {
                const QPoint point = pending.takeLast();
                area |= QRect(point, QSize(1, 1));
                for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                    const QPoint next = point + step;
                    if (frame.rect().contains(next) && !seen[next.y() * frame.width() + next.x()]
                        && isMark(next)) {
                        seen[next.y() * frame.width() + next.x()] = true;
                        pending.append(next);
                    }
                }
            }
            if (area.width() > 20 && area.height() > 20)
                areas.append(area);
        }
    }
    return areas;
}

} // namespace

// Starts the Barcode Studio example as a user would, under the offscreen platform,
// and looks at its first frame.
class TestBarcodeStudio : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstPageRendersCleanly();
    void scanPageMarksEverySymbol();
};

void TestBarcodeStudio::firstPageRendersCleanly()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString screenshot = dir.filePath(QStringLiteral("studio.png"));
    const QString problem = runStudio(dir, {QStringLiteral("--screenshot"), screenshot});
    QVERIFY2(problem.isEmpty(), qPrintable(problem));

    // The first page shows the QR Code of the symbology table's example.
    const QImage frame(screenshot);
    QVERIFY(!frame.isNull());
    const TestSupport::ReaderResult result = TestSupport::readImage(frame, ZXing::BarcodeFormat::QRCode);
    QVERIFY(result.isValid());
    QCOMPARE(TestSupport::resultText(result), Tarvik::Barcode::exampleData(Tarvik::QRCode));
}

// "Scan a picture…" with the picture given on the command line: every symbol on it is
// framed in the marking colour, and what each frame holds reads, with an independent
// reader, as one of the symbols, each once.
void TestBarcodeStudio::scanPageMarksEverySymbol()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const TestSupport::Scene scene
        = TestSupport::sceneOf({{Tarvik::QRCode, QStringLiteral("studio first")},
                                {Tarvik::DataMatrix, QStringLiteral("studio second")},
                                {Tarvik::Aztec, QStringLiteral("studio third")}},
                               2);
    const QString picture = dir.filePath(QStringLiteral("picture.png"));
    QVERIFY(scene.image.save(picture));
    const QString screenshot = dir.filePath(QStringLiteral("scan.png"));
    const QString problem = runStudio(
        dir, {QStringLiteral("--scan-picture"), picture, QStringLiteral("--screenshot"), screenshot});
    QVERIFY2(problem.isEmpty(), qPrintable(problem));

    const QImage frame = QImage(screenshot).convertToFormat(QImage::Format_RGB32);
    QVERIFY(!frame.isNull());
    const QList<QRect> areas = markedAreas(frame);
    QCOMPARE(areas.size(), scene.symbols.size());

    QStringList found;
    for (const QRect &area : areas) {
        // Inside the frame's border, on a light margin of its own.
        const QRect inside = area.adjusted(5, 5, -5, -5);
        QImage canvas(inside.size() + QSize(60, 60), QImage::Format_RGB32);
        canvas.fill(Qt::white);
        QPainter(&canvas).drawImage(QPoint(30, 30), frame.copy(inside));
        const TestSupport::ReaderResult result = TestSupport::readImage(canvas, ZXing::BarcodeFormat::None);
        QVERIFY2(result.isValid(), "a marked area holds no readable symbol");
        found.append(TestSupport::resultText(result));
    }
    QStringList expected;
    for (const TestSupport::PlacedSymbol &symbol : scene.symbols)
        expected.append(symbol.payload);
    std::sort(found.begin(), found.end());
    std::sort(expected.begin(), expected.end());
    QCOMPARE(found, expected);
}

QTEST_GUILESS_MAIN(TestBarcodeStudio)

#include "tst_barcodestudio.moc"
