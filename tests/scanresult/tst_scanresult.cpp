/*
 * Tests the value type ScanResult and the bridge between Tarvik's barcode formats and those of the
 * ZXing reader. Results are mostly built from hand-made symbols by reportedSymbol() and
 * scanResultFromReader(), so content, format and corners are known exactly and no decoding is
 * involved; readFromPicture() instead draws a QR Code, has the reader decode it and follows the
 * outcome through the same conversion. The format tests work on sets of keys, translating them to
 * the reader's formats and back. Qt Test runs a test once for each row of its _data() slot, and
 * the tests share only constants, so none depends on another having run.
 */
#include "imagescanner_p.h"
#include "scanresult.h"
#include "zxingbridge_p.h"

#include <Tarvik/Barcode>

#include <QMetaEnum>
#include <QPainter>
#include <QTest>

using namespace Tarvik;

using Corners = std::array<QPoint, 4>;

// Lets QVariant carry these types, which addColumn() and QFETCH rely on. The alias Corners is
// needed here: the comma in std::array<QPoint, 4> would split the macro's argument in two.
Q_DECLARE_METATYPE(ZXing::BarcodeFormat)
Q_DECLARE_METATYPE(Corners)

namespace {

// A symbol as the reader reports it: text (a QString) or binary data (a QByteArray)
// lying between four corners.
ReaderSymbol reportedSymbol(const QVariant &content, const Corners &corners,
                            Format::BarcodeFormat format = Format::QRCode)
{
    // The identifier is "]Q1" whatever the format passed in, so a symbol made here as ITF or Aztec
    // still carries it.
    return ReaderSymbol {content, corners, format, QStringLiteral("]Q1"), QString(), QString()};
}

const QString hello = QStringLiteral("HELLO");

// The reader's names: those of DataBar changed in 3.0, where the reader reports the
// kind of DataBar it read, and sets of formats are named All... there.
#if ZXING_VERSION_MAJOR >= 3
constexpr ZXing::BarcodeFormat readerDataBar = ZXing::BarcodeFormat::DataBarOmni;
constexpr ZXing::BarcodeFormat readerDataBarExpanded = ZXing::BarcodeFormat::DataBarExp;
constexpr ZXing::BarcodeFormat linearCodes = ZXing::BarcodeFormat::AllLinear;
#else
constexpr ZXing::BarcodeFormat readerDataBar = ZXing::BarcodeFormat::DataBar;
constexpr ZXing::BarcodeFormat readerDataBarExpanded = ZXing::BarcodeFormat::DataBarExpanded;
constexpr ZXing::BarcodeFormat linearCodes = ZXing::BarcodeFormat::LinearCodes;
#endif

// The order is top left, top right, bottom right, bottom left, as for an upright symbol. The
// points name pixels, so a side from 10 to 30 covers 21 pixels.
const Corners square {QPoint {10, 20}, QPoint {30, 20}, QPoint {30, 40}, QPoint {10, 40}};

// A QR Code of `content` (text or bytes), a quarter turn clockwise `turns` times, on a
// light picture.
QImage qrCodePicture(const QVariant &content, int turns)
{
    // The type held by the variant picks the overload: a QString is encoded as text, anything else
    // as raw bytes. Callers therefore have to pass a real QByteArray for binary content.
    std::optional<Barcode> barcode = Barcode::create(QRCode);
    if (content.typeId() == QMetaType::QString)
        barcode->setData(content.toString());
    else
        barcode->setData(content.toByteArray());
    // Four times the minimum size gives the reader several pixels for each module. Rotation by a
    // positive angle is clockwise on screen, as y grows downwards.
    const QImage symbol
        = barcode->toImage(barcode->minimumSize() * 4).transformed(QTransform().rotate(90 * turns));
    // With the symbol drawn at (30, 20), the extra 60 x 40 pixels leave a margin of 30 at the left
    // and right and 20 above and below, beyond what the symbol image brings itself.
    QImage picture(symbol.size() + QSize(60, 40), QImage::Format_Grayscale8);
    // A new QImage has uninitialised pixels, so the margin has to be filled before drawing.
    picture.fill(Qt::white);
    // The painter is a temporary that ends with this statement, so painting is finished before the
    // picture is returned.
    QPainter(&picture).drawImage(30, 20, symbol);
    return picture;
}

} // namespace

