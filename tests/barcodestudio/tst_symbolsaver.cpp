/*
 * Saves barcodes through SymbolSaver and judges the files by what can be read back from them. Each
 * test sets the saver's properties by name, calls save() with a file URL, and then either decodes
 * the picture with ZXing, measures the printed size, or checks the error string and the disk.
 * Vector files are first turned into an image so that one reader serves the four formats. The
 * tests share one temporary directory, so a test that needs a fresh file has to pick a name no
 * other test writes.
 */
#include "symbolreader.h"
#include "symbolsaver.h"
#include "vectorrenderer.h"

#include <Tarvik/Barcode>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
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
    void printsAtTheModuleWidth_data();
    void printsAtTheModuleWidth();
    void appliesTheSymbolOptions();

private:
    QTemporaryDir m_dir;
};

void TestSymbolSaver::savesReadableFiles_data()
{
    // The enums travel as int, which is also how the saver's barcodeType property is set; the
    // format is cast back just before reading.
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<bool>("text");
    QTest::addColumn<int>("format");
    // Four suffixes by two symbologies give eight rows. The suffix alone picks the file format, as
    // nothing else tells the saver which one to write.
    for (const char *suffix : {"png", "svg", "eps", "pdf"}) {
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
    // setProperty takes the name as a string: a misspelt one would not stop the build, but quietly
    // add a dynamic property and leave the real one at its default.
    saver.setProperty("barcodeType", type);
    saver.setProperty("content", QStringLiteral("Studio 42"));
    saver.setProperty("textVisible", text);
    saver.setProperty("quietZone", 12);
    // The row's tag goes into the file name, as in `qrcode png.png`, so no row can read a file
    // left by another.
    const QString path = m_dir.filePath(QStringLiteral("%1.%2").arg(QTest::currentDataTag(), suffix));
    QVERIFY2(saver.save(QUrl::fromLocalFile(path)), qPrintable(saver.errorString()));
    QImage image;
    if (suffix == u"svg") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        image = TestSupport::renderSvg(file.readAll(), 2);
    } else if (suffix == u"eps") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QString error;
        // A null image means the conversion failed; the error text is then shown, which keeps a
        // failed conversion apart from an unreadable symbol.
        image = TestSupport::rasteriseEps(file.readAll(), 192, &error);
        QVERIFY2(!image.isNull(), qPrintable(error));
    } else if (suffix == u"pdf") {
        QString error;
        image = TestSupport::rasterisePdf(path, 192, &error);
        QVERIFY2(!image.isNull(), qPrintable(error));
    } else {
        image = QImage(path);
    }
    // The reader is told which symbology to look for, so a file holding some other kind of barcode
    // does not pass.
    const TestSupport::ReaderResult result = TestSupport::readImage(image, ZXing::BarcodeFormat(format));
    QCOMPARE(TestSupport::resultText(result), QStringLiteral("Studio 42"));
}

void TestSymbolSaver::reportsWhyNothingWasSaved()
{
    SymbolSaver saver;
    // Five digits are too few for EAN-13, so the encoder refuses the content although the file
    // name and folder are fine.
    saver.setProperty("barcodeType", int(Tarvik::EAN13));
    saver.setProperty("content", QStringLiteral("12345"));
    const QString path = m_dir.filePath(QStringLiteral("refused.png"));
    QVERIFY(!saver.save(QUrl::fromLocalFile(path)));
    // The message has to carry the symbology's own reason, not a general failure to write.
    QVERIFY2(saver.errorString().contains(QStringLiteral("EAN-13 takes 12 digits")),
             qPrintable(saver.errorString()));
    // The refusal must come before the file is created, or an empty refused.png would be left
    // behind.
    QVERIFY(!QFile::exists(path));
}

void TestSymbolSaver::namesTheFileAndTheReason_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    // A folder where the file would go stops the write even for root.
    QTest::newRow("a folder in the way") << QStringLiteral("folder.png") << QString();
    // No test makes a `missing` folder, and the saver is expected to fail rather than create it.
    QTest::newRow("no such folder") << QStringLiteral("missing/label.png") << QString();
    QTest::newRow("a suffix no writer takes")
        << QStringLiteral("label.xyz") << QStringLiteral("the studio writes PNG, SVG, EPS, PDF");
}

