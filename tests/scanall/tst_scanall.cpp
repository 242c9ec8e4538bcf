/*
 * Draws barcode symbols into pictures, hands them to ImageScanner::scanAll() and compares what
 * comes back: content, format, order and frame. Data functions fill a table whose rows QTest feeds
 * one at a time to the test of the same name, which fetches them by column name. Scenes come from
 * sceneOf(), which also records where it placed each symbol, so expected values are taken from the
 * drawing itself. Where the outcome depends on the barcode reader in use, the expectation comes
 * from expectedOfReader() instead of a literal. The tests share no state.
 */
#include "readerexpectations.h"
#include "scannerformat.h"
#include "scenepictures.h"

#include <Tarvik/ImageScanner>

#include <QPainter>
#include <QTest>

using namespace Tarvik;
using namespace TestSupport;

using SymbolList = QList<std::pair<BarcodeType, QString>>;
// Lets QTest carry a symbol list as a column value. The alias is needed here: the comma inside the
// std::pair would split the macro's argument in two.
Q_DECLARE_METATYPE(SymbolList)

namespace {

// Keeps the order of the results, so that one comparison with a list checks number, order and
// content together.
QStringList texts(const QList<ScanResult> &results)
{
    QStringList list;
    for (const ScanResult &result : results)
        list << result.text();
    return list;
}

// The options for the scans that may retry; the other settings keep their defaults.
ScanOptions thorough()
{
    ScanOptions options;
    options.setThorough(true);
    return options;
}

} // namespace

class TestScanAll : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void severalSymbols_data();
    void severalSymbols();
    void sameContentTwice();
    void oneSymbolOnce_data();
    void oneSymbolOnce();
    void formatFilter_data();
    void formatFilter();
    void dataBarPhotos_data();
    void dataBarPhotos();
    void thoroughRetries();
    void readingOrder();
    void linearFrames_data();
    void linearFrames();
    void nothingToRead_data();
    void nothingToRead();
};

void TestScanAll::severalSymbols_data()
{
    QTest::addColumn<SymbolList>("symbols");
    QTest::addColumn<int>("perRow");
    // The last value of a row is how many symbols sceneOf() puts side by side: four symbols at 2
    // make two lines of two, read left to right and then down.
    QTest::newRow("four 2-D symbols") << SymbolList {{QRCode, QStringLiteral("first QR")},
                                                     {DataMatrix, QStringLiteral("Data Matrix two")},
                                                     {QRCode, QStringLiteral("third QR")},
                                                     {PDF417, QStringLiteral("PDF417 four")}}
                                      << 2;
    // With one symbol a line the reading order is purely top to bottom. The EAN-13 payload has
    // twelve digits, without the check digit.
    QTest::newRow("three linear symbols in a column")
        << SymbolList {{Code128, QStringLiteral("LINE-ONE-128")},
                       {Code39, QStringLiteral("LINE TWO 39")},
                       {EAN13, QStringLiteral("400638133393")}}
        << 1;
    QTest::newRow("two linear symbols side by side")
        << SymbolList {{Code128, QStringLiteral("LEFT 128")}, {Code93, QStringLiteral("RIGHT 93")}} << 2;
    QTest::newRow("mixed, two rows") << SymbolList {{QRCode, QStringLiteral("mixed QR")},
                                                    {Code128, QStringLiteral("MIXED-128")},
                                                    {Aztec, QStringLiteral("mixed Aztec")},
                                                    {DataMatrix, QStringLiteral("mixed DM")},
                                                    {Code39, QStringLiteral("MIXED 39")},
                                                    {EAN13, QStringLiteral("590123412345")}}
                                     << 3;
}

// Every symbol once, in reading order, each where it was drawn.
void TestScanAll::severalSymbols()
{
    QFETCH(SymbolList, symbols);
    QFETCH(int, perRow);
    const Scene scene = sceneOf(symbols, perRow);
    const QList<ScanResult> results = ImageScanner::scanAll(scene.image);
    QStringList expected;
    // Taken from the scene and not from the fetched column, so that expected text, type and
    // rectangle belong to the same entry.
    for (const PlacedSymbol &symbol : scene.symbols)
        expected << symbol.payload;
    // EAN-13 reads back with its check digit.
    for (QString &text : expected) {
        // The check digit weights the twelve digits 1 and 3 in turn: 400638133393 sums to 89, and
        // 1 more reaches 90; 590123412345 sums to 83, and 7 more reaches 90.
        if (text == u"400638133393")
            text += u'1';
        else if (text == u"590123412345")
            text += u'7';
    }
    // Has to come before the loop: a failed QCOMPARE leaves the test, so past this line both lists
    // have the same length and the index fits each of them.
    QCOMPARE(texts(results), expected);
    for (int i = 0; i < results.size(); ++i) {
        const PlacedSymbol &symbol = scene.symbols[i];
        QCOMPARE(results[i].format(), scannerFormatOf(symbol.type));
        // Two pixels of slack on each side for the reader's rounding. This bounds the frame from
        // outside only; linearFrames() checks that it is large enough.
        QVERIFY2(symbol.rect.adjusted(-2, -2, 2, 2).contains(results[i].boundingRect()),
                 qPrintable(QDebug::toString(results[i].boundingRect())));
    }
    // The colour depth of the picture must not change how many symbols are found.
    QCOMPARE(ImageScanner::scanAll(scene.image.convertToFormat(QImage::Format_Grayscale8)).size(),
             results.size());
}

