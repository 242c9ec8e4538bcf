#include "symbolreader.h"
#include "symbolsaver.h"
#include "vectorrenderer.h"

#include <Tarvik/Barcode>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The studio's save buttons: each format written and read back, and a content
// that gives no symbol reported instead of written.
class TestSymbolSaver : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void savesReadableFiles_data();
    void savesReadableFiles();
    void reportsWhyNothingWasSaved();
    void namesTheFileAndTheReason_data();
    void namesTheFileAndTheReason();
    void keepsTheOldFileWhenRefused();

private:
    QTemporaryDir m_dir;
};

void TestSymbolSaver::savesReadableFiles_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<bool>("text");
    QTest::addColumn<int>("format");
    for (const char *suffix : {"png", "svg", "pdf"}) {
        QTest::addRow("qrcode %s", suffix) << int(Tarvik::QRCode) << QString::fromLatin1(suffix) << false
                                           << int(ZXing::BarcodeFormat::QRCode);
        QTest::addRow("code128 with text %s", suffix) << int(Tarvik::Code128) << QString::fromLatin1(suffix)
                                                      << true << int(ZXing::BarcodeFormat::Code128);
    }
}

void TestSymbolSaver::savesReadableFiles()
{
    QFETCH(int, type);
    QFETCH(QString, suffix);
    QFETCH(bool, text);
    QFETCH(int, format);
    SymbolSaver saver;
    saver.setProperty("barcodeType", type);
    saver.setProperty("content", QStringLiteral("Studio 42"));
    saver.setProperty("textVisible", text);
    saver.setProperty("quietZone", 12);
    const QString path = m_dir.filePath(QStringLiteral("%1.%2").arg(QTest::currentDataTag(), suffix));
    QVERIFY2(saver.save(QUrl::fromLocalFile(path)), qPrintable(saver.errorString()));
    QImage image;
    if (suffix == u"svg") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        image = TestSupport::renderSvg(file.readAll(), 2);
    } else if (suffix == u"pdf") {
        QString error;
        image = TestSupport::rasterisePdf(path, 192, &error);
        QVERIFY2(!image.isNull(), qPrintable(error));
    } else {
        image = QImage(path);
    }
    const TestSupport::ReaderResult result = TestSupport::readImage(image, ZXing::BarcodeFormat(format));
    QCOMPARE(TestSupport::resultText(result), QStringLiteral("Studio 42"));
}

void TestSymbolSaver::reportsWhyNothingWasSaved()
{
    SymbolSaver saver;
    saver.setProperty("barcodeType", int(Tarvik::EAN13));
    saver.setProperty("content", QStringLiteral("12345"));
    const QString path = m_dir.filePath(QStringLiteral("refused.png"));
    QVERIFY(!saver.save(QUrl::fromLocalFile(path)));
    QVERIFY2(saver.errorString().contains(QStringLiteral("EAN-13 takes 12 digits")),
             qPrintable(saver.errorString()));
    QVERIFY(!QFile::exists(path));
}

void TestSymbolSaver::namesTheFileAndTheReason_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    // A folder where the file would go stops the write even for root.
    QTest::newRow("a folder in the way") << QStringLiteral("folder.png") << QString();
    QTest::newRow("no such folder") << QStringLiteral("missing/label.png") << QString();
    QTest::newRow("a suffix no writer takes")
        << QStringLiteral("label.xyz") << QStringLiteral("the studio writes PNG, SVG, PDF");
}

void TestSymbolSaver::namesTheFileAndTheReason()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("folder.png")));
    SymbolSaver saver;
    saver.setProperty("barcodeType", int(Tarvik::QRCode));
    saver.setProperty("content", QStringLiteral("Studio 42"));
    const QString path = QDir::toNativeSeparators(m_dir.filePath(name));
    QVERIFY(!saver.save(QUrl::fromLocalFile(path)));
    const QString prefix = QStringLiteral("Cannot write %1: ").arg(path);
    QVERIFY2(saver.errorString().startsWith(prefix), qPrintable(saver.errorString()));
    // The reason follows, in words: the system's, or the studio's own.
    QVERIFY2(saver.errorString().size() > prefix.size() + 4, qPrintable(saver.errorString()));
    QVERIFY2(saver.errorString().contains(reason), qPrintable(saver.errorString()));
}

// An empty URL, as Qt 6.4's FileDialog handed over for a typed name, was once
// written as "Cannot write ."; a refusal also leaves an existing file alone.
void TestSymbolSaver::keepsTheOldFileWhenRefused()
{
    SymbolSaver saver;
    saver.setProperty("barcodeType", int(Tarvik::QRCode));
    saver.setProperty("content", QStringLiteral("Studio 42"));
    QVERIFY(!saver.save(QUrl()));
    QCOMPARE(saver.errorString(), QStringLiteral("No file name given."));

    const QString path = m_dir.filePath(QStringLiteral("kept.png"));
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old contents");
    old.close();
    saver.setProperty("barcodeType", int(Tarvik::EAN13));
    saver.setProperty("content", QStringLiteral("12345"));
    QVERIFY(!saver.save(QUrl::fromLocalFile(path)));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old contents"));
}

QTEST_MAIN(TestSymbolSaver)
#include "tst_symbolsaver.moc"
