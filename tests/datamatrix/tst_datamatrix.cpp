#include "barcode.h"
#include "datamatrixbarcode_p.h"
#include "readerexpectations.h"
#include "symbolreader.h"

#include <dmtx.h>

#include <QTest>

#include <optional>

using namespace Qt::StringLiterals;
using namespace Tarvik;

namespace {

QImage paint(const QVariant &payload, const QColor &foreground = Qt::black,
             const QColor &background = Qt::white)
{
    std::optional<Tarvik::Barcode> barcode = Tarvik::Barcode::create(Tarvik::DataMatrix);
    if (payload.typeId() == QMetaType::QString)
        barcode->setData(payload.toString());
    else
        barcode->setData(payload.toByteArray());
    barcode->setForegroundColor(foreground);
    barcode->setBackgroundColor(background);
    return barcode->toImage(barcode->minimumSize());
}

QString repeated(const QString &piece, int count)
{
    return piece.repeated(count);
}

// Light/dark pattern of an image, independent of the colours used.
QList<bool> modules(const QImage &image, QRgb dark)
{
    QList<bool> result;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            result << (image.pixel(x, y) == dark);
    }
    return result;
}

// libdmtx's own rendering at four bytes a pixel with a two-module margin, dark where
// its green byte is 0: the symbol that the encoder's grid of one byte a module must
// match.
QImage fourBytePixels(const QByteArray &bytes, int scheme)
{
    DmtxEncode *encode = dmtxEncodeCreate();
    dmtxEncodeSetProp(encode, DmtxPropScheme, scheme);
    dmtxEncodeSetProp(encode, DmtxPropPixelPacking, DmtxPack32bppRGBX);
    dmtxEncodeSetProp(encode, DmtxPropModuleSize, 1);
    dmtxEncodeSetProp(encode, DmtxPropMarginSize, 2);
    QByteArray input = bytes;
    QImage image;
    if (dmtxEncodeDataMatrix(encode, int(input.size()), reinterpret_cast<unsigned char *>(input.data()))
        == DmtxPass) {
        const int width = dmtxImageGetProp(encode->image, DmtxPropWidth);
        const int height = dmtxImageGetProp(encode->image, DmtxPropHeight);
        image = QImage(width, height, QImage::Format_ARGB32);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x)
                image.setPixel(x, y,
                               encode->image->pxl[4 * (y * width + x) + 1] == 0 ? qRgb(0, 0, 0)
                                                                                : qRgb(255, 255, 255));
        }
    }
    dmtxEncodeDestroy(&encode);
    return image;
}

} // namespace

class TestDataMatrix : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void rejected_data();
    void rejected();
    void bytes_data();
    void bytes();
    void defaultColours();
    void customColours();
    void libdmtxLargestSymbolIsRefused();
    void sameModulesAsFourBytePixels_data();
    void sameModulesAsFourBytePixels();
};

void TestDataMatrix::roundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("decoded");
    QTest::addColumn<int>("size"); // symbol modules plus the 2-module margin on each side

    QTest::newRow("one letter: 10x10") << u"A"_s << QByteArray("A") << 14;
    QTest::newRow("spaces trimmed: 6 codewords, 14x14") << u"  Tarvik\n"_s << QByteArray("Tarvik") << 18;
    QTest::newRow("digit pairs: 8 codewords, 14x14")
        << u"0123456789012345"_s << QByteArray("0123456789012345") << 18;
    // 6 ASCII bytes and 19 bytes above 127: 44 codewords in ASCII (26x26), 27 in
    // Base 256 with its latch and length (22x22).
    QTest::newRow("UTF-8 text") << u"Grüße, привет ✓"_s << u"Grüße, привет ✓"_s.toUtf8() << 26;
    QTest::newRow("1200 letters, the length limit: 132x132")
        << repeated(u"a"_s, 1200) << QByteArray(1200, 'a') << 136;
    // Each é is two bytes above 127, one codeword each in Base 256: 651 of them and
    // the latch fill the 1304 data codewords of 132x132, the length being the one
    // codeword that says "to the end of the symbol".
    QTest::newRow("full 132x132, the largest symbol written")
        << repeated(u"é"_s, 651) << repeated(u"é"_s, 651).toUtf8() << 136;
}

void TestDataMatrix::roundTrip()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, decoded);
    QFETCH(int, size);

    const QImage image = paint(text);
    QCOMPARE(image.size(), QSize(size, size));
    QCOMPARE(image.format(), QImage::Format_ARGB32);
    const TestSupport::ReaderResult result = TestSupport::readSymbol(image, ZXing::BarcodeFormat::DataMatrix);
    QVERIFY(result.isValid());
    QCOMPARE(TestSupport::resultBytes(result), decoded);
}

void TestDataMatrix::rejected_data()
{
    QTest::addColumn<QVariant>("payload");

    QTest::newRow("1201 letters") << QVariant(repeated(u"a"_s, 1201));
    QTest::newRow("1201 characters, 1199 after trimming")
        << QVariant(u" "_s + repeated(u"a"_s, 1199) + u" "_s);
    QTest::newRow("1201 bytes") << QVariant(QByteArray(1201, 'a'));
    QTest::newRow("only white space") << QVariant(u" \t\n "_s);
    QTest::newRow("one character more than 132x132 holds") << QVariant(repeated(u"é"_s, 652));
    QTest::newRow("fills 144x144") << QVariant(repeated(u"é"_s, 778));
    QTest::newRow("too long for 144x144") << QVariant(repeated(u"é"_s, 779));
}