void TestScanAll::sameContentTwice()
{
    const Scene scene = sceneOf({{QRCode, QStringLiteral("twice")},
                                 {QRCode, QStringLiteral("twice")},
                                 {Code128, QStringLiteral("TWICE")},
                                 {Code128, QStringLiteral("TWICE")}},
                                2);
    const QList<ScanResult> results = ImageScanner::scanAll(scene.image);
    QCOMPARE(texts(results), QStringList({u"twice"_qs, u"twice"_qs, u"TWICE"_qs, u"TWICE"_qs}));
    // Equal texts cannot tell the two QR Codes apart, so their frames do: the first result lies
    // wholly to the left of the second, not on the same symbol again.
    QVERIFY(results[0].boundingRect().right() < results[1].boundingRect().left());
}

void TestScanAll::oneSymbolOnce_data()
{
    QTest::addColumn<BarcodeType>("type");
    QTest::addColumn<QString>("payload");
    QTest::newRow("QR Code") << QRCode << QStringLiteral("only one");
    QTest::newRow("Code 128") << Code128 << QStringLiteral("ONLY ONE");
    QTest::newRow("Code 39") << Code39 << QStringLiteral("ONLY ONE");
    QTest::newRow("PDF417") << PDF417 << QStringLiteral("only one");
}

// A symbol is found on many lines and by several searches; it is listed once.
void TestScanAll::oneSymbolOnce()
{
    QFETCH(BarcodeType, type);
    QFETCH(QString, payload);
    const QImage image = withMargin(symbolImage(type, payload, 3), 30);
    const QList<ScanResult> results = ImageScanner::scanAll(image);
    // The count is settled first, as results[0] needs a result to exist.
    QCOMPARE(results.size(), 1);
    QCOMPARE(results[0].text(), payload);
    // Compares whole results, not only texts: where there is a single symbol, scan() and scanAll()
    // must agree on it.
    QVERIFY(results[0] == ImageScanner::scan(image));
}

void TestScanAll::formatFilter_data()
{
    QTest::addColumn<Format::BarcodeFormats>("formats");
    QTest::addColumn<QStringList>("found");
    // An empty set of formats means no restriction, so the whole scene is expected.
    QTest::newRow("every format") << Format::BarcodeFormats()
                                  << QStringList {u"QR"_qs, u"CODE-128"_qs, u"DM"_qs};
    // A row's value must have the column's own type, so a lone format is wrapped in the flags type
    // before it is streamed.
    QTest::newRow("QR Code") << Format::BarcodeFormats(Format::QRCode) << QStringList {u"QR"_qs};
    QTest::newRow("linear") << Format::BarcodeFormats(Format::Code128 | Format::EAN13)
                            << QStringList {u"CODE-128"_qs};
    // The result follows the picture, not the filter: Code 128 stands above the Data Matrix symbol
    // and comes first, although the filter names it last.
    QTest::newRow("Data Matrix and Code 128")
        << (Format::DataMatrix | Format::Code128) << QStringList {u"CODE-128"_qs, u"DM"_qs};
    QTest::newRow("none of them") << Format::BarcodeFormats(Format::Aztec | Format::ITF) << QStringList();
    // The counterpart of the first row: a filter that is not empty but names no known format finds
    // nothing, and must not be taken for no filter.
    QTest::newRow("only bits without a key") << Format::BarcodeFormats(0x20000) << QStringList();
}

void TestScanAll::formatFilter()
{
    QFETCH(Format::BarcodeFormats, formats);
    QFETCH(QStringList, found);
    const Scene scene = sceneOf({{QRCode, QStringLiteral("QR")},
                                 {Code128, QStringLiteral("CODE-128")},
                                 {DataMatrix, QStringLiteral("DM")}},
                                1);
    QCOMPARE(texts(ImageScanner::scanAll(scene.image, formats)), found);
}