class TestScanResult : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void emptyResult();
    void equality();
    void copiesShareValue();
    void metaType();
    void gadgetProperties();

    void invalidReaderResult();
    void textContent_data();
    void textContent();
    void binaryContent_data();
    void binaryContent();
    void readFromPicture_data();
    void readFromPicture();
    void boundingRect_data();
    void boundingRect();
    void formatOfResult();
    void corners_data();
    void corners();
    void positionInEquality();

    void formatTable_data();
    void formatTable();
    void readerFormatsForFilters_data();
    void readerFormatsForFilters();
    void formatFromUnknownReaderFormat_data();
    void formatFromUnknownReaderFormat();
    void decodeHints_data();
    void decodeHints();
    void flagKeys();
};

void TestScanResult::emptyResult()
{
    const ScanResult result;
    QVERIFY(!result.hasContent());
    QVERIFY(!result.hasText());
    QVERIFY(!result.hasBinaryData());
    QVERIFY(result.content().isNull());
    QVERIFY(result.text().isNull());
    QVERIFY(result.binaryData().isNull());
    QCOMPARE(result.format(), Format::NoFormat);
    QCOMPARE(result.boundingRect(), QRect());
    // A default QRect runs from (0, 0) to (-1, -1), which makes its width and height 0 and not 1.
    QCOMPARE(result.boundingRect().width(), 0);
    QCOMPARE(result.boundingRect().height(), 0);
    QVERIFY(ScanResult() == ScanResult()); // different records, equal values
}

void TestScanResult::equality()
{
    // Each comparison below changes one aspect of the symbol against this result: first none, then
    // a letter, the format and the position.
    const ScanResult result = scanResultFromReader(reportedSymbol(hello, square), QTransform());
    QVERIFY(result == scanResultFromReader(reportedSymbol(hello, square), QTransform()));
    QVERIFY(!(result == ScanResult()));

    QVERIFY(!(result == scanResultFromReader(reportedSymbol(QStringLiteral("HELLo"), square), QTransform())));
    QVERIFY(!(result == scanResultFromReader(reportedSymbol(hello, square, Format::Aztec), QTransform())));
    // One edge moved by one pixel.
    Corners wider = square;
    // Corners 1 and 2 are the two on the right, so the symbol stays a rectangle and its right edge
    // moves from 30 to 31.
    wider[1].rx() = 31;
    wider[2].rx() = 31;
    QVERIFY(!(result == scanResultFromReader(reportedSymbol(hello, wider), QTransform())));
    // The same bytes as text and as binary data are different contents.
    const QByteArray withZero("HELLO\0", 6);
    QVERIFY(!(scanResultFromReader(reportedSymbol(withZero, square), QTransform())
              == scanResultFromReader(reportedSymbol(hello, square), QTransform())));
}

void TestScanResult::copiesShareValue()
{
    ScanResult copy;
    {
        // The source lives only in this inner block. The copy is read after the source is gone, so
        // it fails here if a copy merely refers to the object it came from.
        const ScanResult result = scanResultFromReader(reportedSymbol(hello, square), QTransform());
        copy = result;
        const ScanResult constructed(result);
        QVERIFY(constructed == result);
    }
    QCOMPARE(copy.text(), QStringLiteral("HELLO"));
    QCOMPARE(copy.format(), Format::QRCode);
}

