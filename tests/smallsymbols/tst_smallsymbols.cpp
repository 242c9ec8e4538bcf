/*
 * Checks that the thorough scan mode reads symbols that are mirrored, cut to their modules, very
 * small, or placed near the corners of a large picture. The pictures are made in memory, so the
 * rectangle a symbol covers is known beforehand and travels with its image, text and format from
 * retries_data() to retries(). There scan() and scanAll() must both find the symbol. When a scan
 * with default options finds nothing, the retry named in the row is then run by itself, which ties
 * the success to that retry.
 */
#include "readerexpectations.h"
#include "scenepictures.h"

#include "imagescanner.h"
#include "scanoptions.h"
#include "stillscan_p.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QTest>

using namespace Tarvik;
using namespace TestSupport;

namespace {

ScanOptions thorough()
{
    ScanOptions options;
    options.setThorough(true);
    return options;
}

// One byte a pixel: modulesOnly() depends on this when it reads constScanLine(y)[x] as the
// brightness of pixel x.
QImage grey(const QImage &image)
{
    return image.convertToFormat(QImage::Format_Grayscale8);
}

// The symbol's modules alone, `scale` pixels each, without its quiet zone.
QImage modulesOnly(BarcodeType type, const QString &text, int scale, QSize matrixSize = QSize())
{
    std::optional<Barcode> barcode = Barcode::create(type);
    // The default argument is an invalid size, which leaves the barcode's own choice of size in
    // place.
    if (matrixSize.isValid()) {
        SymbolOptions options;
        options.setMatrixSize(matrixSize);
        barcode->setOptions(options);
    }
    barcode->setData(text);
    const QImage image = grey(barcode->toImage(barcode->minimumSize() * scale));
    // Starts null, and uniting a null rectangle with another gives the other, so the first dark
    // pixel sets it. The result is the symbol's full square because both matrix types used here
    // have dark modules on all four edges: the finder patterns of a QR Code, the solid and dashed
    // borders of a Data Matrix.
    QRect dark;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.constScanLine(y)[x] < 128)
                dark |= QRect(x, y, 1, 1);
        }
    }
    return image.copy(dark);
}

// A grey ground shading from left to right and top to bottom, with grain, as a
// photograph of a package has.
QImage photographGround(QSize size, quint32 seed)
{
    // The constructor leaves the pixels uninitialised; the loops below write every one. The values
    // run from 120 + 0 + 0 - 20 = 100 to, for 800 × 900, 120 + 59 + 39 + 20 = 238, so the cast to
    // uchar does not wrap. A given seed repeats the same grain.
    QImage ground(size, QImage::Format_Grayscale8);
    QRandomGenerator random(seed);
    for (int y = 0; y < size.height(); ++y) {
        uchar *line = ground.scanLine(y);
        for (int x = 0; x < size.width(); ++x)
            line[x]
                = uchar(120 + x * 60 / size.width() + y * 40 / size.height() + int(random.bounded(41)) - 20);
    }
    return ground;
}

} // namespace

class TestSmallSymbols : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void retries_data();
    void retries();
};