void TestScanAll::dataBarPhotos_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QVariant>("content");
    QTest::newRow("DataBar") << QStringLiteral(TARVIK_FIXTURES "/databar-tilted.png")
                             << TestSupport::expectedOfReader("DataBar photo");
    QTest::newRow("DataBar Expanded") << QStringLiteral(TARVIK_FIXTURES "/databar-expanded-tilted.png")
                                      << TestSupport::expectedOfReader("DataBar Expanded photo");
}

// Photographs on which ZXing 1.4 aborts the process unless DataBar is read alone.
void TestScanAll::dataBarPhotos()
{
    QFETCH(QString, file);
    QFETCH(QVariant, content);
    const QList<ScanResult> results = ImageScanner::scanAll(QImage(file));
    QCOMPARE(results.size(), 1);
    // Compared apart from the value, because QVariant's equality can hold between different types,
    // numbers for example.
    QCOMPARE(results.first().content().typeId(), content.typeId());
    QCOMPARE(results.first().content(), content);
}

void TestScanAll::thoroughRetries()
{
    const Scene scene = sceneOf({{QRCode, QStringLiteral("light")}, {Code128, QStringLiteral("ON DARK")}}, 2);
    const QImage inverted = invertedGrey(scene.image);
    // Whether a single search reads light symbols on a dark ground depends on the reader, so this
    // list is looked up and not written out.
    QCOMPARE(texts(ImageScanner::scanAll(inverted)),
             TestSupport::expectedOfReader("light on dark scene: first search").toStringList());
    const QList<ScanResult> results = ImageScanner::scanAll(inverted, Format::NoFormat, thorough());
    QCOMPARE(texts(results), TestSupport::expectedOfReader("light on dark scene: thorough").toStringList());
    // Found on the first try: the retries are not reached.
    QCOMPARE(texts(ImageScanner::scanAll(scene.image, Format::NoFormat, thorough())),
             QStringList({u"light"_qs, u"ON DARK"_qs}));
}

namespace {

// A symbol drawn turned by `degrees` about its middle, placed with its middle at `centre`.
void drawTurned(QPainter &painter, const QImage &symbol, QPointF centre, qreal degrees)
{
    // Painter transforms apply to what is drawn after them: the origin moves to the centre first,
    // then the axes turn about it, and the image goes half its size up and left of the origin.
    // Rotating before translating would swing the centre away. Positive degrees turn clockwise, as
    // y grows downwards.
    painter.save();
    painter.translate(centre);
    painter.rotate(degrees);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QPointF(-symbol.width() / 2.0, -symbol.height() / 2.0), symbol);
    painter.restore();
}

} // namespace

// Top to bottom by each symbol's own extent, left to right within a line: a tilted
// linear symbol and a symbol that only the tile search finds are placed where they are.
void TestScanAll::readingOrder()
{
    QImage picture(900, 760, QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        // Lives in a block of its own so that painting has ended before the picture is scanned.
        QPainter painter(&picture);
        painter.drawImage(QPoint(40, 40), symbolImage(QRCode, QStringLiteral("top left"), 4));
        // Ten pixels lower than the QR Code, yet in the same line: their extents overlap in
        // height, so left to right decides between them.
        painter.drawImage(QPoint(720, 50), symbolImage(DataMatrix, QStringLiteral("top right"), 4));
        drawTurned(painter, symbolImage(EAN13, QStringLiteral("400638133393"), 3), QPointF(450, 380), 8);
        painter.drawImage(QPoint(80, 600), symbolImage(PDF417, QStringLiteral("bottom"), 3));
    }
    const QList<ScanResult> results = ImageScanner::scanAll(picture);
    QCOMPARE(texts(results),
             QStringList({u"top left"_qs, u"top right"_qs, u"4006381333931"_qs, u"bottom"_qs}));
}

void TestScanAll::linearFrames_data()
{
    QTest::addColumn<BarcodeType>("type");
    QTest::addColumn<QString>("payload");
    QTest::addColumn<qreal>("degrees");
    QTest::newRow("Code 128 upright") << Code128 << QStringLiteral("FRAMED-128") << 0.0;
    QTest::newRow("EAN-13 turned -8 degrees") << EAN13 << QStringLiteral("400638133393") << -8.0;
    QTest::newRow("Code 39 turned 8 degrees") << Code39 << QStringLiteral("TILT 39") << 8.0;
    QTest::newRow("Code 128 turned -4 degrees") << Code128 << QStringLiteral("TILT-128") << -4.0;
}