void TestScanResult::metaType()
{
    // Looking a type up by name works only once it is registered, so this checks the registration
    // as well as the exact, namespace-qualified name.
    const QMetaType type = QMetaType::fromName("Tarvik::ScanResult");
    QVERIFY(type.isValid());
    QCOMPARE(type, QMetaType::fromType<ScanResult>());
    // QVariant compares custom types through the operator== known to their metatype. Without it,
    // the two variants with equal results below would compare unequal.
    QVERIFY(type.isEqualityComparable());

    const ScanResult result = scanResultFromReader(reportedSymbol(hello, square), QTransform());
    const QVariant variant = QVariant::fromValue(result);
    QCOMPARE(variant.value<ScanResult>().text(), QStringLiteral("HELLO"));
    QVERIFY(variant
            == QVariant::fromValue(scanResultFromReader(reportedSymbol(hello, square), QTransform())));
    QVERIFY(variant != QVariant::fromValue(ScanResult()));

    QCOMPARE(QMetaType::fromName("Tarvik::Format::BarcodeFormat"),
             QMetaType::fromType<Format::BarcodeFormat>());
    // A QFlags type is registered under its template name; the alias BarcodeFormats has to lead to
    // that same type, as the next check shows.
    QCOMPARE(QMetaType::fromType<Format::BarcodeFormats>().name(), "QFlags<Tarvik::Format::BarcodeFormat>");
    QCOMPARE(QMetaType::fromName("Tarvik::Format::BarcodeFormats"),
             QMetaType::fromType<Format::BarcodeFormats>());
}

void TestScanResult::gadgetProperties()
{
    const QMetaObject &meta = ScanResult::staticMetaObject;
    // The order counts, because the loop compares the property at each index with the name at that
    // index. A property added to the gadget needs its name at the same place in this list.
    const QList<QByteArray> expected {
        "hasContent",          "content", "hasText",          "text",       "hasBinaryData",
        "binaryData",          "format",  "boundingRect",     "corners",    "orientation",
        "symbologyIdentifier", "gs1",     "gs1ElementString", "formatName", "decodedText"};
    // The offset leaves out properties inherited from a base gadget, so only those declared by
    // ScanResult itself are counted.
    QCOMPARE(meta.propertyCount() - meta.propertyOffset(), expected.size());

    const ScanResult result = scanResultFromReader(reportedSymbol(hello, square), QTransform());
    for (int i = 0; i < expected.size(); ++i) {
        const QMetaProperty property = meta.property(meta.propertyOffset() + i);
        QCOMPARE(property.name(), expected.at(i));
        // Results are read-only values: no property may have a setter, and a gadget has no signals
        // to announce a change.
        QVERIFY(!property.isWritable());
        QVERIFY(!property.hasNotifySignal());
    }
    // The type name must be fully qualified, since it is what the meta-object system looks the
    // enum up by.
    QCOMPARE(meta.property(meta.indexOfProperty("format")).typeName(), "Tarvik::Format::BarcodeFormat");
    QCOMPARE(meta.property(meta.indexOfProperty("text")).readOnGadget(&result).toString(),
             QStringLiteral("HELLO"));
    QCOMPARE(meta.property(meta.indexOfProperty("boundingRect")).readOnGadget(&result).toRect(),
             result.boundingRect());
    QCOMPARE(meta.property(meta.indexOfProperty("corners")).readOnGadget(&result).value<QPolygonF>(),
             result.corners());
    QCOMPARE(meta.property(meta.indexOfProperty("orientation")).readOnGadget(&result).toInt(), 0);
}

void TestScanResult::invalidReaderResult()
{
    QVERIFY(readerSymbol(ReaderResult()).content.isNull());
    QVERIFY(scanResultFromReader(ReaderResult(), QTransform()) == ScanResult());
    // The transform must leave no trace on an empty result. If default corners were mapped, a
    // pixel at (0, 0) would land on row 99 and the result would no longer equal ScanResult().
    QVERIFY(scanResultFromReader(ReaderResult(), QTransform().scale(1, -1).translate(0, -100))
            == ScanResult());
}

void TestScanResult::textContent_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("ASCII") << QStringLiteral("HELLO");
    QTest::newRow("letters beyond ASCII") << QStringLiteral(u"Grüße");
}

void TestScanResult::textContent()
{
    QFETCH(QString, text);
    const ScanResult result = scanResultFromReader(reportedSymbol(text, square), QTransform());
    QVERIFY(result.hasContent());
    QVERIFY(result.hasText());
    QCOMPARE(result.text(), text);
    QCOMPARE(result.content(), QVariant(text));
    QVERIFY(!result.hasBinaryData());
    // The accessor for the other kind of content returns null, not a converted copy of the text.
    QVERIFY(result.binaryData().isNull());
}

