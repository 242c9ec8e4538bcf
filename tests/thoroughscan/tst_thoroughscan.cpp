/*
 * Checks that a thorough scan keeps what a plain scan finds, reads pictures that the plain scan
 * misses, and stays empty where there is nothing to read. Pictures are drawn here or loaded from
 * fixtures, and each _data function hands them to the test of the same name, which scans them with
 * ImageScanner::scan(). The row names of the retries table double as keys into the reader
 * expectations, so a renamed row needs its entry there renamed too.
 */
#include "readerexpectations.h"
#include "scenepictures.h"

#include <Tarvik/ImageScanner>
#include <Tarvik/ScanOptions>

#include <QMetaProperty>
#include <QPainter>
#include <QTest>

#include <tuple>

using namespace Tarvik;
using namespace TestSupport;

namespace {

// Both the default text of pictureOf() and the text the retries must give back.
const QString payload = QStringLiteral("Tarvik thorough 2024");

ScanOptions thorough()
{
    ScanOptions options;
    options.setThorough(true);
    return options;
}

// The symbol drawn with a margin of 20 pixels, and where it lies.
struct Picture
{
    QImage image;
    // In the coordinates of image and without the margin: a symbol 100 pixels wide spans x = 20 to
    // 119 in an image 140 pixels wide.
    QRect symbolRect;
};

Picture pictureOf(BarcodeType type, int scale, const QString &text = payload)
{
    const QImage symbol = symbolImage(type, text, scale);
    return {withMargin(symbol, 20), QRect(QPoint(20, 20), symbol.size())};
}

} // namespace

// Qt Test runs the private slots in the order declared and pairs a test with its table by name
// alone, so a test and its _data slot must be renamed together.
class TestThoroughScan : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void optionsValue();
    void optionsProperty();

    void firstReadUnchanged_data();
    void firstReadUnchanged();
    void retries_data();
    void retries();
    void retriesKeepTheFilter();
    void nothingToRead_data();
    void nothingToRead();
};

void TestThoroughScan::optionsValue()
{
    const ScanOptions defaults;
    QVERIFY(!defaults.thorough());
    ScanOptions copy = defaults;
    copy.setThorough(true);
    QVERIFY(copy.thorough());
    QVERIFY(!defaults.thorough()); // copies do not share changes
    // Equality follows the flag: setting it makes the copy equal to another thorough object, and
    // clearing it makes the copy equal to the defaults again.
    QVERIFY(copy != defaults);
    QVERIFY(copy == thorough());
    copy.setThorough(false);
    QVERIFY(copy == defaults);
}

void TestThoroughScan::optionsProperty()
{
    QCOMPARE(QMetaType::fromName("Tarvik::ScanOptions"), QMetaType::fromType<ScanOptions>());
    const QMetaObject &meta = ScanOptions::staticMetaObject;
    // indexOfProperty() gives -1 for an unknown name, and property(-1) is an invalid
    // QMetaProperty, so a renamed property fails at the isValid() check below.
    const QMetaProperty property = meta.property(meta.indexOfProperty("thorough"));
    QVERIFY(property.isValid());
    ScanOptions options;
    QVERIFY(property.writeOnGadget(&options, true));
    QVERIFY(options.thorough());
    QCOMPARE(property.readOnGadget(&options).toBool(), true);
    const QVariant variant = QVariant::fromValue(options);
    QVERIFY(variant.value<ScanOptions>().thorough());
}

void TestThoroughScan::firstReadUnchanged_data()
{
    QTest::addColumn<QImage>("image");
    QTest::newRow("QR Code") << pictureOf(QRCode, 3).image;
    QTest::newRow("Code 128") << pictureOf(Code128, 2).image;
    QTest::newRow("Data Matrix, grey")
        << pictureOf(DataMatrix, 4).image.convertToFormat(QImage::Format_Grayscale8);
    QTest::newRow("DataBar photograph") << QImage(QStringLiteral(TARVIK_FIXTURES "/databar-tilted.png"));
}

