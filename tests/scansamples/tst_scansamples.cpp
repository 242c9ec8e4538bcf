#include "samplecontent.h"
#include "symbolreader.h"

#include "greyconversion_p.h"
#include "stillscan_p.h"

#include "imagescanner.h"

#include <QDirIterator>
#include <QImageReader>
#include <QTest>

#include <algorithm>

using namespace Tarvik;
using namespace TestSupport;

namespace {

const QString samplesRoot = QStringLiteral(TARVIK_SCAN_SAMPLES);

// Photos that the reader decodes from Qt's 8-bit grey conversion but not from the
// colour pixels the scanner hands it in place. The reader computes its own luminance
// from RGB, which differs from Qt's conversion by rounding, and these symbols sit on
// the edge of what the binarizer resolves (ean13-4/05.webp is the converse case: read
// from the colour pixels, not from the grey conversion). For them the scanner must
// read the grey conversion instead.
const QHash<QString, const char *> readFromGreyConversion {
    {QStringLiteral("upce-3/10.webp"), "RGB32 photo; luminance rounding differs from Qt's grey conversion"},
};

QByteArray directContent(const TestSupport::ReaderResult &result, bool binary)
{
    return binary ? TestSupport::resultBytes(result) : TestSupport::resultText(result).toUtf8();
}

QByteArray scannedContent(const ScanResult &result)
{
    return result.hasText() ? result.text().toUtf8() : result.binaryData();
}

} // namespace

class TestScanSamples : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void samples_data();
    void samples();
    void retries_data();
    void retries();
    void cleanupTestCase();

private:
    // For each retry of the thorough mode, the pictures it reads alone that the single
    // read misses.
    QList<int> m_readMoreByRetry = QList<int>(retryNames().size(), 0);
    int m_compared = 0;
    int m_readDirectly = 0;
    int m_readByScanner = 0;
    int m_readFromGrey = 0;
    int m_readThoroughly = 0;
    int m_readByScanAll = 0;
};

void TestScanSamples::initTestCase()
{
    QVERIFY2(QImageReader::supportedImageFormats().contains("webp"),
             "reading the .webp samples needs Qt's WebP image plugin (qt6-image-formats-plugins)");
}

