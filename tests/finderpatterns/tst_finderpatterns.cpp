#include "finderpatterns_p.h"
#include "imagescanner.h"
#include "scanoptions.h"
#include "scenepictures.h"
#include "stillscan_p.h"
#include "zxingbridge_p.h"

#include <QPainter>
#include <QTest>

using namespace Tarvik;
using namespace TestSupport;

Q_DECLARE_METATYPE(Tarvik::Binarization)
Q_DECLARE_METATYPE(Tarvik::PatternShade)

namespace {

// 32 × 26 patterns of a pixel a module, 4 pixels apart.
const QSize tiledSize(353, 287);
constexpr int tiledCount = 832;

QImage tiled()
{
    return tiledFinderPatterns(tiledSize, 1, 4);
}

QImage qrCode(int scale)
{
    return withMargin(symbolImage(BarcodeType::QRCode, QStringLiteral("Tarvik finder patterns"), scale), 12)
        .convertToFormat(QImage::Format_Grayscale8);
}

// Vertical bars in the finder pattern's widths: the pattern across every line, never down.
QImage finderRatioBars()
{
    QImage picture(tiledSize, QImage::Format_Grayscale8);
    picture.fill(255);
    QPainter painter(&picture);
    for (int left = 4; left + 7 <= picture.width(); left += 11) {
        painter.fillRect(left, 0, 1, picture.height(), Qt::black);
        painter.fillRect(left + 2, 0, 3, picture.height(), Qt::black);
        painter.fillRect(left + 6, 0, 1, picture.height(), Qt::black);
    }
    return picture;
}

// A light Data Matrix symbol on dark beside light finder patterns, which ZXing-C++ 1.4
// reads only in the retry with dark and light swapped.
QImage lightDataMatrixBesidePatterns(const QString &payload)
{
    const QImage symbol
        = symbolImage(BarcodeType::DataMatrix, payload, 4).convertToFormat(QImage::Format_Grayscale8);
    QImage picture(tiledSize.width() + symbol.width() + 40, tiledSize.height(), QImage::Format_Grayscale8);
    picture.fill(255);
    QPainter painter(&picture);
    painter.drawImage(0, 0, tiled());
    painter.drawImage(tiledSize.width() + 20, (picture.height() - symbol.height()) / 2, symbol);
    painter.end();
    return invertedGrey(picture);
}

int retryIndex(const char *name)
{
    return retryNames().indexOf(QLatin1String(name));
}

} // namespace

class TestFinderPatterns : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void count_data();
    void count();
    void countStopsPastTheLimit();
    void retries_data();
    void retries();
    void otherSymbologiesStillRead();
};

// The counts are the patterns drawn, and as many as the reader finds on the same pictures.
void TestFinderPatterns::count_data()
{
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<Binarization>("binarization");
    QTest::addColumn<PatternShade>("shade");
    QTest::addColumn<int>("expected");

    const auto local = Binarization::LocalAverage;
    const auto fixed = Binarization::FixedThreshold;
    const auto dark = PatternShade::Dark;
    const auto light = PatternShade::Light;
    QTest::newRow("dark patterns") << tiled() << local << dark << tiledCount;
    QTest::newRow("dark patterns, fixed threshold") << tiled() << fixed << dark << tiledCount;
    QTest::newRow("dark patterns with noise") << withNoise(tiled(), 40) << local << dark << tiledCount;
    QTest::newRow("two pixels a module") << tiledFinderPatterns(tiledSize, 2, 3) << local << dark << 320;
    QTest::newRow("light patterns") << invertedGrey(tiled()) << local << dark << 0;
    QTest::newRow("light patterns, counted light") << invertedGrey(tiled()) << local << light << tiledCount;
    QTest::newRow("light patterns, counted light, fixed threshold")
        << invertedGrey(tiled()) << fixed << light << tiledCount;
    QTest::newRow("dark patterns, counted light") << tiled() << local << light << 0;
    // Too faint for the local average, dark and light at the fixed threshold.
    QTest::newRow("low contrast") << withContrast(tiled(), 120, 134) << local << dark << 0;
    QTest::newRow("low contrast, fixed threshold")
        << withContrast(tiled(), 120, 134) << fixed << dark << tiledCount;
    QTest::newRow("bars") << finderRatioBars() << local << dark << 0;
    QTest::newRow("QR Code") << qrCode(3) << local << dark << 3;
    QTest::newRow("QR Code, a pixel a module") << qrCode(1) << local << dark << 3;
    QTest::newRow("light QR Code") << invertedGrey(qrCode(3)) << local << dark << 0;
    QTest::newRow("light QR Code, counted light") << invertedGrey(qrCode(3)) << local << light << 3;
    QTest::newRow("empty") << QImage() << local << dark << 0;
}

