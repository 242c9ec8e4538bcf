#include "scanresult.h"
#include "zxingbridge_p.h"

#include <ZXing/Result.h>

#include <QMetaEnum>
#include <QTest>

#include <string>

using namespace Tarvik;

Q_DECLARE_METATYPE(ZXing::BarcodeFormat)

namespace {

// A reader result for a symbol with the given content, lying between four corners.
ZXing::Result readerResult(const std::string &bytes, const ZXing::Position &corners,
                           ZXing::BarcodeFormat format = ZXing::BarcodeFormat::QRCode)
{
    ZXing::Result result(bytes, 0, 0, 0, format, ZXing::SymbologyIdentifier {'Q', '1'});
    result.setPosition(corners);
    return result;
}

int bitsOf(ZXing::BarcodeFormats formats)
{
    int bits = 0;
    if (formats.empty()) // the reader's iterator does not stop on an empty set
        return bits;
    for (const ZXing::BarcodeFormat format : formats)
        bits |= int(format);
    return bits;
}

const ZXing::Position square {ZXing::PointI {10, 20}, ZXing::PointI {30, 20}, ZXing::PointI {30, 40},
                              ZXing::PointI {10, 40}};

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
    QCOMPARE(result.boundingRect().width(), 0);
    QCOMPARE(result.boundingRect().height(), 0);
    QVERIFY(ScanResult() == ScanResult()); // different records, equal values
}

void TestScanResult::equality()
{
    const ScanResult result = scanResultFromReader(readerResult("HELLO", square), QTransform());
    QVERIFY(result == scanResultFromReader(readerResult("HELLO", square), QTransform()));
    QVERIFY(!(result == ScanResult()));

    QVERIFY(!(result == scanResultFromReader(readerResult("HELLo", square), QTransform())));
    QVERIFY(
        !(result
          == scanResultFromReader(readerResult("HELLO", square, ZXing::BarcodeFormat::Aztec), QTransform())));
    // One edge moved by one pixel.
    ZXing::Position wider = square;
    wider[1].x = 31;
    wider[2].x = 31;
    QVERIFY(!(result == scanResultFromReader(readerResult("HELLO", wider), QTransform())));
    // The same bytes as text and as binary data are different contents.
    const std::string withZero("HELLO\0", 6);
    QVERIFY(!(scanResultFromReader(readerResult(withZero, square), QTransform())
              == scanResultFromReader(readerResult("HELLO", square), QTransform())));
}

void TestScanResult::copiesShareValue()
{
    ScanResult copy;
    {
        const ScanResult result = scanResultFromReader(readerResult("HELLO", square), QTransform());
        copy = result;
        const ScanResult constructed(result);
        QVERIFY(constructed == result);
    }
    QCOMPARE(copy.text(), QStringLiteral("HELLO"));
    QCOMPARE(copy.format(), Format::QRCode);
}

void TestScanResult::metaType()
{
    const QMetaType type = QMetaType::fromName("Tarvik::ScanResult");
    QVERIFY(type.isValid());
    QCOMPARE(type, QMetaType::fromType<ScanResult>());
    QVERIFY(type.isEqualityComparable());

    const ScanResult result = scanResultFromReader(readerResult("HELLO", square), QTransform());
    const QVariant variant = QVariant::fromValue(result);
    QCOMPARE(variant.value<ScanResult>().text(), QStringLiteral("HELLO"));
    QVERIFY(variant
            == QVariant::fromValue(scanResultFromReader(readerResult("HELLO", square), QTransform())));
    QVERIFY(variant != QVariant::fromValue(ScanResult()));

    QCOMPARE(QMetaType::fromName("Tarvik::Format::BarcodeFormat"),
             QMetaType::fromType<Format::BarcodeFormat>());
    QCOMPARE(QMetaType::fromType<Format::BarcodeFormats>().name(), "QFlags<Tarvik::Format::BarcodeFormat>");
    QCOMPARE(QMetaType::fromName("Tarvik::Format::BarcodeFormats"),
             QMetaType::fromType<Format::BarcodeFormats>());
}