// Pictures the reader misses on its first try, each with the retry of the thorough
// mode that reads it ("tiles" for the search of the picture's parts).
void TestSmallSymbols::retries_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<QRect>("symbolRect");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Format::BarcodeFormat>("format");
    QTest::addColumn<QString>("retry");

    const QString mirroredText = QStringLiteral("mirrored Tarvik");
    // The rectangle starts at (16, 16), past the added margin, then drops 16 more pixels a side, a
    // quiet zone of four modules at 4 px. Equal margins left and right keep it valid after
    // mirroring. The Micro QR Code below has two modules of quiet zone, hence 8.
    const QImage qr = symbolImage(QRCode, mirroredText, 4);
    QTest::newRow("QR Code, mirrored") << grey(withMargin(qr, 16)).mirrored(true, false)
                                       << QRect(QPoint(16, 16), qr.size()).adjusted(16, 16, -16, -16)
                                       << mirroredText << Format::QRCode << QStringLiteral("mirrored");
    const QImage microQr = symbolImage(MicroQRCode, QStringLiteral("12345"), 4);
    QTest::newRow("Micro QR Code, mirrored")
        << grey(withMargin(microQr, 16)).mirrored(true, false)
        << QRect(QPoint(16, 16), microQr.size()).adjusted(8, 8, -8, -8) << QStringLiteral("12345")
        << Format::MicroQRCode << QStringLiteral("mirrored");

    for (const auto &[name, type, format, scale] :
         {std::tuple {"QR Code, 1 px a module", QRCode, Format::QRCode, 1},
          std::tuple {"QR Code, 2 px a module", QRCode, Format::QRCode, 2},
          std::tuple {"Data Matrix, 2 px a module", DataMatrix, Format::DataMatrix, 2}}) {
        // Cut to the outermost dark modules, so the symbol's rectangle is that of the whole
        // picture.
        const QImage symbol = modulesOnly(type, QStringLiteral("small"), scale);
        QTest::addRow("%s, no quiet zone", name) << symbol << symbol.rect() << QStringLiteral("small")
                                                 << format << QStringLiteral("inside a quiet zone");
    }
    // Ten modules at 1 px and a margin of 1 px a side make the 12 × 12 px. The rectangle given
    // includes that margin; a box of 10 px still passes the width check in retries(), which asks
    // for more than 12 × 3 / 4 = 9.
    const QImage twelve
        = grey(withMargin(modulesOnly(DataMatrix, QStringLiteral("12"), 1, QSize(10, 10)), 1));
    QTest::newRow("Data Matrix, 12 x 12 px") << twelve << twelve.rect() << QStringLiteral("12")
                                             << Format::DataMatrix << QStringLiteral("twice the size");

    const QImage code128 = symbolImage(Code128, QStringLiteral("STRIP-128"), 2);
    for (const int height : {1, 4, 15}) {
        // Rows are taken from 20 down, and the full width is kept, so only the height of the bars
        // shrinks, to a single row of pixels at the least.
        const QImage strip = grey(code128.copy(0, 20, code128.width(), height));
        QTest::addRow("Code 128, %d px high", height) << strip << strip.rect() << QStringLiteral("STRIP-128")
                                                      << Format::Code128 << QStringLiteral("twice the size");
        QTest::addRow("Code 128, %d px high, grain", height)
            << withNoise(strip, 60) << strip.rect() << QStringLiteral("STRIP-128") << Format::Code128
            << QStringLiteral("twice the size");
    }

    const QString cornerText = QStringLiteral("Tarvik corners");
    const QSize picture(800, 900);
    const char *const cornerNames[] = {"top left", "top right", "bottom left", "bottom right"};
    for (const int scale : {2, 3}) {
        // Two modules at either scale. A 26-module symbol is then 26 × 2 + 2 × 4 = 60 px wide, or
        // 26 × 3 + 2 × 6 = 90 px, and the bottom right one of 60 px starts at (700, 800).
        const int margin = 2 * scale;
        const QImage small
            = grey(withMargin(modulesOnly(DataMatrix, cornerText, scale, QSize(26, 26)), margin));
        const QPoint corners[]
            = {{40, 40},
               {picture.width() - 40 - small.width(), 40},
               {40, picture.height() - 40 - small.height()},
               {picture.width() - 40 - small.width(), picture.height() - 40 - small.height()}};
        for (int corner = 0; corner < 4; ++corner) {
            // The seed depends on the corner alone, so both scales meet the same ground at a given
            // corner.
            QImage photograph = photographGround(picture, 11 + corner);
            // The painter is a temporary that ends with this statement, so painting is over before
            // the picture is stored in the row.
            QPainter(&photograph).drawImage(corners[corner], small);
            QTest::addRow("Data Matrix 26 x 26, %d px a module, %s", scale, cornerNames[corner])
                << photograph
                << QRect(corners[corner], small.size()).adjusted(margin, margin, -margin, -margin)
                << cornerText << Format::DataMatrix << QStringLiteral("tiles");
        }
    }
}

void TestSmallSymbols::retries()
{
    QFETCH(QImage, image);
    QFETCH(QRect, symbolRect);
    QFETCH(QString, text);
    QFETCH(Format::BarcodeFormat, format);
    QFETCH(QString, retry);

    // No format is named to the scan, so the format compared below is one it recognised.
    const ScanResult result = ImageScanner::scan(image, Format::NoFormat, thorough());
    QCOMPARE(result.text(), text);
    QCOMPARE(result.format(), format);
    // In the coordinates of the picture passed in, whichever copy was read.
    const QRect rect = result.boundingRect();
    // The box found may lie up to 3 px outside the symbol. The next check bounds it from below,
    // since a box around a fragment would pass this one.
    QVERIFY2(symbolRect.adjusted(-3, -3, 3, 3).contains(rect), qPrintable(QDebug::toString(rect)));
    QVERIFY2(rect.width() > symbolRect.width() * 3 / 4, qPrintable(QDebug::toString(rect)));
    // The whole list must hold one entry: a symbol reported twice fails here even when its text is
    // right.
    const QList<ScanResult> all = ImageScanner::scanAll(image, Format::NoFormat, thorough());
    QCOMPARE(all.size(), 1);
    QCOMPARE(all.first().text(), text);

    // Where the first read misses the symbol, the retry named reads it alone.
    if (ImageScanner::scan(image).hasContent())
        return;
    // This name stands for the search of the picture's parts and is not looked up in retryNames(),
    // so these rows end with the checks above.
    if (retry == QLatin1String("tiles"))
        return;
    // A name that is not in the list gives -1, which must stop the test before it is used as an
    // index.
    const int index = int(retryNames().indexOf(retry));
    QVERIFY(index >= 0);
    QCOMPARE(readWithRetry(grey(image), ReadRequest(), index).text(), text);
}

QTEST_MAIN(TestSmallSymbols)
#include "tst_smallsymbols.moc"