void TestScanResult::binaryContent_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The explicit length is needed: without it QByteArray would stop at the first zero byte,
    // keeping only "a" here and nothing in the next row.
    QTest::newRow("zero bytes inside") << QByteArray("a\0b\xff\xfe", 5);
    QTest::newRow("starts with zero") << QByteArray("\0\x01\x80\x81", 4);
}

void TestScanResult::binaryContent()
{
    QFETCH(QByteArray, bytes);
    const ScanResult result = scanResultFromReader(reportedSymbol(bytes, square), QTransform());
    QVERIFY(result.hasContent());
    QVERIFY(result.hasBinaryData());
    QCOMPARE(result.binaryData(), bytes);
    QVERIFY(!result.hasText());
    QVERIFY(result.text().isNull());
}

// What the reader itself reports, read from pictures: the content as text or as bytes
// by the reader's content type, the corners as the reader gives them, and the
// orientation as the reader measures it.
void TestScanResult::readFromPicture_data()
{
    QTest::addColumn<QVariant>("content");
    QTest::addColumn<int>("turns");
    QTest::addColumn<int>("orientation");
    // The content is wrapped in a QVariant explicitly because the type streamed into a row has to
    // match the column's type exactly; a bare QString would not.
    QTest::newRow("ASCII, upright") << QVariant(QStringLiteral("HELLO")) << 0 << 0;
    QTest::newRow("letters beyond ASCII, a quarter turn") << QVariant(QStringLiteral(u"Grüße")) << 1 << 90;
    QTest::newRow("zero bytes inside, upside down") << QVariant(QByteArray("a\0b\xff\xfe", 5)) << 2 << 180;
    // Three quarter turns are 270 degrees clockwise, which is reported as -90.
    QTest::newRow("starts with zero, three quarter turns")
        << QVariant(QByteArray("\0\x01\x80\x81", 4)) << 3 << -90;
}

void TestScanResult::readFromPicture()
{
    QFETCH(QVariant, content);
    QFETCH(int, turns);
    QFETCH(int, orientation);
    const ReaderResult read
        = readBarcodeFromImage(qrCodePicture(content, turns), ReadRequest::of(Format::QRCode));
    // Stops the row here if nothing was read, since the content and position below mean something
    // only for a valid result.
    QVERIFY(read.isValid());
    const ReaderSymbol symbol = readerSymbol(read);
    // Text handed over as bytes, or bytes as text, fails at this point, before the contents are
    // compared.
    QCOMPARE(symbol.content.typeId(), content.typeId());
    QCOMPARE(symbol.content, content);
    QCOMPARE(symbol.format, Format::QRCode);
    // Only the prefix is fixed for QR Code. The character after it depends on how the symbol
    // encodes its data, which differs between the rows.
    QVERIFY2(symbol.identifier.startsWith(u"]Q"), qPrintable(symbol.identifier));
    // Corners are compared index by index, not as a set, because their order tells which way the
    // symbol is turned.
    for (int i = 0; i < 4; ++i)
        QCOMPARE(symbol.corners[size_t(i)], QPoint(read.position()[i].x, read.position()[i].y));
    const ScanResult result = scanResultFromReader(read, QTransform());
    // The first check ties the result to the reader's own measurement, the second to the known
    // rotation of the picture, so an error common to both would still show.
    QCOMPARE(result.orientation(), read.orientation());
    QCOMPARE(result.orientation(), orientation);
}