void TestSymbolSaver::namesTheFileAndTheReason()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    // Runs again for each row; mkpath also succeeds when the folder is already there. The folder
    // carries a .png name so that the suffix is accepted and the write itself is what fails.
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("folder.png")));
    SymbolSaver saver;
    saver.setProperty("barcodeType", int(Tarvik::QRCode));
    saver.setProperty("content", QStringLiteral("Studio 42"));
    // The message shows the path with the platform's separators, so the prefix is built from the
    // same spelling. fromLocalFile takes either kind.
    const QString path = QDir::toNativeSeparators(m_dir.filePath(name));
    QVERIFY(!saver.save(QUrl::fromLocalFile(path)));
    const QString prefix = QStringLiteral("Cannot write %1: ").arg(path);
    QVERIFY2(saver.errorString().startsWith(prefix), qPrintable(saver.errorString()));
    // The reason follows, in words: the system's, or the studio's own.
    QVERIFY2(saver.errorString().size() > prefix.size() + 4, qPrintable(saver.errorString()));
    // Rows without a fixed reason pass an empty string, which any text contains; for them the
    // prefix and the length check above do the work, as the system's wording varies.
    QVERIFY2(saver.errorString().contains(reason), qPrintable(saver.errorString()));
}

// An empty URL, as Qt 6.4's FileDialog handed over for a typed name, was once
// written as "Cannot write ."; a refusal also leaves an existing file alone.
void TestSymbolSaver::keepsTheOldFileWhenRefused()
{
    SymbolSaver saver;
    saver.setProperty("barcodeType", int(Tarvik::QRCode));
    saver.setProperty("content", QStringLiteral("Studio 42"));
    // The saver has a valid content at this point, so the missing name is the sole cause of the
    // refusal.
    QVERIFY(!saver.save(QUrl()));
    QCOMPARE(saver.errorString(), QStringLiteral("No file name given."));

    // The file is written by the test itself, then the content is switched to one that EAN-13
    // refuses, with the path still writable.
    const QString path = m_dir.filePath(QStringLiteral("kept.png"));
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old contents");
    old.close();
    saver.setProperty("barcodeType", int(Tarvik::EAN13));
    saver.setProperty("content", QStringLiteral("12345"));
    QVERIFY(!saver.save(QUrl::fromLocalFile(path)));
    QVERIFY(old.open(QIODevice::ReadOnly));
    // Opening the target for writing before encoding would cut it to nothing, and this comparison
    // would then see an empty array.
    QCOMPARE(old.readAll(), QByteArray("old contents"));
}

void TestSymbolSaver::printsAtTheModuleWidth_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<qreal>("moduleWidth"); // millimetres
    QTest::addColumn<qreal>("barHeight"); // modules, for linear symbols
    for (const char *suffix : {"png", "svg", "eps", "pdf"}) {
        // The bar height is 0 because a matrix symbol takes its height from its own modules.
        QTest::addRow("qrcode %s", suffix)
            << int(Tarvik::QRCode) << QString::fromLatin1(suffix) << 0.5 << 0.0;
        // Bars of 45 modules at 0.33 mm come to 14.85 mm, the height expected in each of the four
        // formats.
        QTest::addRow("code128 %s", suffix)
            << int(Tarvik::Code128) << QString::fromLatin1(suffix) << 0.33 << 45.0;
    }
}

// The printed size follows from the module count and the module width; the bars of a
// linear symbol are barHeight modules high.
void TestSymbolSaver::printsAtTheModuleWidth()
{
    QFETCH(int, type);
    QFETCH(QString, suffix);
    QFETCH(qreal, moduleWidth);
    QFETCH(qreal, barHeight);
    // A second barcode, made without the saver, supplies the module count, so the expected size
    // does not come from the code under test.
    std::optional<Tarvik::Barcode> reference = Tarvik::Barcode::create(Tarvik::BarcodeType(type));
    reference->setData(QStringLiteral("Studio 42"));
    const QSizeF modules = reference->minimumSize();
    const bool linear = reference->dimensions() == Tarvik::Barcode::OneDimension;
    // The width is modules times module width. For a linear symbol the height comes from the row's
    // bar height, since its minimum size says nothing about how tall the bars are to be.
    const QSizeF expected(modules.width() * moduleWidth,
                          (linear ? barHeight : modules.height()) * moduleWidth);

    SymbolSaver saver;
    saver.setProperty("barcodeType", type);
    saver.setProperty("content", QStringLiteral("Studio 42"));
    saver.setProperty("moduleWidth", moduleWidth);
    saver.setProperty("barHeight", barHeight);
    const QString path = m_dir.filePath(QStringLiteral("printed %1.%2").arg(QTest::currentDataTag(), suffix));
    QVERIFY2(saver.save(QUrl::fromLocalFile(path)), qPrintable(saver.errorString()));

    // A point is 1/72 inch, about 0.353 mm; the EPS and PDF sizes are both in points.
    constexpr qreal millimetresPerPoint = 25.4 / 72;
    QSizeF printed;
    if (suffix == u"png") {
        const QImage image(path);
        // A PNG holds pixels plus a resolution, and the printed size is one divided by the other.
        // At four pixels to a 0.5 mm module the file has to state 8000 dots a metre; 212 pixels
        // then measure 26.5 mm.
        printed = QSizeF(image.width() * 1000.0 / image.dotsPerMeterX(),
                         image.height() * 1000.0 / image.dotsPerMeterY());
        // The pixel count must stay that of the preferred size: a module width changes the stated
        // resolution, not the number of pixels.
        QCOMPARE(image.width(), qRound(reference->preferredSize(1.0).width()));
    } else if (suffix == u"svg") {
        // Qt's renderer reads millimetres at 90 pixels an inch, so the document's own
        // words are read.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString svg = QString::fromUtf8(file.readAll());
        // Expects width and height side by side, in this order and in mm; a change in how the
        // writer lays out the svg element breaks the match even when the size is right.
        const QRegularExpressionMatch size
            = QRegularExpression(QStringLiteral(R"(width="([0-9.]+)mm" height="([0-9.]+)mm")")).match(svg);
        QVERIFY2(size.hasMatch(), qPrintable(svg.left(400)));
        printed = QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble());
    } else if (suffix == u"eps") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The high-resolution box keeps fractions of a point, which the plain BoundingBox rounds
        // to whole numbers. The pattern also requires the drawing to start at the origin.
        const QRegularExpressionMatch box
            = QRegularExpression(QStringLiteral(R"(%%HiResBoundingBox: 0 0 ([0-9.]+) ([0-9.]+))"))
                  .match(QString::fromLatin1(file.readAll()));
        QVERIFY(box.hasMatch());
        printed = QSizeF(box.captured(1).toDouble(), box.captured(2).toDouble()) * millimetresPerPoint;
    } else {
        printed = TestSupport::pdfPageSize(path) * millimetresPerPoint;
    }
    // Within a pixel at 96 pixels an inch, or a PDF page's whole point.
    QVERIFY2(qAbs(printed.width() - expected.width()) < 0.4
                 && qAbs(printed.height() - expected.height()) < 0.4,
             qPrintable(QStringLiteral("%1 × %2 mm printed, %3 × %4 expected")
                            .arg(printed.width())
                            .arg(printed.height())
                            .arg(expected.width())
                            .arg(expected.height())));
}