void TestDataMatrix::rejected()
{
    QFETCH(QVariant, payload);
    QVERIFY(paint(payload).isNull());
}

void TestDataMatrix::bytes_data()
{
    QTest::addColumn<QByteArray>("payload");

    QByteArray all;
    for (int value = 0; value < 256; ++value)
        all.append(char(value));
    QTest::newRow("all 256 byte values") << all;
    QTest::newRow("invalid UTF-8") << QByteArray("\xff\xfe\x80 ok \xc3");
    QTest::newRow("surrounding white space kept") << QByteArray(" \tbytes\n");
}

void TestDataMatrix::bytes()
{
    QFETCH(QByteArray, payload);
    const TestSupport::ReaderResult result
        = TestSupport::readSymbol(paint(payload), ZXing::BarcodeFormat::DataMatrix);
    QVERIFY(result.isValid());
    QCOMPARE(TestSupport::resultBytes(result), payload);
}

void TestDataMatrix::defaultColours()
{
    const QImage image = paint(u"A"_s);
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    }
    QCOMPARE(colours, (QSet<QRgb> {0xff000000, 0xffffffff}));
    for (int i = 0; i < image.width(); ++i) {
        for (const QPoint border :
             {QPoint(i, 0), QPoint(i, 1), QPoint(0, i), QPoint(1, i), QPoint(i, 13), QPoint(13, i)})
            QCOMPARE(image.pixel(border), 0xffffffff);
    }
    // A valid UTF-8 byte payload is the text's symbol.
    QCOMPARE(paint(QByteArray("A")), image);
}

void TestDataMatrix::customColours()
{
    const QColor foreground(0, 0, 139, 200);
    const QColor background(255, 255, 224, 100);
    const QImage plain = paint(u"Tarvik"_s);
    const QImage coloured = paint(u"Tarvik"_s, foreground, background);
    QCOMPARE(coloured.size(), plain.size());
    QCOMPARE(modules(coloured, foreground.rgba()), modules(plain, 0xff000000));
    QCOMPARE(coloured.pixel(0, 0), background.rgba());
}

// ISO/IEC 16022 gives the last two of the 144x144 symbol's ten blocks one data
// codeword fewer than the others; libdmtx 0.7.7 does not, so a reader that keeps to
// the standard (ZXing-C++ 1.4) cannot decode its largest symbol, and the encoder
// refuses it whatever a tolerant reader makes of it. Should 1.4 start reading it,
// libdmtx has been fixed and the encoder may admit 144x144 again.
void TestDataMatrix::libdmtxLargestSymbolIsRefused()
{
    QByteArray text = repeated(u"é"_s, 389).toUtf8();
    DmtxEncode *encode = dmtxEncodeCreate();
    dmtxEncodeSetProp(encode, DmtxPropPixelPacking, DmtxPack32bppRGBX);
    dmtxEncodeSetProp(encode, DmtxPropModuleSize, 1);
    dmtxEncodeSetProp(encode, DmtxPropMarginSize, 2);
    QCOMPARE(dmtxEncodeDataMatrix(encode, int(text.size()), reinterpret_cast<unsigned char *>(text.data())),
             DmtxPass);
    QCOMPARE(encode->region.sizeIdx, int(DmtxSymbol144x144));
    const int width = dmtxImageGetProp(encode->image, DmtxPropWidth);
    const int height = dmtxImageGetProp(encode->image, DmtxPropHeight);
    const QImage image = QImage(encode->image->pxl, width, height, 4 * width, QImage::Format_ARGB32).copy();
    dmtxEncodeDestroy(&encode);

    QCOMPARE(image.size(), QSize(148, 148));
    QCOMPARE(TestSupport::readSymbol(image, ZXing::BarcodeFormat::DataMatrix).isValid(),
             TestSupport::expectedOfReader("reads libdmtx 144x144").toBool());
    // Base 256 needs 144x144 for twice as many.
    QVERIFY(paint(repeated(u"é"_s, 778)).isNull());
}

void TestDataMatrix::sameModulesAsFourBytePixels_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<int>("scheme"); // the one that gives the smaller symbol
    QTest::newRow("one letter: 10 x 10") << QByteArray("A") << int(DmtxSchemeAscii);
    QTest::newRow("44 characters") << QByteArray("Tarvik Data Matrix 0123456789 with more text")
                                   << int(DmtxSchemeAscii);
    QTest::newRow("all bytes") << [] {
        QByteArray bytes(256, Qt::Uninitialized);
        for (int i = 0; i < 256; ++i)
            bytes[i] = char(i);
        return bytes;
    }() << int(DmtxSchemeBase256);
    QTest::newRow("1,200 digits") << QByteArray(1200, '7') << int(DmtxSchemeAscii);
}

// The encoder asks libdmtx for one byte a module; the symbol must stay the one that
// libdmtx draws at four bytes a pixel.
void TestDataMatrix::sameModulesAsFourBytePixels()
{
    QFETCH(QByteArray, payload);
    QFETCH(int, scheme);
    const QVariant data
        = payload.size() > 1200 ? QVariant(QString::fromLatin1(payload.first(1200))) : QVariant(payload);
    const QByteArray input = data.typeId() == QMetaType::QString ? payload.first(1200) : payload;
    const QImage expected = fourBytePixels(input, scheme);
    QVERIFY(!expected.isNull());
    const QImage image = paint(data);
    QCOMPARE(image.size(), expected.size());
    QCOMPARE(modules(image, qRgb(0, 0, 0)), modules(expected, qRgb(0, 0, 0)));
}

QTEST_GUILESS_MAIN(TestDataMatrix)
#include "tst_datamatrix.moc"