void TestScanResult::boundingRect_data()
{
    QTest::addColumn<Corners>("corners");
    QTest::addColumn<QTransform>("transform");
    QTest::addColumn<QRect>("rect");
    // Both end pixels belong to the rectangle: 30 - 10 + 1 = 21.
    QTest::newRow("square, identity") << square << QTransform() << QRect(10, 20, 21, 21);
    // No corner of the tilted square is a corner of the rectangle. Its extremes are 5 and 35 on
    // both axes, giving 35 - 5 + 1 = 31.
    QTest::newRow("rotated corners") << Corners {QPoint {20, 5}, QPoint {35, 20}, QPoint {20, 35},
                                                 QPoint {5, 20}}
                                     << QTransform() << QRect(5, 5, 31, 31);
    // All four corners lie on row 7, yet the rectangle is 1 high and not 0, so it is not empty.
    QTest::newRow("linear symbol, one line")
        << Corners {QPoint {10, 7}, QPoint {90, 7}, QPoint {90, 7}, QPoint {10, 7}} << QTransform()
        << QRect(10, 7, 81, 1);
    // QTransform applies the call written last first: y becomes y - 100 and is then negated,
    // giving 100 - y. The pixel rows 20 to 40 become 79 to 59, so the top is 59 and the height
    // stays 21.
    QTest::newRow("flipped in a picture 100 high")
        << square << QTransform().scale(1, -1).translate(0, -100) << QRect(10, 59, 21, 21);
}

void TestScanResult::boundingRect()
{
    QFETCH(Corners, corners);
    QFETCH(QTransform, transform);
    QFETCH(QRect, rect);
    QCOMPARE(scanResultFromReader(reportedSymbol(hello, corners), transform).boundingRect(), rect);
}

void TestScanResult::formatOfResult()
{
    // The format comes from the symbol's format field and is not derived from its identifier,
    // which reads "]Q1" here too.
    QCOMPARE(scanResultFromReader(reportedSymbol(hello, square, Format::ITF), QTransform()).format(),
             Format::ITF);
    const ScanResult micro
        = scanResultFromReader(reportedSymbol(hello, square, Format::MicroQRCode), QTransform());
    QCOMPARE(micro.format(), Format::MicroQRCode);
    QVERIFY(micro.hasText());
    QCOMPARE(micro.boundingRect(), QRect(10, 20, 21, 21));
}

// Expected corners follow from mapping pixel centres. At half size, pixel (10, 20) has its centre
// at (10.5, 20.5), which doubles to (21, 41); taking the half pixel off again gives (20.5, 40.5).
// Mapping the bare position would give (20, 40).
void TestScanResult::corners_data()
{
    QTest::addColumn<Corners>("position");
    QTest::addColumn<QTransform>("transform");
    QTest::addColumn<QPolygonF>("corners");
    QTest::addColumn<int>("orientation");
    QTest::newRow("upright, identity")
        << square << QTransform() << QPolygonF({{10, 20}, {30, 20}, {30, 40}, {10, 40}}) << 0;
    // Read from the top right corner downwards: a quarter turn clockwise.
    const Corners quarterTurn {QPoint {30, 20}, QPoint {30, 40}, QPoint {10, 40}, QPoint {10, 20}};
    QTest::newRow("quarter turn") << quarterTurn << QTransform()
                                  << QPolygonF({{30, 20}, {30, 40}, {10, 40}, {10, 20}}) << 90;
    // The top edge runs from (30, 40) to (10, 40), thus to the left, which is 180 degrees.
    const Corners upsideDown {QPoint {30, 40}, QPoint {10, 40}, QPoint {10, 20}, QPoint {30, 20}};
    QTest::newRow("upside down") << upsideDown << QTransform()
                                 << QPolygonF({{30, 40}, {10, 40}, {10, 20}, {30, 20}}) << 180;
    // The top edge runs from (20, 5) to (35, 20), 15 to the right and 15 down, hence 45 degrees.
    const Corners tilted {QPoint {20, 5}, QPoint {35, 20}, QPoint {20, 35}, QPoint {5, 20}};
    QTest::newRow("tilted") << tilted << QTransform() << QPolygonF({{20, 5}, {35, 20}, {20, 35}, {5, 20}})
                            << 45;
    // Pixel rows 20 and 40 of a picture 100 high are rows 79 and 59 once flipped.
    QTest::newRow("flipped in a picture 100 high")
        << square << QTransform().scale(1, -1).translate(0, -100)
        << QPolygonF({{10, 79}, {30, 79}, {30, 59}, {10, 59}}) << 0;
    // Read from a copy at half the size: each pixel stands for a 2 x 2 block.
    QTest::newRow("read at half the size")
        << square << QTransform::fromScale(2, 2)
        << QPolygonF({{20.5, 40.5}, {60.5, 40.5}, {60.5, 80.5}, {20.5, 80.5}}) << 0;
}

