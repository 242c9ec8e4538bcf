#include "symbolreader.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Starts the Barcode Studio example as a user would, under the offscreen platform,
// and looks at its first frame.
class TestBarcodeStudio : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstPageRendersCleanly();
};

void TestBarcodeStudio::firstPageRendersCleanly()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString screenshot = dir.filePath(QStringLiteral("studio.png"));

    QProcess studio;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // A private runtime directory keeps Qt's own notice about a missing one off
    // stderr, so that anything there is the studio's.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
    studio.setProcessEnvironment(environment);
    studio.start(QStringLiteral(BARCODE_STUDIO), {QStringLiteral("--screenshot"), screenshot});
    QVERIFY2(studio.waitForFinished(30000), "the studio did not quit after its first frame");

    const QByteArray messages = studio.readAllStandardError();
    QVERIFY2(messages.isEmpty(), messages.constData());
    QCOMPARE(studio.exitStatus(), QProcess::NormalExit);
    QCOMPARE(studio.exitCode(), 0);

    // The first page shows its sample QR Code.
    const QImage frame(screenshot);
    QVERIFY(!frame.isNull());
    const TestSupport::ReaderResult result = TestSupport::readImage(frame, ZXing::BarcodeFormat::QRCode);
    QVERIFY(result.isValid());
    QCOMPARE(TestSupport::resultText(result), QStringLiteral("https://velora.org/tarvik"));
}

QTEST_GUILESS_MAIN(TestBarcodeStudio)

#include "tst_barcodestudio.moc"