void TestScanResult::gadgetProperties()
{
    const QMetaObject &meta = ScanResult::staticMetaObject;
    const QList<QByteArray> expected {"hasContent",    "content",    "hasText",     "text",
                                      "hasBinaryData", "binaryData", "format",      "boundingRect",
                                      "corners",       "orientation", "symbologyIdentifier", "gs1",
                                      "gs1ElementString"};
    QCOMPARE(meta.propertyCount() - meta.propertyOffset(), expected.size());

    const ScanResult result = scanResultFromReader(readerResult("HELLO", square), QTransform());
    for (int i = 0; i < expected.size(); ++i) {
        const QMetaProperty property = meta.property(meta.propertyOffset() + i);
        QCOMPARE(property.name(), expected.at(i));
        QVERIFY(!property.isWritable());
        QVERIFY(!property.hasNotifySignal());
    }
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
    QVERIFY(scanResultFromReader(ZXing::Result(), QTransform()) == ScanResult());
    QVERIFY(scanResultFromReader(ZXing::Result(), QTransform().scale(1, -1).translate(0, -100))
            == ScanResult());
}

void TestScanResult::textContent_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("ASCII") << QByteArray("HELLO") << QStringLiteral("HELLO");
    QTest::newRow("letters beyond ASCII") << QByteArray("Gr\xc3\xbc\xc3\x9f"
                                                        "e")
                                          << QStringLiteral(u"Grüße");
}

void TestScanResult::textContent()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    const ZXing::Result reader = readerResult(bytes.toStdString(), square);
    QCOMPARE(reader.contentType(), ZXing::ContentType::Text);
    const ScanResult result = scanResultFromReader(reader, QTransform());
    QVERIFY(result.hasContent());
    QVERIFY(result.hasText());
    QCOMPARE(result.text(), text);
    QCOMPARE(result.content(), QVariant(text));
    QVERIFY(!result.hasBinaryData());
    QVERIFY(result.binaryData().isNull());
}

void TestScanResult::binaryContent_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("zero bytes inside") << QByteArray("a\0b\xff\xfe", 5);
    QTest::newRow("starts with zero") << QByteArray("\0\x01\x80\x81", 4);
}

void TestScanResult::binaryContent()
{
    QFETCH(QByteArray, bytes);
    const ZXing::Result reader = readerResult(std::string(bytes.constData(), size_t(bytes.size())), square);
    QCOMPARE_NE(reader.contentType(), ZXing::ContentType::Text);
    const ScanResult result = scanResultFromReader(reader, QTransform());
    QVERIFY(result.hasContent());
    QVERIFY(result.hasBinaryData());
    QCOMPARE(result.binaryData(), bytes);
    QVERIFY(!result.hasText());
    QVERIFY(result.text().isNull());
}

void TestScanResult::boundingRect_data()
{
    QTest::addColumn<ZXing::Position>("corners");
    QTest::addColumn<QTransform>("transform");
    QTest::addColumn<QRect>("rect");
    QTest::newRow("square, identity") << square << QTransform() << QRect(10, 20, 21, 21);
    QTest::newRow("rotated corners") << ZXing::Position {ZXing::PointI {20, 5}, ZXing::PointI {35, 20},
                                                         ZXing::PointI {20, 35}, ZXing::PointI {5, 20}}
                                     << QTransform() << QRect(5, 5, 31, 31);
    QTest::newRow("linear symbol, one line") << ZXing::Position {ZXing::PointI {10, 7}, ZXing::PointI {90, 7},
                                                                 ZXing::PointI {90, 7}, ZXing::PointI {10, 7}}
                                             << QTransform() << QRect(10, 7, 81, 1);
    QTest::newRow("flipped in a picture 100 high")
        << square << QTransform().scale(1, -1).translate(0, -100) << QRect(10, 59, 21, 21);
}

void TestScanResult::boundingRect()
{
    QFETCH(ZXing::Position, corners);
    QFETCH(QTransform, transform);
    QFETCH(QRect, rect);
    QCOMPARE(scanResultFromReader(readerResult("HELLO", corners), transform).boundingRect(), rect);
}

void TestScanResult::formatOfResult()
{
    QCOMPARE(
        scanResultFromReader(readerResult("HELLO", square, ZXing::BarcodeFormat::ITF), QTransform()).format(),
        Format::ITF);
    const ScanResult micro = scanResultFromReader(
        readerResult("HELLO", square, ZXing::BarcodeFormat::MicroQRCode), QTransform());
    QCOMPARE(micro.format(), Format::MicroQRCode);
    QVERIFY(micro.hasText());
    QCOMPARE(micro.boundingRect(), QRect(10, 20, 21, 21));
}