// The frame of a linear symbol covers its bars, not only the lines that read it, and
// turns with them; scan() and scanAll() frame it alike.
void TestScanAll::linearFrames()
{
    QFETCH(BarcodeType, type);
    QFETCH(QString, payload);
    QFETCH(qreal, degrees);
    const QImage symbol = symbolImage(type, payload, 3);
    // A square as wide as the symbol plus 200 pixels leaves room on each side when the symbol is
    // turned by up to 8 degrees.
    QImage picture(symbol.width() + 200, symbol.width() + 200, QImage::Format_RGB32);
    picture.fill(Qt::white);
    const QPointF centre(picture.width() / 2.0, picture.height() / 2.0);
    {
        QPainter painter(&picture);
        drawTurned(painter, symbol, centre, degrees);
    }
    const ScanResult result = ImageScanner::scan(picture);
    QVERIFY(result.hasContent());
    // value(0) yields a default result for an empty list, so a scan that finds nothing fails the
    // comparison instead of indexing past the end.
    QCOMPARE(ImageScanner::scanAll(picture).value(0), result);
    // The orientation has the sign of QPainter's rotation, clockwise positive; one degree of error
    // is accepted.
    QVERIFY2(std::abs(result.orientation() - degrees) <= 1,
             qPrintable(QString::number(result.orientation())));

    // The bars in the symbol as drawn, before it was turned.
    const QImage row
        = symbol.copy(0, symbol.height() / 2, symbol.width(), 1).convertToFormat(QImage::Format_Grayscale8);
    // Walks in from the left over light pixels to the first dark one. The grey format has one byte
    // a pixel, and the loops end because the middle row of a symbol crosses its bars.
    int first = 0;
    while (row.constScanLine(0)[first] > 128)
        ++first;
    int last = row.width() - 1;
    while (row.constScanLine(0)[last] > 128)
        --last;
    // The middle of the bars, as an offset from the image's middle, turned like the drawing and
    // moved to the centre. For an image 260 wide with bars from 33 to 228, (33 + 228 + 1) / 2 -
    // 130 puts it 1 pixel to the right before turning.
    const QPointF barsMiddle
        = QTransform().rotate(degrees).map(QPointF((first + last + 1) / 2.0 - symbol.width() / 2.0, 0))
        + centre;

    const QPolygonF corners = result.corners();
    // Corners run round the symbol from its top left: 0 to 1 is the top edge along the bars' row,
    // 0 to 3 the left edge down a bar.
    const qreal height = QLineF(corners[0], corners[3]).length();
    const qreal width = QLineF(corners[0], corners[1]).length();
    const QString frame = QDebug::toString(corners);
    QVERIFY2(std::abs(height - symbol.height()) <= 3, qPrintable(frame));
    QVERIFY2(std::abs(width - (last - first)) <= 3, qPrintable(frame));
    // The mean of four corners is the middle of the frame; it catches a frame of the right size in
    // the wrong place.
    const QPointF middle = (corners[0] + corners[1] + corners[2] + corners[3]) / 4;
    QVERIFY2(QLineF(middle, barsMiddle).length() < 2, qPrintable(frame));
    // The rectangle is the smallest of whole pixels that holds the frame, both edges
    // inclusive.
    const QRect rect = result.boundingRect();
    const QRectF frameBounds = corners.boundingRect();
    // Left and top are rounded down, right and bottom up. A frame from 12.4 to 87.3 needs 12 and
    // 88: 11 fails, as it is not above 11.4, and 89 fails, as it is not below 88.3.
    QVERIFY2(rect.left() <= frameBounds.left() && rect.left() > frameBounds.left() - 1, qPrintable(frame));
    QVERIFY2(rect.top() <= frameBounds.top() && rect.top() > frameBounds.top() - 1, qPrintable(frame));
    QVERIFY2(rect.right() >= frameBounds.right() && rect.right() < frameBounds.right() + 1,
             qPrintable(frame));
    QVERIFY2(rect.bottom() >= frameBounds.bottom() && rect.bottom() < frameBounds.bottom() + 1,
             qPrintable(frame));
}

void TestScanAll::nothingToRead_data()
{
    QTest::addColumn<QImage>("image");
    QTest::newRow("null image") << QImage();
    QImage pixel(1, 1, QImage::Format_RGB32);
    pixel.fill(Qt::black);
    QTest::newRow("one pixel") << pixel;
    QImage blank(400, 300, QImage::Format_RGB32);
    blank.fill(Qt::white);
    QTest::newRow("blank") << blank;
    QTest::newRow("noise") << withNoise(blank, 127);
    QTest::newRow("reader throws") << QImage(QStringLiteral(TARVIK_FIXTURES "/aztec-detector-throws.png"));
}

void TestScanAll::nothingToRead()
{
    QFETCH(QImage, image);
    QVERIFY(ImageScanner::scanAll(image).isEmpty());
    // The retries look at more versions of the picture and must not make up a symbol in any of
    // these either.
    QVERIFY(ImageScanner::scanAll(image, Format::NoFormat, thorough()).isEmpty());
}

QTEST_MAIN(TestScanAll)
#include "tst_scanall.moc"