void TestScanResult::corners()
{
    QFETCH(Corners, position);
    QFETCH(QTransform, transform);
    QFETCH(QPolygonF, corners);
    QFETCH(int, orientation);
    const ScanResult result = scanResultFromReader(reportedSymbol(hello, position), transform);
    QCOMPARE(result.corners(), corners);
    QCOMPARE(result.orientation(), orientation);
    // The rectangle holds every corner: both are mapped alike.
    const QRectF rect = QRectF(result.boundingRect()).adjusted(0, 0, -1, -1);
    // For the plain square the 21 pixel wide rectangle spans 10 to 31 as a QRectF; with 1 taken
    // off it spans 10 to 30, the range of the corner positions. Points on the edge count as
    // contained.
    for (const QPointF &corner : result.corners())
        QVERIFY2(rect.contains(corner), qPrintable(QDebug::toString(corner)));
    // An empty result shares the orientation 0 with an upright symbol, so only its missing corners
    // tell the two apart.
    QVERIFY(ScanResult().corners().isEmpty());
    QCOMPARE(ScanResult().orientation(), 0);
}

// Results are values: a symbol that turned in place is a different result, while its
// content stays the same.
void TestScanResult::positionInEquality()
{
    // The same four points as in square, starting one corner later. The bounding rectangles are
    // therefore equal, and only the order of the corners can make the results differ.
    const Corners turned {QPoint {30, 20}, QPoint {30, 40}, QPoint {10, 40}, QPoint {10, 20}};
    const ScanResult upright = scanResultFromReader(reportedSymbol(hello, square), QTransform());
    const ScanResult quarterTurn = scanResultFromReader(reportedSymbol(hello, turned), QTransform());
    QCOMPARE(upright.boundingRect(), quarterTurn.boundingRect());
    QVERIFY(!(upright == quarterTurn));
    QCOMPARE(upright.content(), quarterTurn.content());
    QVERIFY(QVariant::fromValue(upright) != QVariant::fromValue(quarterTurn));
}

// The keys keep their public values whatever the reader, and map onto the reader's
// formats and back through the bridge's table.
void TestScanResult::formatTable_data()
{
    // Each key is a single bit, from 0x1 to 0x10000, so that keys can be combined into sets. The
    // numbers are written out here so that renumbering a key fails the test.
    QTest::addColumn<Format::BarcodeFormat>("format");
    QTest::addColumn<int>("value");
    QTest::addColumn<ZXing::BarcodeFormat>("readerFormat"); // as the reader reports the symbology
    QTest::newRow("Aztec") << Format::Aztec << 0x1 << ZXing::BarcodeFormat::Aztec;
    QTest::newRow("Codabar") << Format::Codabar << 0x2 << ZXing::BarcodeFormat::Codabar;
    QTest::newRow("Code39") << Format::Code39 << 0x4 << ZXing::BarcodeFormat::Code39;
    QTest::newRow("Code93") << Format::Code93 << 0x8 << ZXing::BarcodeFormat::Code93;
    QTest::newRow("Code128") << Format::Code128 << 0x10 << ZXing::BarcodeFormat::Code128;
    // The reader's constant depends on its major version, while the public key and its value stay
    // the same.
    QTest::newRow("DataBar") << Format::DataBar << 0x20 << readerDataBar;
    QTest::newRow("DataBarExpanded") << Format::DataBarExpanded << 0x40 << readerDataBarExpanded;
    QTest::newRow("DataMatrix") << Format::DataMatrix << 0x80 << ZXing::BarcodeFormat::DataMatrix;
    QTest::newRow("EAN8") << Format::EAN8 << 0x100 << ZXing::BarcodeFormat::EAN8;
    QTest::newRow("EAN13") << Format::EAN13 << 0x200 << ZXing::BarcodeFormat::EAN13;
    QTest::newRow("ITF") << Format::ITF << 0x400 << ZXing::BarcodeFormat::ITF;
    QTest::newRow("MaxiCode") << Format::MaxiCode << 0x800 << ZXing::BarcodeFormat::MaxiCode;
    QTest::newRow("PDF417") << Format::PDF417 << 0x1000 << ZXing::BarcodeFormat::PDF417;
    QTest::newRow("QRCode") << Format::QRCode << 0x2000 << ZXing::BarcodeFormat::QRCode;
    QTest::newRow("UPCA") << Format::UPCA << 0x4000 << ZXing::BarcodeFormat::UPCA;
    QTest::newRow("UPCE") << Format::UPCE << 0x8000 << ZXing::BarcodeFormat::UPCE;
    QTest::newRow("MicroQRCode") << Format::MicroQRCode << 0x10000 << ZXing::BarcodeFormat::MicroQRCode;
}