// What the first read finds is the plain scan's result, corners and all.
void TestThoroughScan::firstReadUnchanged()
{
    QFETCH(QImage, image);
    const ScanResult plain = ImageScanner::scan(image);
    // Two empty results would compare equal as well, so the comparisons below prove something only
    // once the plain scan has found a symbol.
    QVERIFY(plain.hasContent());
    QVERIFY(ImageScanner::scan(image, Format::NoFormat, thorough()) == plain);
    QVERIFY(ImageScanner::scan(image, Format::NoFormat, ScanOptions()) == plain);
}

void TestThoroughScan::retries_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<QRect>("symbolRect");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Format::BarcodeFormat>("format");

    struct Symbol
    {
        const char *name;
        BarcodeType type;
        Format::BarcodeFormat format;
        int scale;
        int noise; // enough that the first read fails
    };
    const Symbol symbols[] {
        {"QR Code", QRCode, Format::QRCode, 4, 120},
        {"Data Matrix", DataMatrix, Format::DataMatrix, 4, 90},
        {"Aztec", Aztec, Format::Aztec, 4, 120},
        {"Code 128", Code128, Format::Code128, 2, 90},
    };
    // Four symbols with three disturbances each give 12 rows. The symbol's rectangle is taken from
    // the undisturbed picture, so a disturbance may change pixel values but not move or resize
    // anything.
    for (const Symbol &symbol : symbols) {
        const Picture picture = pictureOf(symbol.type, symbol.scale);
        QTest::addRow("%s, light on dark", symbol.name)
            << invertedGrey(picture.image) << picture.symbolRect << payload << symbol.format;
        QTest::addRow("%s, grey on grey", symbol.name)
            << withContrast(picture.image, 120, 135) << picture.symbolRect << payload << symbol.format;
        QTest::addRow("%s, noise", symbol.name)
            << withNoise(picture.image, symbol.noise) << picture.symbolRect << payload << symbol.format;
    }
    // Inverted in colour, in a format read through the reader's own conversion.
    const Picture qr = pictureOf(QRCode, 3);
    QImage yellowOnBlue = qr.image.convertToFormat(QImage::Format_RGB888);
    // Dark modules turn yellow and light ones blue. qGray() gives 207 for this yellow and 27 for
    // this blue, so the symbol ends up light on dark.
    for (int y = 0; y < yellowOnBlue.height(); ++y) {
        for (int x = 0; x < yellowOnBlue.width(); ++x)
            yellowOnBlue.setPixel(
                x, y, qGray(yellowOnBlue.pixel(x, y)) < 128 ? qRgb(250, 230, 40) : qRgb(10, 20, 90));
    }
    QTest::newRow("QR Code, yellow on blue, RGB888")
        << yellowOnBlue << qr.symbolRect << payload << Format::QRCode;
    // The reader looks for Aztec and Data Matrix symbols only around the middle of the
    // picture: tiles of it find them elsewhere. The Aztec symbol's middle lies on the
    // middle of a tile (on a 720 x 540 picture, tiles of 135 pixels every 67), as the
    // Aztec detector needs.
    for (const auto &[name, type, format] : {std::tuple {"Aztec", Aztec, Format::Aztec},
                                             std::tuple {"Data Matrix", DataMatrix, Format::DataMatrix}}) {
        QImage ground(720, 540, QImage::Format_Grayscale8);
        ground.fill(210);
        // The noise goes on before the symbol is drawn, so it disturbs the surroundings and leaves
        // the symbol's own pixels alone.
        ground = withNoise(ground, 25);
        const QImage symbol = withMargin(symbolImage(type, payload, 5), 10);
        // The symbol is centred on (134, 402). A tile starting at 67 has its middle at 67 + 67 =
        // 134, and one starting at 335 = 5 x 67 has it at 402. The picture's own middle is (360,
        // 270).
        const QPoint topLeft = QPoint(134, 402) - QPoint(symbol.width() / 2, symbol.height() / 2);
        // The temporary painter is destroyed at the end of this statement, so painting has ended
        // before the row takes its copy of the picture.
        QPainter(&ground).drawImage(topLeft, symbol);
        QTest::addRow("%s, off the middle", name)
            << ground << QRect(topLeft + QPoint(10, 10), symbol.size() - QSize(20, 20)) << payload << format;
    }
    // Read from the copy at half the size: the result must land on the symbol here.
    const Picture large = pictureOf(QRCode, 12);
    QTest::newRow("QR Code, noise, large")
        << withNoise(large.image, 90) << large.symbolRect << payload << Format::QRCode;
}