void TestScanResult::corners_data()
{
    QTest::addColumn<ZXing::Position>("position");
    QTest::addColumn<QTransform>("transform");
    QTest::addColumn<QPolygonF>("corners");
    QTest::addColumn<int>("orientation");
    QTest::newRow("upright, identity")
        << square << QTransform() << QPolygonF({{10, 20}, {30, 20}, {30, 40}, {10, 40}}) << 0;
    // Read from the top right corner downwards: a quarter turn clockwise.
    const ZXing::Position quarterTurn {ZXing::PointI {30, 20}, ZXing::PointI {30, 40}, ZXing::PointI {10, 40},
                                       ZXing::PointI {10, 20}};
    QTest::newRow("quarter turn") << quarterTurn << QTransform()
                                  << QPolygonF({{30, 20}, {30, 40}, {10, 40}, {10, 20}}) << 90;
    const ZXing::Position upsideDown {ZXing::PointI {30, 40}, ZXing::PointI {10, 40}, ZXing::PointI {10, 20},
                                      ZXing::PointI {30, 20}};
    QTest::newRow("upside down") << upsideDown << QTransform()
                                 << QPolygonF({{30, 40}, {10, 40}, {10, 20}, {30, 20}}) << 180;
    const ZXing::Position tilted {ZXing::PointI {20, 5}, ZXing::PointI {35, 20}, ZXing::PointI {20, 35},
                                  ZXing::PointI {5, 20}};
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
    QFETCH(ZXing::Position, position);
    QFETCH(QTransform, transform);
    QFETCH(QPolygonF, corners);
    QFETCH(int, orientation);
    const ZXing::Result reader = readerResult("HELLO", position);
    const ScanResult result = scanResultFromReader(reader, transform);
    QCOMPARE(result.corners(), corners);
    QCOMPARE(result.orientation(), orientation);
    if (transform.isIdentity())
        QCOMPARE(result.orientation(), reader.orientation());
    // The rectangle holds every corner: both are mapped alike.
    const QRectF rect = QRectF(result.boundingRect()).adjusted(0, 0, -1, -1);
    for (const QPointF &corner : result.corners())
        QVERIFY2(rect.contains(corner), qPrintable(QDebug::toString(corner)));
    QVERIFY(ScanResult().corners().isEmpty());
    QCOMPARE(ScanResult().orientation(), 0);
}

// Results are values: a symbol that turned in place is a different result, while its
// content stays the same.
void TestScanResult::positionInEquality()
{
    const ZXing::Position turned {ZXing::PointI {30, 20}, ZXing::PointI {30, 40}, ZXing::PointI {10, 40},
                                  ZXing::PointI {10, 20}};
    const ScanResult upright = scanResultFromReader(readerResult("HELLO", square), QTransform());
    const ScanResult quarterTurn = scanResultFromReader(readerResult("HELLO", turned), QTransform());
    QCOMPARE(upright.boundingRect(), quarterTurn.boundingRect());
    QVERIFY(!(upright == quarterTurn));
    QCOMPARE(upright.content(), quarterTurn.content());
    QVERIFY(QVariant::fromValue(upright) != QVariant::fromValue(quarterTurn));
}

void TestScanResult::formatTable_data()
{
    QTest::addColumn<Format::BarcodeFormat>("format");
    QTest::addColumn<ZXing::BarcodeFormat>("readerFormat");
    QTest::newRow("Aztec") << Format::Aztec << ZXing::BarcodeFormat::Aztec;
    QTest::newRow("Codabar") << Format::Codabar << ZXing::BarcodeFormat::Codabar;
    QTest::newRow("Code39") << Format::Code39 << ZXing::BarcodeFormat::Code39;
    QTest::newRow("Code93") << Format::Code93 << ZXing::BarcodeFormat::Code93;
    QTest::newRow("Code128") << Format::Code128 << ZXing::BarcodeFormat::Code128;
    QTest::newRow("DataBar") << Format::DataBar << ZXing::BarcodeFormat::DataBar;
    QTest::newRow("DataBarExpanded") << Format::DataBarExpanded << ZXing::BarcodeFormat::DataBarExpanded;
    QTest::newRow("DataMatrix") << Format::DataMatrix << ZXing::BarcodeFormat::DataMatrix;
    QTest::newRow("EAN8") << Format::EAN8 << ZXing::BarcodeFormat::EAN8;
    QTest::newRow("EAN13") << Format::EAN13 << ZXing::BarcodeFormat::EAN13;
    QTest::newRow("ITF") << Format::ITF << ZXing::BarcodeFormat::ITF;
    QTest::newRow("MaxiCode") << Format::MaxiCode << ZXing::BarcodeFormat::MaxiCode;
    QTest::newRow("PDF417") << Format::PDF417 << ZXing::BarcodeFormat::PDF417;
    QTest::newRow("QRCode") << Format::QRCode << ZXing::BarcodeFormat::QRCode;
    QTest::newRow("UPCA") << Format::UPCA << ZXing::BarcodeFormat::UPCA;
    QTest::newRow("UPCE") << Format::UPCE << ZXing::BarcodeFormat::UPCE;
    QTest::newRow("MicroQRCode") << Format::MicroQRCode << ZXing::BarcodeFormat::MicroQRCode;
}