void TestFinderPatterns::count()
{
    QFETCH(QImage, picture);
    QFETCH(Binarization, binarization);
    QFETCH(PatternShade, shade);
    QFETCH(int, expected);
    QCOMPARE(finderPatternCount(picture, binarization, 100000, shade), expected);
}

void TestFinderPatterns::countStopsPastTheLimit()
{
    QCOMPARE(finderPatternCount(tiled(), Binarization::LocalAverage, 10), 11);
}

// A copy that shows more finder patterns than a plain read of its size affords is read
// for the other symbologies alone; readers from 2.0 on also read its negative, whose
// patterns count too, and readers from 3.0 on need no such bound.
void TestFinderPatterns::retries_data()
{
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<int>("formats");
    QTest::addColumn<int>("retry");
    QTest::addColumn<bool>("applies");
    QTest::addColumn<bool>("readsQrCode");
    QTest::addColumn<bool>("readsQrCodeWithNegative");

    const QImage light = invertedGrey(tiled());
    const QImage faint = withContrast(tiled(), 120, 134);
    const int swapped = retryIndex("dark and light swapped");
    const int fixed = retryIndex("fixed threshold");
    const int enlarged = retryIndex("twice the size");
    const int every = Format::NoFormat;
    const int qrCodeAlone = Format::QRCode;
    const int others = Format::DataMatrix | Format::Aztec;
    QTest::newRow("light patterns, swapped") << light << every << swapped << true << false << false;
    QTest::newRow("light patterns, enlarged") << light << every << enlarged << true << true << false;
    QTest::newRow("light patterns, QR Code alone")
        << light << qrCodeAlone << swapped << false << false << false;
    QTest::newRow("faint patterns, fixed threshold") << faint << every << fixed << true << false << false;
    QTest::newRow("faint patterns, enlarged") << faint << every << enlarged << true << true << true;
    QTest::newRow("light QR Code, swapped")
        << invertedGrey(qrCode(3)) << every << swapped << true << true << true;
    QTest::newRow("no QR Code asked") << light << others << swapped << true << false << false;
}

void TestFinderPatterns::retries()
{
    QFETCH(QImage, picture);
    QFETCH(int, formats);
    QFETCH(int, retry);
    QFETCH(bool, applies);
    QFETCH(bool, readsQrCode);
    QFETCH(bool, readsQrCodeWithNegative);
    const auto asked = Format::BarcodeFormats(formats);
    const bool qrCodeAsked = asked == Format::NoFormat || asked.testFlag(Format::QRCode);
    const bool bounded = ZXING_VERSION_MAJOR < 3;
    const bool withNegative = ZXING_VERSION_MAJOR == 2;
    const std::optional<ReadRequest> request = retryRequest(picture, ReadRequest::of(asked), retry);
    QCOMPARE(request.has_value(), applies || !bounded);
    if (!request)
        return;
    const bool expected = !bounded ? qrCodeAsked : withNegative ? readsQrCodeWithNegative : readsQrCode;
    QCOMPARE(request->formats == Format::NoFormat || request->formats.testFlag(Format::QRCode), expected);
    // Nothing else is left out, and nothing added.
    const Format::BarcodeFormats others = (linearFormats(asked) | matrixFormats(asked)) & ~Format::QRCode;
    QCOMPARE(request->formats == Format::NoFormat ? others : request->formats & ~Format::QRCode, others);
}

// Leaving QR Code out of a retry keeps the others: a light Data Matrix symbol beside
// light finder patterns is still found.
void TestFinderPatterns::otherSymbologiesStillRead()
{
    const QString payload = QStringLiteral("beside the patterns");
    ScanOptions thorough;
    thorough.setThorough(true);
    const ScanResult result
        = ImageScanner::scan(lightDataMatrixBesidePatterns(payload), Format::NoFormat, thorough);
    QCOMPARE(result.format(), Format::DataMatrix);
    QCOMPARE(result.text(), payload);
}

QTEST_MAIN(TestFinderPatterns)
#include "tst_finderpatterns.moc"