// The options as the page hands them over, by the Barcode item's property names.
void TestSymbolSaver::appliesTheSymbolOptions()
{
    // One saver is used for three saves in a row, so each step starts from the properties the
    // previous one left behind.
    SymbolSaver saver;
    saver.setProperty("barcodeType", int(Tarvik::QRCode));
    saver.setProperty("content", QStringLiteral("Studio 42"));
    // Nine characters would fit a much smaller symbol, so a picture of version 7 size shows that
    // the map reached the encoder. Level 3 is the one the reader reports as H.
    saver.setProperty(
        "symbolOptions",
        QVariantMap {{QStringLiteral("version"), 7}, {QStringLiteral("errorCorrectionLevel"), 3}});
    const QString path = m_dir.filePath(QStringLiteral("version7.png"));
    QVERIFY2(saver.save(QUrl::fromLocalFile(path)), qPrintable(saver.errorString()));
    const QImage image(path);
    // Version 7 is 45 modules a side, with the quiet zone 53, at four pixels a module.
    QCOMPARE(image.size(), QSize(53 * 4, 53 * 4));
    const TestSupport::ReaderResult result = TestSupport::readImage(image, ZXing::BarcodeFormat::QRCode);
    QCOMPARE(TestSupport::resultText(result), QStringLiteral("Studio 42"));
    QCOMPARE(QString::fromStdString(result.ecLevel()), QStringLiteral("H"));

    // QR Code's options refuse a Code 39.
    saver.setProperty("barcodeType", int(Tarvik::Code39));
    // Only the type has changed here; the map with version and error correction level is still
    // set.
    QVERIFY(!saver.save(QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("refused.png")))));

    // In full ASCII, Code 39 writes small letters as pairs such as +T for t, which a
    // reader gives as they are unless told to expand them.
    saver.setProperty("symbolOptions", QVariantMap {{QStringLiteral("fullAscii"), true}});
    // The new map replaces the old one entirely, so the QR Code keys are gone and Code 39 is
    // accepted.
    const QString fullAscii = m_dir.filePath(QStringLiteral("fullascii.png"));
    QVERIFY2(saver.save(QUrl::fromLocalFile(fullAscii)), qPrintable(saver.errorString()));
    const QString read
        = TestSupport::resultText(TestSupport::readImage(QImage(fullAscii), ZXing::BarcodeFormat::Code39));
    // The S, the space and the digits belong to plain Code 39 and stay single in both readings;
    // the five small letters are the ones that turn into pairs.
    QVERIFY2(read == u"Studio 42" || read == u"S+T+U+D+I+O 42", qPrintable(read));
}

// Fonts in Qt need a GUI application object, and some rows save a symbol with its text visible, so
// a guiless main would not do.
QTEST_MAIN(TestSymbolSaver)
#include "tst_symbolsaver.moc"