void TestScanResult::formatTable()
{
    QFETCH(Format::BarcodeFormat, format);
    QFETCH(int, value);
    QFETCH(ZXing::BarcodeFormat, readerFormat);
    QCOMPARE(int(format), value);
    QCOMPARE(formatFromReader(readerFormat), format);
    // One key may stand for several of the reader's formats, so the set is not compared with
    // readerFormat. It has to be non-empty and to map back to exactly the key it was made from.
    const ZXing::BarcodeFormats asked = readerFormatsFor(format);
    QVERIFY(!asked.empty());
    QCOMPARE(formatsFromReader(asked), Format::BarcodeFormats(format));
}

void TestScanResult::readerFormatsForFilters_data()
{
    QTest::addColumn<Format::BarcodeFormats>("formats");
    QTest::addColumn<Format::BarcodeFormats>("asked"); // the keys of the reader's formats asked for
    QTest::newRow("QRCode | Aztec") << (Format::QRCode | Format::Aztec) << (Format::QRCode | Format::Aztec);
    // The plain translation turns NoFormat into an empty set. Its meaning of "every format" is
    // added later, by readerOptionsFor(), as decodeHints() checks.
    QTest::newRow("NoFormat: the empty set")
        << Format::BarcodeFormats(Format::NoFormat) << Format::BarcodeFormats(Format::NoFormat);
    // 0x1FFFF has the 17 lowest bits set, one for each key from 0x1 to 0x10000.
    QTest::newRow("all keys") << Format::BarcodeFormats(0x1FFFF) << Format::BarcodeFormats(0x1FFFF);
    // 0x7E0010 is 0x7E0000, six bits above the highest key, plus 0x10, which is Code128 and the
    // only one to survive.
    QTest::newRow("bits beyond the keys dropped")
        << Format::BarcodeFormats(0x7E0010) << Format::BarcodeFormats(Format::Code128);
}

void TestScanResult::readerFormatsForFilters()
{
    QFETCH(Format::BarcodeFormats, formats);
    QFETCH(Format::BarcodeFormats, asked);
    const ZXing::BarcodeFormats readerFormats = readerFormatsFor(formats);
    // Checked apart from the mapping below, because reader formats without a key could otherwise
    // go unnoticed: they too might map back to NoFormat.
    QCOMPARE(readerFormats.empty(), asked == Format::NoFormat);
    QCOMPARE(formatsFromReader(readerFormats), asked);
}

void TestScanResult::formatFromUnknownReaderFormat_data()
{
    QTest::addColumn<ZXing::BarcodeFormat>("readerFormat");
    QTest::newRow("None") << ZXing::BarcodeFormat::None;
    QTest::newRow("the bits of two formats at once") << ZXing::BarcodeFormat(0x2001);
    QTest::newRow("the linear formats") << linearCodes;
}

void TestScanResult::formatFromUnknownReaderFormat()
{
    QFETCH(ZXing::BarcodeFormat, readerFormat);
    // formatFromReader() looks up one symbology, so a value that names none or a whole group gives
    // NoFormat, not a guess at one of its members.
    QCOMPARE(formatFromReader(readerFormat), Format::NoFormat);
}