void TestScanResult::formatTable()
{
    QFETCH(Format::BarcodeFormat, format);
    QFETCH(ZXing::BarcodeFormat, readerFormat);
    QCOMPARE(int(format), int(readerFormat));
    QVERIFY(readerFormatsFor(format) == ZXing::BarcodeFormats(readerFormat));
    QCOMPARE(formatFromReader(readerFormat), format);
}

void TestScanResult::readerFormatsForFilters_data()
{
    QTest::addColumn<Format::BarcodeFormats>("formats");
    QTest::addColumn<int>("readerFormats");
    QTest::newRow("QRCode | Aztec") << (Format::QRCode | Format::Aztec) << 0x2001;
    QTest::newRow("NoFormat: the empty set") << Format::BarcodeFormats(Format::NoFormat) << 0;
    QTest::newRow("all keys") << Format::BarcodeFormats(0x1FFFF) << 0x1FFFF;
    QTest::newRow("bits beyond the keys dropped") << Format::BarcodeFormats(0x7E0010) << 0x10;
}

void TestScanResult::readerFormatsForFilters()
{
    QFETCH(Format::BarcodeFormats, formats);
    QFETCH(int, readerFormats);
    QCOMPARE(bitsOf(readerFormatsFor(formats)), readerFormats);
}

void TestScanResult::formatFromUnknownReaderFormat_data()
{
    QTest::addColumn<ZXing::BarcodeFormat>("readerFormat");
    QTest::newRow("None") << ZXing::BarcodeFormat::None;
    QTest::newRow("two formats at once") << ZXing::BarcodeFormat(0x2001);
    QTest::newRow("LinearCodes") << ZXing::BarcodeFormat::LinearCodes;
}

void TestScanResult::formatFromUnknownReaderFormat()
{
    QFETCH(ZXing::BarcodeFormat, readerFormat);
    QCOMPARE(formatFromReader(readerFormat), Format::NoFormat);
}

void TestScanResult::decodeHints_data()
{
    QTest::addColumn<Format::BarcodeFormats>("formats");
    QTest::addColumn<bool>("reads");
    QTest::addColumn<int>("readerFormats");
    QTest::newRow("NoFormat: every format of the reader")
        << Format::BarcodeFormats(Format::NoFormat) << true << int(ZXing::BarcodeFormat::Any);
    QTest::newRow("QRCode") << Format::BarcodeFormats(Format::QRCode) << true << 0x2000;
    // The reader would take the empty set for every format.
    QTest::newRow("only bits without a key") << Format::BarcodeFormats(0x20000) << false << 0;
}

void TestScanResult::decodeHints()
{
    QFETCH(Format::BarcodeFormats, formats);
    QFETCH(bool, reads);
    QFETCH(int, readerFormats);
    const std::optional<ZXing::DecodeHints> hints = decodeHintsFor(formats);
    QCOMPARE(hints.has_value(), reads);
    if (!hints)
        return;
    QCOMPARE(bitsOf(hints->formats()), readerFormats);
    // Everything else keeps the reader's defaults.
    ZXing::DecodeHints defaults;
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
    QCOMPARE(enumeration.keyCount(), 18);
    QCOMPARE(flags.keyCount(), 18);
    for (int i = 0; i < enumeration.keyCount(); ++i) {
        QCOMPARE(flags.key(i), enumeration.key(i));
        QCOMPARE(flags.value(i), enumeration.value(i));
    }
    QCOMPARE(enumeration.valueToKey(Format::UPCE), "UPCE");
    QCOMPARE(enumeration.keyToValue("DataBarExpanded"), 0x40);
    QCOMPARE(enumeration.keyToValue("MicroQRCode"), int(ZXing::BarcodeFormat::MicroQRCode));
    QCOMPARE(flags.valueToKeys(0x2001), QByteArray("Aztec|QRCode"));
    bool ok = false;
    QCOMPARE(flags.keysToValue("QRCode|EAN13", &ok), 0x2200);
    QVERIFY(ok);
}

QTEST_GUILESS_MAIN(TestScanResult)
#include "tst_scanresult.moc"
