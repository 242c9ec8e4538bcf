#include "symbolreader.h"

#include <Tarvik/ImageScanner>

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <QTest>

using namespace Tarvik;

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

struct Expectation
{
    enum Kind { Content, NoSymbol, GroupPart };
    Kind kind = NoSymbol;
    QByteArray bytes; // UTF-8 text or raw bytes
    bool binary = false;
};

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

Expectation expectationFor(const QString &imagePath)
{
    const QFileInfo info(imagePath);
    const QString base = info.path() + u'/' + info.completeBaseName();
    Expectation expectation;
    if (QFileInfo::exists(base + QStringLiteral(".bin"))) {
        expectation.kind = Expectation::Content;
        expectation.bytes = readFile(base + QStringLiteral(".bin"));
        expectation.binary = true;
    } else if (QFileInfo::exists(base + QStringLiteral(".txt"))) {
        expectation.kind = Expectation::Content;
        expectation.bytes = readFile(base + QStringLiteral(".txt"));
    } else if (QRegularExpression(QStringLiteral("^\\d+-\\d+$")).match(info.completeBaseName()).hasMatch()) {
        // One part of a structured-append group whose expected content is the merged group.
        expectation.kind = Expectation::GroupPart;
    }
    return expectation;
}

// Whether `got` is the expected content, allowing for the text conventions that
// changed after the reader version we build with.
// UPC-E's eight digits written out as the twelve of UPC-A (number system, manufacturer
// and product code, check digit), after the UPC-E zero-suppression rules.
QByteArray upcAFromUpcE(const QByteArray &upcE)
{
    if (upcE.size() != 8)
        return {};
    const QByteArray d = upcE.mid(1, 6);
    QByteArray body;
    switch (d.at(5)) {
    case '0':
    case '1':
    case '2':
        body = d.left(2) + d.at(5) + "0000" + d.mid(2, 3);
        break;
    case '3':
        body = d.left(3) + "00000" + d.mid(3, 2);
        break;
    case '4':
        body = d.left(4) + "00000" + d.at(4);
        break;
    default:
        body = d.left(5) + "0000" + d.at(5);
    }
    return upcE.left(1) + body + upcE.right(1);
}

bool matches(const QString &folder, const QByteArray &got, const QByteArray &expected)
{
    if (got == expected)
        return true;
    if (folder.startsWith(u"upca") && expected.size() == 13 && expected.startsWith('0'))
        return got == expected.mid(1); // expected as EAN-13, read as the 12 UPC-A digits
    if (folder.startsWith(u"upce") && expected.size() == 13 && expected.startsWith('0'))
        return upcAFromUpcE(got) == expected.mid(1); // expected as EAN-13, read as the 8 UPC-E digits
    if (folder.startsWith(u"codabar") && expected.size() >= 2)
        return got == expected.mid(1, expected.size() - 2); // expected with start and stop characters
    if (folder.startsWith(u"rss14"))
        return "01" + got == expected; // expected with the application identifier
    if (folder.startsWith(u"rssexpanded")) {
        // Expected without HRI parentheses and with GS separators.
        QByteArray plain = got;
        plain.replace('(', QByteArray()).replace(')', QByteArray());
        return plain == QByteArray(expected).replace('\x1d', QByteArray());
    }
    if (folder == u"aztec-1" && expected.size() == 996)
        return got.left(expected.size()) == expected; // padding_bs: a junk tail after the content
    return false;
}

QByteArray directContent(const ZXing::Result &result, bool binary)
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
    void cleanupTestCase();

private:
    int m_compared = 0;
    int m_readDirectly = 0;
    int m_readByScanner = 0;
    int m_readFromGrey = 0;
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
    const Expectation expected = expectationFor(path);
    if (expected.kind == Expectation::GroupPart)
        QSKIP("part of a structured-append group: its expected content is the merged group");

    const QImage image(path);
    QVERIFY(!image.isNull());
    const QString folder = name.section(u'/', 0, 0);

    const ZXing::Result direct = TestSupport::readImage(image, ZXing::BarcodeFormat::None);
    const bool fromGrey = readFromGreyConversion.contains(name);
    const ScanResult scanned
        = ImageScanner::scan(fromGrey ? image.convertToFormat(QImage::Format_Grayscale8) : image);
    bool directOk;
    bool scannedOk;
    if (expected.kind == Expectation::NoSymbol) {
        directOk = !direct.isValid();
        scannedOk = !scanned.hasContent();
    } else {
        directOk
            = direct.isValid() && matches(folder, directContent(direct, expected.binary), expected.bytes);
        scannedOk = scanned.hasContent() && matches(folder, scannedContent(scanned), expected.bytes);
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
    if (fromGrey)
        qInfo("read from the grey conversion: %s", readFromGreyConversion.value(name));
}

void TestScanSamples::cleanupTestCase()
{
    qInfo("%d samples compared: %d read correctly by the reader directly, %d by the scanner as loaded "
          "and %d listed exceptions from their grey conversion",
          m_compared, m_readDirectly, m_readByScanner, m_readFromGrey);
}

QTEST_MAIN(TestScanSamples)
#include "tst_scansamples.moc"