void TestScanSamples::samples_data()
{
    QTest::addColumn<QString>("path");
    QStringList paths;
    QDirIterator it(samplesRoot, {QStringLiteral("*.png"), QStringLiteral("*.jpg"), QStringLiteral("*.webp")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        paths << it.next();
    paths.sort();
    QVERIFY(paths.size() > 250);
    for (const QString &path : paths)
        QTest::newRow(qPrintable(QDir(samplesRoot).relativeFilePath(path))) << path;
}

void TestScanSamples::samples()
{
    QFETCH(QString, path);
    const QString name = QDir(samplesRoot).relativeFilePath(path);
    const SampleExpectation expected = sampleExpectation(path);
    if (expected.kind == SampleExpectation::GroupPart)
        QSKIP("part of a structured-append group: its expected content is the merged group");

    const QImage image(path);
    QVERIFY(!image.isNull());
    const QString folder = name.section(u'/', 0, 0);

    const TestSupport::ReaderResult direct = TestSupport::readImage(image, ZXing::BarcodeFormat::None);
    const TestSupport::ReaderResult apart = TestSupport::readImageWithDataBarApart(image);
    const bool fromGrey = readFromGreyConversion.contains(name);
    const ScanResult scanned
        = ImageScanner::scan(fromGrey ? image.convertToFormat(QImage::Format_Grayscale8) : image);
    bool directOk;
    bool apartOk;
    bool scannedOk;
    if (expected.kind == SampleExpectation::NoSymbol) {
        directOk = !direct.isValid();
        apartOk = !apart.isValid();
        scannedOk = !scanned.hasContent();
    } else {
        directOk = direct.isValid()
            && sampleContentMatches(folder, directContent(direct, expected.binary), expected.bytes);
        apartOk = apart.isValid()
            && sampleContentMatches(folder, directContent(apart, expected.binary), expected.bytes);
        scannedOk
            = scanned.hasContent() && sampleContentMatches(folder, scannedContent(scanned), expected.bytes);
    }
    ++m_compared;
    m_readDirectly += directOk;
    if (fromGrey)
        m_readFromGrey += scannedOk;
    else
        m_readByScanner += scannedOk;
    if (directOk && !scannedOk) {
        QFAIL(qPrintable(QStringLiteral("read by the reader directly but not by the scanner: got \"%1\"")
                             .arg(QString::fromUtf8(scannedContent(scanned)))));
    }
    // Where the scanner reads DataBar along with the other formats, it must read all
    // that reading DataBar apart reads.
    if (apartOk && !scannedOk) {
        QFAIL(qPrintable(QStringLiteral("read with DataBar apart but not by the scanner: got \"%1\"")
                             .arg(QString::fromUtf8(scannedContent(scanned)))));
    }

    // The thorough mode begins with the single read; scanAll lists the symbol it finds.
    ScanOptions thorough;
    thorough.setThorough(true);
    const QImage loaded = fromGrey ? image.convertToFormat(QImage::Format_Grayscale8) : image;
    const ScanResult retried = ImageScanner::scan(loaded, Format::NoFormat, thorough);
    // (The reader may append junk read from beyond its buffer to an Aztec symbol's
    // content, differently each time, so the place is compared and not the content.)
    if (scanned.hasContent()) {
        QCOMPARE(retried.format(), scanned.format());
        QCOMPARE(retried.corners(), scanned.corners());
    }
    const QList<ScanResult> all = ImageScanner::scanAll(loaded, Format::NoFormat, thorough);
    bool thoroughOk;
    bool allOk;
    if (expected.kind == SampleExpectation::NoSymbol) {
        thoroughOk = !retried.hasContent();
        allOk = all.isEmpty();
    } else {
        thoroughOk
            = retried.hasContent() && sampleContentMatches(folder, scannedContent(retried), expected.bytes);
        allOk = std::any_of(all.begin(), all.end(), [&](const ScanResult &result) {
            return sampleContentMatches(folder, scannedContent(result), expected.bytes);
        });
    }
    m_readThoroughly += thoroughOk;
    m_readByScanAll += allOk;
    if (scannedOk)
        QVERIFY2(thoroughOk && allOk, "read by the single read but not by the thorough mode or scanAll");
    if (fromGrey)
        qInfo("read from the grey conversion: %s", readFromGreyConversion.value(name));
}

void TestScanSamples::retries_data()
{
    samples_data();
}

// Each retry is kept for what it reads beyond the single read; none may read a symbol
// wrongly, or one in a picture that holds none.
void TestScanSamples::retries()
{
    QFETCH(QString, path);
    const SampleExpectation expected = sampleExpectation(path);
    if (expected.kind == SampleExpectation::GroupPart)
        QSKIP("part of a structured-append group: its expected content is the merged group");
    const QImage image(path);
    const QString folder = QDir(samplesRoot).relativeFilePath(path).section(u'/', 0, 0);
    const QImage grey = toReaderGrey(image);
    const ScanResult first = ImageScanner::scan(grey);
    const bool readOnFirstTry = expected.kind == SampleExpectation::NoSymbol
        ? !first.hasContent()
        : sampleContentMatches(folder, scannedContent(first), expected.bytes);
    const QStringList names = retryNames();
    for (int retry = 0; retry < names.size(); ++retry) {
        const ScanResult result = readWithRetry(grey, ReadRequest(), retry);
        if (!result.hasContent())
            continue;
        const bool right = expected.kind != SampleExpectation::NoSymbol
            && sampleContentMatches(folder, scannedContent(result), expected.bytes);
        QVERIFY2(right,
                 qPrintable(QStringLiteral("the retry at %1 reads \"%2\"")
                                .arg(names.at(retry), QString::fromUtf8(scannedContent(result)))));
        m_readMoreByRetry[retry] += !readOnFirstTry;
    }
}

void TestScanSamples::cleanupTestCase()
{
    qInfo("%d samples compared: %d read correctly by the reader directly, %d by the scanner as loaded "
          "and %d listed exceptions from their grey conversion; %d by the thorough mode, %d by scanAll",
          m_compared, m_readDirectly, m_readByScanner, m_readFromGrey, m_readThoroughly, m_readByScanAll);
    const QStringList names = retryNames();
    for (int retry = 0; retry < names.size(); ++retry)
        qInfo("the retry at %s alone reads %d that the single read misses", qPrintable(names.at(retry)),
              m_readMoreByRetry.at(retry));
}

QTEST_MAIN(TestScanSamples)
#include "tst_scansamples.moc"