void TestThoroughScan::retries()
{
    QFETCH(QImage, image);
    QFETCH(QRect, symbolRect);
    QFETCH(QString, text);
    QFETCH(Format::BarcodeFormat, format);
    const bool firstTry = expectedOfReader("retries: read on the first try")
                              .toStringList()
                              .contains(QString::fromUtf8(QTest::currentDataTag()));
    // Checked in both directions: a row not listed must fail the plain scan, or the thorough scan
    // below would not be exercising a retry.
    QCOMPARE(ImageScanner::scan(image).hasContent(), firstTry);

    const ScanResult result = ImageScanner::scan(image, Format::NoFormat, thorough());
    QCOMPARE(result.text(), text);
    QCOMPARE(result.format(), format);
    // In the coordinates of the picture passed in, whichever copy was read.
    const QRect rect = result.boundingRect();
    QVERIFY2(symbolRect.adjusted(-3, -3, 3, 3).contains(rect), qPrintable(QDebug::toString(rect)));
    // The containment check alone would accept a small rectangle anywhere inside the symbol. For a
    // symbol 100 pixels wide this asks for at least 76.
    if (format != Format::Code128)
        QVERIFY2(rect.width() > symbolRect.width() * 3 / 4, qPrintable(QDebug::toString(rect)));
    QCOMPARE(result.corners().size(), 4);
    // Corners are fractional while rect has whole pixels, hence the half pixel of slack.
    for (const QPointF &corner : result.corners())
        QVERIFY(QRectF(rect).adjusted(-0.5, -0.5, 0.5, 0.5).contains(corner));
}

void TestThoroughScan::retriesKeepTheFilter()
{
    const QImage image = invertedGrey(pictureOf(QRCode, 4).image);
    // Retries must not widen the formats asked for. The second scan shows that the same picture is
    // readable once its format is allowed, so the empty result here comes from the filter.
    QVERIFY(!ImageScanner::scan(image, Format::EAN13 | Format::DataMatrix, thorough()).hasContent());
    QCOMPARE(ImageScanner::scan(image, Format::QRCode, thorough()).text(), payload);
}

void TestThoroughScan::nothingToRead_data()
{
    QTest::addColumn<QImage>("image");
    QTest::newRow("null image") << QImage();
    QImage pixel(1, 1, QImage::Format_RGB32);
    pixel.fill(Qt::black);
    QTest::newRow("one pixel") << pixel;
    QImage line(300, 1, QImage::Format_Grayscale8);
    line.fill(0);
    QTest::newRow("one line") << line;
    QTest::newRow("one column") << QImage(1, 300, QImage::Format_Grayscale8);
    QImage blank(900, 700, QImage::Format_RGB32);
    blank.fill(Qt::white);
    QTest::newRow("blank, larger than enlarged") << blank;
    QTest::newRow("noise") << withNoise(blank, 127);
    QImage alpha(100, 100, QImage::Format_Alpha8);
    alpha.fill(0);
    QTest::newRow("Alpha8") << alpha;
    QTest::newRow("reader throws") << QImage(QStringLiteral(TARVIK_FIXTURES "/aztec-detector-throws.png"));
}

void TestThoroughScan::nothingToRead()
{
    QFETCH(QImage, image);
    // The whole result is compared, not hasContent() alone. In the row whose reader throws, the
    // call also has to return normally.
    QVERIFY(ImageScanner::scan(image, Format::NoFormat, thorough()) == ScanResult());
}

QTEST_MAIN(TestThoroughScan)
#include "tst_thoroughscan.moc"
