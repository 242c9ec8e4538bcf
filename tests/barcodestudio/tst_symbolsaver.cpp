/*
 * Writes symbols to disk through SymbolSaver, turns each saved file back into a raster image and
 * decodes that image, so a format passes only if a reader recovers the original text. PNG is
 * loaded directly, while SVG and PDF are rendered first. A separate test gives EAN-13 too few
 * digits and expects an error text and no file. Both tests share one temporary directory, which
 * QTemporaryDir removes with the test object.
 */
#include "symbolreader.h"
#include "symbolsaver.h"
#include "vectorrenderer.h"

#include <Tarvik/Barcode>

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
    // The saver is set up by property name, so these strings must match its declared properties:
    // setProperty on an unknown name merely adds a dynamic property.
    saver.setProperty("barcodeType", type);
    saver.setProperty("content", QStringLiteral("Studio 42"));
    saver.setProperty("textVisible", text);
    saver.setProperty("quietZone", 12);
    // The row's tag names the file, for example "qrcode png.png", so rows do not overwrite each
    // other in the shared directory.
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
    // A refused save must leave no file behind, not even an empty one.
    QVERIFY(!QFile::exists(path));
}

QTEST_MAIN(TestSymbolSaver)
#include "tst_symbolsaver.moc"