void TestScanResult::decodeHints_data()
{
    QTest::addColumn<Format::BarcodeFormats>("formats");
    QTest::addColumn<bool>("reads");
    QTest::addColumn<Format::BarcodeFormats>("asked");
    // Unlike in readerFormatsForFilters(), NoFormat here ends up as all 17 keys, since a request
    // without a filter reads everything.
    QTest::newRow("NoFormat: every format of the reader")
        << Format::BarcodeFormats(Format::NoFormat) << true << Format::BarcodeFormats(0x1FFFF);
    QTest::newRow("QRCode") << Format::BarcodeFormats(Format::QRCode) << true
                            << Format::BarcodeFormats(Format::QRCode);
    // The reader would take the empty set for every format.
    QTest::newRow("only bits without a key")
        << Format::BarcodeFormats(0x20000) << false << Format::BarcodeFormats(Format::NoFormat);
}

void TestScanResult::decodeHints()
{
    QFETCH(Format::BarcodeFormats, formats);
    QFETCH(bool, reads);
    QFETCH(Format::BarcodeFormats, asked);
    // No options at all means that there is nothing to read, so the caller has to skip the reader
    // instead of passing it an empty set.
    const std::optional<ReaderOptions> hints = readerOptionsFor(ReadRequest::of(formats));
    QCOMPARE(hints.has_value(), reads);
    // The rows that read nothing end here; the optional is empty and must not be dereferenced
    // below.
    if (!hints)
        return;
    QCOMPARE(formatsFromReader(hints->formats()), asked);
    // Everything else keeps the reader's defaults.
    const ReaderOptions defaults;
    // The defaults are taken from a fresh ReaderOptions and not written out, so the checks hold
    // for whichever reader version is built against.
    QCOMPARE(hints->tryHarder(), defaults.tryHarder());
    QCOMPARE(hints->tryRotate(), defaults.tryRotate());
    QCOMPARE(hints->tryDownscale(), defaults.tryDownscale());
    QCOMPARE(hints->binarizer(), defaults.binarizer());
    QCOMPARE(hints->minLineCount(), defaults.minLineCount());
    QCOMPARE(hints->characterSet(), defaults.characterSet());
}

void TestScanResult::flagKeys()
{
    const QMetaObject &meta = Format::staticMetaObject;
    const QMetaEnum enumeration = QMetaEnum::fromType<Format::BarcodeFormat>();
    const QMetaEnum flags = QMetaEnum::fromType<Format::BarcodeFormats>();
    QCOMPARE(meta.indexOfEnumerator("BarcodeFormat") >= 0, true);
    QVERIFY(flags.isFlag());
    QVERIFY(!enumeration.isFlag());
    // The 17 formats and NoFormat. A new format changes this count, the table in
    // formatTable_data() and the 0x1FFFF used for all keys.
    QCOMPARE(enumeration.keyCount(), 18);
    QCOMPARE(flags.keyCount(), 18);
    // The enum and its flags type are separate enumerators in the meta-object, so they are
    // compared key by key to show that they offer the same names and values.
    for (int i = 0; i < enumeration.keyCount(); ++i) {
        QCOMPARE(flags.key(i), enumeration.key(i));
        QCOMPARE(flags.value(i), enumeration.value(i));
    }
    QCOMPARE(enumeration.valueToKey(Format::UPCE), "UPCE");
    QCOMPARE(enumeration.keyToValue("DataBarExpanded"), 0x40);
    QCOMPARE(enumeration.keyToValue("MicroQRCode"), 0x10000);
    // 0x2001 is 0x2000 | 0x1, QRCode and Aztec, and the keys come out in the order Aztec, QRCode.
    QCOMPARE(flags.valueToKeys(0x2001), QByteArray("Aztec|QRCode"));
    bool ok = false;
    // 0x2000 | 0x200 = 0x2200. The names may be given in any order; ok tells a parsed value from a
    // failure.
    QCOMPARE(flags.keysToValue("QRCode|EAN13", &ok), 0x2200);
    QVERIFY(ok);
}

// Runs with a QCoreApplication, so no display is needed; painting an image into a QImage works
// without a QGuiApplication. The moc output is included after it because the Q_OBJECT class is
// defined in this source file and must be complete by then.
QTEST_GUILESS_MAIN(TestScanResult)
#include "tst_scanresult.moc"
