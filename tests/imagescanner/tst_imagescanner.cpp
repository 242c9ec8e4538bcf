/*
 * Draws symbols with the library's encoder or libqrencode, or loads them from fixture pictures,
 * passes them to the scanner and compares the results with what the symbols hold. initTestCase
 * runs first and prepares a shared QR Code picture and the result of scanning its grey copy; the
 * filter, pixel format and padding tests compare with that result, so a difference there points to
 * how pixels are read and not to the symbol. Tests with a _data partner run once for each row it
 * adds. The helpers in the unnamed namespace build the pictures, with margins, colours or line
 * lengths known exactly, so that expected positions can be computed instead of measured.
 */
#include "readerexpectations.h"

#include <Tarvik/Barcode>
#include <Tarvik/ImageScanner>

#include <qrencode.h>

#include <QMetaEnum>
#include <QPainter>
#include <QTest>

#include <vector>

using namespace Tarvik;

// Makes the pixel format usable as a column type in the data tables, which pass their values
// through QVariant.
Q_DECLARE_METATYPE(QImage::Format)

namespace {

// Both the payload encoded by qrCodePicture() and the text expected back, so the two cannot drift
// apart.
const QString symbolText = QStringLiteral("Tarvik image scanner");
// Top left of the symbol, quiet zone included, on the canvas. The position checks in
// qrCodeInArgb32() and corners() are computed from it.
const QPoint symbolOffset(30, 20);

// The type must be one that create() supports, since the optional is dereferenced without a check.
QImage render(BarcodeType type, const QString &payload, const QColor &foreground = Qt::black,
              const QColor &background = Qt::white)
{
    std::optional<Barcode> barcode = Barcode::create(type);
    barcode->setData(payload);
    barcode->setForegroundColor(foreground);
    barcode->setBackgroundColor(background);
    return barcode->toImage(barcode->preferredSize(1.0));
}

// A QR Code with its quiet zone, placed off the origin on a light canvas whose odd
// width leaves the 8-bit and 24-bit formats with padded lines of their own.
QImage qrCodePicture()
{
    const QImage symbol = render(QRCode, symbolText);
    // With the symbol at (30, 20), the extra 61 × 47 pixels leave 31 to its right and 27 below it.
    // qrCodeInArgb32() subtracts the same two numbers to get the symbol's size back, so change
    // them together.
    QImage canvas(symbol.width() + 61, symbol.height() + 47, QImage::Format_ARGB32);
    canvas.fill(Qt::white);
    // The temporary painter is destroyed at the end of the statement, so painting has finished
    // before the canvas is returned.
    QPainter(&canvas).drawImage(symbolOffset, symbol);
    return canvas;
}

// The same pixels in a buffer whose lines are `padding` bytes longer than needed.
struct PaddedImage
{
    // The image only points into this buffer and does not own it, so the two have to live
    // together. Moving the struct keeps the vector's memory and the image valid; a copy would get
    // a buffer of its own, while its image still pointed into the first one.
    std::vector<uchar> buffer;
    QImage image;
};

PaddedImage padded(const QImage &source, int padding)
{
    // Bits rounded up to whole bytes, for formats with less than a byte a pixel: 101 pixels of one
    // bit need 13 bytes.
    const qsizetype used = (source.width() * source.depth() + 7) / 8;
    // Rounding up to a multiple of four can add to the padding but never take from it: 303 bytes
    // used and 36 asked for make 339, so lines of 340.
    const qsizetype bytesPerLine = (used + padding + 3) / 4 * 4;
    PaddedImage result;
    // The filler is not white, so code that took the lines for tightly packed would read stray
    // pixels and not a harmless margin.
    result.buffer.assign(size_t(bytesPerLine * source.height()), 0xA5);
    for (int y = 0; y < source.height(); ++y)
        std::copy_n(source.constScanLine(y), used, result.buffer.data() + y * bytesPerLine);
    result.image
        = QImage(result.buffer.data(), source.width(), source.height(), bytesPerLine, source.format());
    // An image made over a buffer starts without a colour table, and Indexed8 and Mono pixels are
    // only indexes into one. For formats without a table this sets an empty list.
    result.image.setColorTable(source.colorTable());
    return result;
}

// A failing check returns from this helper and not from the test that called it, so statements
// after a call would still run.
void verifySameResult(const ScanResult &actual, const ScanResult &expected)
{
    // Two empty results would compare equal, so the expected one must hold something for the
    // comparison to mean anything.
    QVERIFY(expected.hasContent());
    // The single fields are compared before the whole, so that a failure names the one that
    // differs.
    QCOMPARE(actual.content(), expected.content());
    QCOMPARE(actual.format(), expected.format());
    QCOMPARE(actual.boundingRect(), expected.boundingRect());
    QVERIFY(actual == expected);
}

// paddedLines_data() makes a row of each entry, so a format added here is tested with padded lines
// without further change.
const QList<QImage::Format> passThroughFormats {
    QImage::Format_RGB32,
    QImage::Format_ARGB32,
    QImage::Format_ARGB32_Premultiplied,
    QImage::Format_RGB888,
    QImage::Format_RGBX8888,
    QImage::Format_RGBA8888,
    QImage::Format_RGBA8888_Premultiplied,
    QImage::Format_BGR888,
    QImage::Format_Grayscale8,
    QImage::Format_Grayscale16,
};

// A Micro QR Code from libqrencode, `scale` pixels per module with the two-module quiet
// zone the symbology asks for.
QImage microQrCodePicture(const QByteArray &text, int scale = 4)
{
    // Version 0 leaves the choice of symbol size to libqrencode, and the last argument keeps lower
    // case as it is. A null result becomes a null image, which microQrCode() checks for before it
    // scans.
    QRcode *code = QRcode_encodeStringMQR(text.constData(), 0, QR_ECLEVEL_L, QR_MODE_8, 1);
    if (!code)
        return {};
    const int quiet = 2;
    // A symbol 15 modules wide with two quiet modules on each side takes 19 modules, or 76 pixels
    // at scale 4.
    QImage image((code->width + 2 * quiet) * scale, (code->width + 2 * quiet) * scale,
                 QImage::Format_Grayscale8);
    image.fill(255);
    for (int y = 0; y < code->width; ++y) {
        for (int x = 0; x < code->width; ++x) {
            // Only the lowest bit of a module's byte says whether it is dark; the others describe
            // what the module belongs to and have to be masked off.
            if (code->data[y * code->width + x] & 1) {
                // Each dark module becomes a square of scale × scale pixels, moved in by the quiet
                // zone: at scale 4 the first module covers pixels 8 to 11 in both directions.
                for (int dy = 0; dy < scale; ++dy)
                    std::fill_n(image.scanLine((y + quiet) * scale + dy) + (x + quiet) * scale, scale, 0);
            }
        }
    }
    // The symbol belongs to the caller and is freed with libqrencode's own function, after the
    // last use of its width and data.
    QRcode_free(code);
    return image;
}

QByteArray formatName(QImage::Format format)
{
    return QMetaEnum::fromType<QImage::Format>().valueToKey(format);
}

} // namespace

// Qt Test finds a test's rows by its name followed by _data. Renaming one of a pair without the
// other leaves QFETCH with nothing to fetch.
class TestImageScanner : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void qrCodeInArgb32();
    void formatFilter_data();
    void formatFilter();
    void otherSymbologyOfReader_data();
    void otherSymbologyOfReader();
    void nothingToRead_data();
    void nothingToRead();

    void everyFormat_data();
    void everyFormat();
    void paddedLines_data();
    void paddedLines();
    void grayscale16FromGrayscale8();
    void colouredSymbols_data();
    void colouredSymbols();

    void roundTrip_data();
    void roundTrip();

    void dataBarPhotos_data();
    void dataBarPhotos();
    void microQrCode_data();
    void microQrCode();
    void corners_data();
    void corners();
    void gs1Results_data();
    void gs1Results();
    void code39FullAscii_data();
    void code39FullAscii();

private:
    QImage m_picture;
    // Set once in initTestCase() and only read afterwards, so the tests do not depend on their
    // order.
    ScanResult m_greyResult;
};

void TestImageScanner::initTestCase()
{
    m_picture = qrCodePicture();
    m_greyResult = ImageScanner::scan(m_picture.convertToFormat(QImage::Format_Grayscale8));
    // When this fails, Qt Test runs none of the other tests, which spares them from comparing with
    // a useless reference.
    QCOMPARE(m_greyResult.text(), symbolText);
}

void TestImageScanner::qrCodeInArgb32()
{
    const ScanResult result = ImageScanner::scan(m_picture);
    QVERIFY(result.hasText());
    QCOMPARE(result.text(), symbolText);
    QCOMPARE(result.format(), Format::QRCode);
    // Within the symbol, and covering most of it, in the picture's own pixels.
    const QSize symbolSize = m_picture.size() - QSize(61, 47);
    // This area includes the quiet zone, which the reported rectangle may leave out. Hence the
    // checks ask for a rectangle inside it and larger than half of it each way, not for equality.
    const QRect symbolArea(symbolOffset, symbolSize);
    QVERIFY2(symbolArea.contains(result.boundingRect()), qPrintable(QDebug::toString(result.boundingRect())));
    QVERIFY(result.boundingRect().width() > symbolSize.width() / 2);
    QVERIFY(result.boundingRect().height() > symbolSize.height() / 2);
}

void TestImageScanner::formatFilter_data()
{
    QTest::addColumn<Format::BarcodeFormats>("formats");
    QTest::addColumn<bool>("found");
    QTest::newRow("NoFormat: any") << Format::BarcodeFormats(Format::NoFormat) << true;
    QTest::newRow("QRCode") << Format::BarcodeFormats(Format::QRCode) << true;
    QTest::newRow("Code39 | QRCode") << (Format::Code39 | Format::QRCode) << true;
    QTest::newRow("EAN13") << Format::BarcodeFormats(Format::EAN13) << false;
    // The low 16 bits without QR Code: asking for many other formats must not let the one left out
    // slip through.
    QTest::newRow("all but QRCode") << Format::BarcodeFormats(0xFFFF & ~Format::QRCode) << false;
    QTest::newRow("MicroQRCode") << Format::BarcodeFormats(Format::MicroQRCode) << false;
    // An empty set of formats asks for any symbology. If the scanner just dropped the unknown bit,
    // this request would become that empty set and the QR Code would be found.
    QTest::newRow("only bits without a key") << Format::BarcodeFormats(0x20000) << false;
}

void TestImageScanner::formatFilter()
{
    QFETCH(Format::BarcodeFormats, formats);
    QFETCH(bool, found);
    const ScanResult result = ImageScanner::scan(m_picture, formats);
    // A filter that lets the symbol through must not change the result either, down to its
    // position.
    if (found)
        verifySameResult(result, m_greyResult);
    else
        QVERIFY(result == ScanResult());
}

// The reader reads UPC-A with its EAN-13 reader, which also returns an EAN-13 symbol
// that is no UPC-A; a scan for UPC-A alone must not report it.
void TestImageScanner::otherSymbologyOfReader_data()
{
    QTest::addColumn<Format::BarcodeFormats>("formats");
    QTest::addColumn<bool>("found");
    QTest::newRow("UPCA") << Format::BarcodeFormats(Format::UPCA) << false;
    QTest::newRow("EAN13") << Format::BarcodeFormats(Format::EAN13) << true;
    QTest::newRow("UPCA | EAN13") << (Format::UPCA | Format::EAN13) << true;
}

void TestImageScanner::otherSymbologyOfReader()
{
    QFETCH(Format::BarcodeFormats, formats);
    QFETCH(bool, found);
    // Twelve digits, to which the encoder adds the check digit. UPC-A corresponds to EAN-13
    // numbers with a leading 0, and this one starts with 4, so it has no UPC-A reading.
    const QImage picture = render(EAN13, QStringLiteral("400638133393"));
    ScanOptions thorough;
    thorough.setThorough(true);
    // The plain and the thorough scan must both keep to the formats asked for.
    for (const ScanResult &result :
         {ImageScanner::scan(picture, formats), ImageScanner::scan(picture, formats, thorough)}) {
        QCOMPARE(result.hasContent(), found);
        if (found)
            QCOMPARE(result.format(), Format::EAN13);
    }
    const QList<ScanResult> all = ImageScanner::scanAll(picture, formats, thorough);
    // With both formats asked for, the symbol is still listed once, not once for each of them.
    QCOMPARE(all.size(), found ? 1 : 0);
}

void TestImageScanner::nothingToRead_data()
{
    QTest::addColumn<QImage>("image");
    QTest::newRow("null image") << QImage();
    // Qt makes a null image of a zero size, so this row and the one above differ only in how the
    // image came about.
    QTest::newRow("zero size") << QImage(0, 0, QImage::Format_ARGB32);
    QImage pixel(1, 1, QImage::Format_RGB32);
    pixel.fill(Qt::black);
    QTest::newRow("one pixel") << pixel;
    QTest::newRow("one line")
        << qrCodePicture().copy(0, 60, 200, 1).convertToFormat(QImage::Format_Grayscale8);
    QImage blank(200, 100, QImage::Format_RGB32);
    blank.fill(Qt::white);
    QTest::newRow("blank picture") << blank;

    // The symbol drawn by the alpha channel alone: Alpha8 carries no colour to read.
    const QImage picture = qrCodePicture();
    QImage alpha(picture.size(), QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            alpha.setPixel(x, y, qGray(picture.pixel(x, y)) < 128 ? 0xFF000000u : 0x00000000u);
    }
    // Converting to Alpha8 keeps just the alpha channel, in which dark modules are opaque and the
    // rest is transparent.
    QTest::newRow("Alpha8") << alpha.convertToFormat(QImage::Format_Alpha8);

    // Colour above alpha: Qt's grey conversion of such pixels reads beyond its lookup
    // table (which the address sanitizer build catches).
    QImage overflowing(64, 32, QImage::Format_RGBA64_Premultiplied);
    for (int y = 0; y < overflowing.height(); ++y) {
        // The pixels are written straight into the line because premultiplied colour normally
        // stays at or below its alpha, and here it must not: alpha is 1 and blue runs from 0x8000
        // to 0x801F down the 32 lines.
        auto *pixels = reinterpret_cast<QRgba64 *>(overflowing.scanLine(y));
        std::fill_n(pixels, overflowing.width(), QRgba64::fromRgba64(0xFFFF, 0xEA00, 0x8000 + y, 1));
    }
    QTest::newRow("RGBA64_Premultiplied, colour above alpha") << overflowing;

    // Noise on which the reader throws from deep inside its Aztec detector.
    QTest::newRow("reader throws") << QImage(QStringLiteral(TARVIK_FIXTURES "/aztec-detector-throws.png"));
}

void TestImageScanner::nothingToRead()
{
    QFETCH(QImage, image);
    // Nothing here catches exceptions, so one thrown by the reader has to end inside scan() and
    // come out as an empty result.
    const ScanResult result = ImageScanner::scan(image);
    QVERIFY(!result.hasContent());
    QCOMPARE(result.format(), Format::NoFormat);
    QCOMPARE(result.boundingRect(), QRect());
}

void TestImageScanner::everyFormat_data()
{
    QTest::addColumn<QImage::Format>("format");
    // Counting from Mono skips the invalid format 0, and stopping at NImageFormats takes in
    // formats that a newer Qt adds.
    for (int format = QImage::Format_Mono; format < QImage::NImageFormats; ++format) {
        // Alpha8 cannot give the expected result, as it holds no colour; nothingToRead() covers
        // it.
        if (format != QImage::Format_Alpha8)
            QTest::newRow(formatName(QImage::Format(format))) << QImage::Format(format);
    }
}

void TestImageScanner::everyFormat()
{
    QFETCH(QImage::Format, format);
    const QImage image = m_picture.convertToFormat(format);
    // Makes sure that the scan below really gets the format that the row names.
    QCOMPARE(image.format(), format);
    verifySameResult(ImageScanner::scan(image), m_greyResult);
}

void TestImageScanner::paddedLines_data()
{
    QTest::addColumn<QImage::Format>("format");
    QTest::addColumn<int>("padding");
    // 36 bytes are 9 pixels of 32 bits or 12 of 24 bits. Taking the lines as unpadded would shift
    // each line against the one before by at least that much, enough to break up the symbol.
    for (const QImage::Format format : passThroughFormats)
        QTest::addRow("%s", formatName(format).constData()) << format << 36;
    // Formats read through an 8-bit grey copy.
    QTest::newRow("Indexed8") << QImage::Format_Indexed8 << 20;
    QTest::newRow("RGB16") << QImage::Format_RGB16 << 20;
    QTest::newRow("Mono") << QImage::Format_Mono << 8;
}

void TestImageScanner::paddedLines()
{
    QFETCH(QImage::Format, format);
    QFETCH(int, padding);
    const PaddedImage image = padded(m_picture.convertToFormat(format), padding);
    // Checks the premise: if the image had lost its longer lines, the scan would pass without
    // testing them.
    QVERIFY(image.image.bytesPerLine() >= qsizetype(image.image.width()) * image.image.depth() / 8 + padding);
    verifySameResult(ImageScanner::scan(image.image), m_greyResult);
}

void TestImageScanner::grayscale16FromGrayscale8()
{
    const QImage grey = m_picture.convertToFormat(QImage::Format_Grayscale8);
    // Made from the 8-bit picture, the 16-bit samples hold no finer levels than it does, so both
    // scans have the same picture to work on.
    const QImage grey16 = grey.convertToFormat(QImage::Format_Grayscale16);
    QCOMPARE(grey16.format(), QImage::Format_Grayscale16);
    verifySameResult(ImageScanner::scan(grey16), ImageScanner::scan(grey));
}

void TestImageScanner::colouredSymbols_data()
{
    QTest::addColumn<BarcodeType>("type");
    QTest::addColumn<QColor>("foreground");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QImage::Format>("format");

    // With the usual weights of 0.299, 0.587 and 0.114, the violet below has a luminance of about
    // 68 and the green of about 150. Misread in the way described there, both come to about 105.
    struct Colours
    {
        const char *name;
        QColor foreground;
        QColor background;
    };
    // Violet on green is as dark on light as the others, but read with the red and
    // green bytes swapped and the alpha byte taken for blue, both colours have the same
    // luminance and the symbol vanishes.
    const Colours colours[] {
        {"red on white", QColor(220, 0, 0), Qt::white},
        {"blue on yellow", QColor(0, 0, 200), QColor(255, 255, 0)},
        {"violet on green", QColor(130, 0, 255), QColor(0, 255, 0)},
    };
    // Two symbologies, three colour pairs and three formats make 18 rows, with a matrix and a
    // linear symbol in each combination.
    for (const BarcodeType type : {QRCode, Code39}) {
        for (const Colours &colour : colours) {
            for (const QImage::Format format :
                 {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied}) {
                QTest::addRow("%s, %s, %s", type == QRCode ? "QR Code" : "Code 39", colour.name,
                              formatName(format).constData())
                    << type << colour.foreground << colour.background << format;
            }
        }
    }
}

void TestImageScanner::colouredSymbols()
{
    QFETCH(BarcodeType, type);
    QFETCH(QColor, foreground);
    QFETCH(QColor, background);
    QFETCH(QImage::Format, format);
    const QImage image
        = render(type, QStringLiteral("TARVIK 42"), foreground, background).convertToFormat(format);
    const ScanResult expected = ImageScanner::scan(image.convertToFormat(QImage::Format_Grayscale8));
    // Checks the reference before using it, since a colour scan that agreed with a wrong grey scan
    // would prove nothing.
    QCOMPARE(expected.text(), QStringLiteral("TARVIK 42"));
    verifySameResult(ImageScanner::scan(image), expected);
}

void TestImageScanner::roundTrip_data()
{
    QTest::addColumn<BarcodeType>("type");
    QTest::addColumn<QString>("payload");
    QTest::addColumn<Format::BarcodeFormat>("format");
    // Kept apart from the payload because the encoder may change it: Code 39 turns lower case into
    // upper case, and EAN-13 gains a check digit.
    QTest::addColumn<QString>("text"); // as the symbol holds it

    QTest::newRow("QR Code, URL") << QRCode << QStringLiteral("https://example.org/tarvik?ref=demo")
                                  << Format::QRCode << QStringLiteral("https://example.org/tarvik?ref=demo");
    QTest::newRow("QR Code, digits") << QRCode << QStringLiteral("0123456789012345") << Format::QRCode
                                     << QStringLiteral("0123456789012345");
    QTest::newRow("QR Code, beyond Latin-1") << QRCode << QStringLiteral(u"Grüße aus Tōkyō, 東京")
                                             << Format::QRCode << QStringLiteral(u"Grüße aus Tōkyō, 東京");
    // Sixty times 7 characters and 3 more make 423, so the symbol is far larger than those of the
    // other QR Code rows.
    const QString longText = QStringLiteral("Tarvik ").repeated(60) + QStringLiteral("end");
    QTest::newRow("QR Code, long text") << QRCode << longText << Format::QRCode << longText;
    QTest::newRow("Code 39, upper case")
        << Code39 << QStringLiteral("TARVIK-39") << Format::Code39 << QStringLiteral("TARVIK-39");
    QTest::newRow("Code 39, lower case taken as upper")
        << Code39 << QStringLiteral("hello 39") << Format::Code39 << QStringLiteral("HELLO 39");
    // All 43 characters. The $ / + % at the end could each begin a full ASCII pair, but a pair
    // needs a letter after them. The symbol is therefore not valid full ASCII and has to come back
    // unexpanded.
    QTest::newRow("Code 39, every symbol character")
        << Code39 << QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%") << Format::Code39
        << QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%");
    QTest::newRow("Aztec, compact") << Aztec << QStringLiteral("Aztec: Tarvik 2024") << Format::Aztec
                                    << QStringLiteral("Aztec: Tarvik 2024");
    // Twenty times 13 characters make 260, more than a compact Aztec symbol can hold, so the
    // encoder has to use the full form.
    QTest::newRow("Aztec, full") << Aztec << QStringLiteral("Tarvik Aztec ").repeated(20) << Format::Aztec
                                 << QStringLiteral("Tarvik Aztec ").repeated(20);
    QTest::newRow("Code 93, full ASCII") << Code93 << QStringLiteral("Tarvik-93 (full ASCII) #1")
                                         << Format::Code93 << QStringLiteral("Tarvik-93 (full ASCII) #1");
    QTest::newRow("Code 128, mixed sets") << Code128 << QStringLiteral("Order 20240611, lot 7b")
                                          << Format::Code128 << QStringLiteral("Order 20240611, lot 7b");
    QTest::newRow("Data Matrix") << DataMatrix << QStringLiteral(u"Data Matrix: Grüße 12345")
                                 << Format::DataMatrix << QStringLiteral(u"Data Matrix: Grüße 12345");
    QTest::newRow("PDF417") << PDF417 << QStringLiteral("PDF417 stacked rows, 2024") << Format::PDF417
                            << QStringLiteral("PDF417 stacked rows, 2024");
    // The digits weighted 1 and 3 in turn sum to 20 + 3 × 23 = 89, so the check digit is 1, which
    // makes 90.
    QTest::newRow("EAN-13, check digit added")
        << EAN13 << QStringLiteral("400638133393") << Format::EAN13 << QStringLiteral("4006381333931");
}

void TestImageScanner::roundTrip()
{
    QFETCH(BarcodeType, type);
    QFETCH(QString, payload);
    QFETCH(Format::BarcodeFormat, format);
    QFETCH(QString, text);
    const QImage symbol = render(type, payload);
    QVERIFY(!symbol.isNull());
    // Aztec symbols carry no quiet zone of their own; give every symbol a light margin.
    QImage image(symbol.size() + QSize(40, 40), QImage::Format_ARGB32);
    image.fill(Qt::white);
    // Leaves a margin of 20 pixels on every side, as the canvas is 40 larger each way.
    QPainter(&image).drawImage(20, 20, symbol);
    const ScanResult result = ImageScanner::scan(image);
    QVERIFY(result.hasText());
    QCOMPARE(result.text(), text);
    QCOMPARE(result.format(), format);
    QVERIFY(QRect(QPoint(0, 0), image.size()).contains(result.boundingRect()));
}

void TestImageScanner::dataBarPhotos_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<Format::BarcodeFormats>("formats");
    QTest::addColumn<QVariant>("content"); // text or binary data, by the reader's version
    QTest::addColumn<Format::BarcodeFormat>("format");

    const QString dataBar = QStringLiteral(TARVIK_FIXTURES "/databar-tilted.png");
    const QString expanded = QStringLiteral(TARVIK_FIXTURES "/databar-expanded-tilted.png");
    // The same photograph may give text or binary data, depending on the reader's version, so the
    // expected value is looked up and its type is part of the expectation.
    const QVariant dataBarContent = TestSupport::expectedOfReader("DataBar photo");
    const QVariant expandedContent = TestSupport::expectedOfReader("DataBar Expanded photo");
    QTest::newRow("DataBar, every format")
        << dataBar << Format::BarcodeFormats() << dataBarContent << Format::DataBar;
    QTest::newRow("DataBar, DataBar only")
        << dataBar << Format::BarcodeFormats(Format::DataBar) << dataBarContent << Format::DataBar;
    QTest::newRow("DataBar, with other linear formats")
        << dataBar << (Format::DataBar | Format::EAN13 | Format::Code128) << dataBarContent
        << Format::DataBar;
    // An empty result holds an invalid variant, which is what this row expects as content.
    QTest::newRow("DataBar, not looked for")
        << dataBar << (Format::QRCode | Format::Code128) << QVariant() << Format::NoFormat;
    QTest::newRow("DataBar Expanded, every format")
        << expanded << Format::BarcodeFormats() << expandedContent << Format::DataBarExpanded;
    QTest::newRow("DataBar Expanded, both DataBar formats")
        << expanded << (Format::DataBar | Format::DataBarExpanded) << expandedContent
        << Format::DataBarExpanded;
}

// Photographs on which ZXing 1.4, asked with its default options, aborts the process.
// Later readers are asked so (see readsInTwoPasses); built with their assertions, as
// the compatibility builds are, they would abort this test if that were wrong.
void TestImageScanner::dataBarPhotos()
{
    QFETCH(QString, file);
    QFETCH(Format::BarcodeFormats, formats);
    QFETCH(QVariant, content);
    QFETCH(Format::BarcodeFormat, format);
    const QImage image(file);
    // Without this check, a fixture that failed to load would pass the row that expects nothing.
    QVERIFY(!image.isNull());
    for (const QImage &picture : {image, image.convertToFormat(QImage::Format_Grayscale8)}) {
        const ScanResult result = ImageScanner::scan(picture, formats);
        // The types are compared first, so that text in place of binary data, or the reverse, is
        // reported as such.
        QCOMPARE(result.content().typeId(), content.typeId());
        QCOMPARE(result.content(), content);
        QCOMPARE(result.format(), format);
    }
}

void TestImageScanner::microQrCode_data()
{
    QTest::addColumn<Format::BarcodeFormats>("formats");
    QTest::addColumn<bool>("found");
    QTest::newRow("every format") << Format::BarcodeFormats() << true;
    QTest::newRow("MicroQRCode") << Format::BarcodeFormats(Format::MicroQRCode) << true;
    QTest::newRow("MicroQRCode | EAN13") << (Format::MicroQRCode | Format::EAN13) << true;
    // The two are separate formats here: asking for QR Code does not include Micro QR Code, just
    // as formatFilter_data() expects the reverse.
    QTest::newRow("QRCode is another symbology") << Format::BarcodeFormats(Format::QRCode) << false;
}

void TestImageScanner::microQrCode()
{
    QFETCH(Format::BarcodeFormats, formats);
    QFETCH(bool, found);
    // Nine bytes, exactly what an M3 symbol holds at error correction level L.
    const QImage image = microQrCodePicture("Tarvik M3");
    QVERIFY(!image.isNull());
    const ScanResult result = ImageScanner::scan(image, formats);
    QCOMPARE(result.hasContent(), found);
    if (!found)
        return;
    QCOMPARE(result.text(), QStringLiteral("Tarvik M3"));
    QCOMPARE(result.format(), Format::MicroQRCode);
    // Listing all symbols must not report this one twice.
    QCOMPARE(ImageScanner::scanAll(image, formats).size(), 1);
}

void TestImageScanner::corners_data()
{
    QTest::addColumn<int>("turn"); // quarter turns clockwise
    QTest::addColumn<int>("orientation");
    QTest::newRow("upright") << 0 << 0;
    QTest::newRow("quarter turn") << 1 << 90;
    QTest::newRow("upside down") << 2 << 180;
    // Three quarter turns clockwise are expected as -90, not as 270.
    QTest::newRow("three quarters") << 3 << -90;
}

// The corners follow the symbol around: the first is always its own top left.
void TestImageScanner::corners()
{
    QFETCH(int, turn);
    QFETCH(int, orientation);
    const QImage upright = qrCodePicture();
    // The turned image starts at (0, 0) again, whereas the bare rotation moves points to negative
    // coordinates. The expected corner has to be shifted to match.
    const QImage image = upright.transformed(QTransform().rotate(90 * turn));
    const ScanResult result = ImageScanner::scan(image);
    QCOMPARE(result.text(), symbolText);
    QCOMPARE(result.orientation(), orientation);
    const QPolygonF corners = result.corners();
    QCOMPARE(corners.size(), 4);
    // Where the symbol's top left module lies in the turned picture.
    const QPointF symbolTopLeft = QTransform().rotate(90 * turn).map(QPointF(symbolOffset) + QPointF(12, 12));
    // After one turn, the module at (42, 32) maps to (-32, 42), and the bounds of a picture of
    // height H start at -H. Taking that off gives (H - 32, 42), its place in the turned image.
    const QRectF turnedBounds = QTransform().rotate(90 * turn).mapRect(QRectF(upright.rect()));
    const QPointF expected = symbolTopLeft - turnedBounds.topLeft();
    // Six pixels allow for the reader's rounding but are far less than the distance to another
    // corner, so corners listed from the wrong start fail.
    QVERIFY2(QLineF(corners[0], expected).length() < 6,
             qPrintable(QDebug::toString(corners) + QDebug::toString(expected)));
    // A QRect of width 10 at 0 covers pixels 0 to 9, but as a QRectF it reaches to 10. Taking off
    // one makes its right and bottom edges the last pixels that belong to it.
    const QRectF rect = QRectF(result.boundingRect()).adjusted(0, 0, -1, -1);
    for (const QPointF &corner : corners)
        QVERIFY(rect.contains(corner));
}

QTEST_MAIN(TestImageScanner)
// The reader's symbology identifier tells GS1 data; the content keeps the separator
// bytes the symbol holds, and the element string is the form printed under it.
void TestImageScanner::gs1Results_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("elementString");

    // The batch number (10) has a variable length and comes first, so a separator is needed before
    // (17). In the other order there would be none to test.
    const QString batchFirst = QStringLiteral("(10)ABC123(17)201225");
    // The literal is split after \x1D because a hexadecimal escape takes in all the hexadecimal
    // digits that follow, and the 17201225 would become part of it.
    const QByteArray batchFirstContent("10ABC123\x1D"
                                       "17201225");
    // With gs1 off, the parentheses are encoded as ordinary characters, as the plain QR Code row
    // expects.
    auto symbol = [](Tarvik::BarcodeType type, const QString &elementString, bool gs1) {
        std::optional<Tarvik::Barcode> barcode = Tarvik::Barcode::create(type);
        Tarvik::SymbolOptions options;
        options.setGs1(gs1);
        barcode->setOptions(options);
        barcode->setData(elementString);
        return barcode->toImage(barcode->minimumSize() * (type == Tarvik::Code128 ? 3 : 4));
    };
    QTest::newRow("GS1-128") << symbol(Tarvik::Code128, batchFirst, true) << "]C1" << batchFirstContent
                             << batchFirst;
    QTest::newRow("GS1 Data Matrix") << symbol(Tarvik::DataMatrix, batchFirst, true) << "]d2"
                                     << batchFirstContent << batchFirst;
    QTest::newRow("GS1 QR Code") << symbol(Tarvik::QRCode, batchFirst, true) << "]Q3" << batchFirstContent
                                 << batchFirst;
    // The content as the reader gives it, with or without (01) by its version.
    const QVariant dataBarContent = TestSupport::expectedOfReader("DataBar photo");
    QTest::newRow("GS1 DataBar") << QImage(QStringLiteral(TARVIK_FIXTURES "/databar-tilted.png")) << "]e0"
                                 << (dataBarContent.typeId() == QMetaType::QString
                                         ? dataBarContent.toString().toUtf8()
                                         : dataBarContent.toByteArray())
                                 << "(01)04412345678909";
    // The same string without the GS1 mark: it looks like an element string, but must be kept as
    // plain text and not be reported as GS1.
    QTest::newRow("plain QR Code") << symbol(Tarvik::QRCode, batchFirst, false) << "]Q1"
                                   << batchFirst.toUtf8() << "";
    // The digits could be read as (01) and a 14-digit number, but the symbol does not declare GS1
    // data, so they must not be interpreted.
    QTest::newRow("plain Code 128") << symbol(Tarvik::Code128, QStringLiteral("0109506000134352"), false)
                                    << "]C0" << QByteArray("0109506000134352") << "";
}

void TestImageScanner::gs1Results()
{
    QFETCH(QImage, image);
    QFETCH(QString, identifier);
    QFETCH(QByteArray, content);
    QFETCH(QString, elementString);

    const ScanResult result = ImageScanner::scan(image);
    QCOMPARE(result.symbologyIdentifier(), identifier);
    // An empty element string in a row stands for a symbol without GS1 data.
    QCOMPARE(result.isGs1(), !elementString.isEmpty());
    QCOMPARE(result.gs1ElementString(), elementString);
    QCOMPARE(result.hasText() ? result.text().toUtf8() : result.binaryData(), content);
    // QML reads the same through the gadget's properties.
    QCOMPARE(ScanResult::staticMetaObject.property(ScanResult::staticMetaObject.indexOfProperty("gs1"))
                 .readOnGadget(&result)
                 .toBool(),
             result.isGs1());
}

// One rule with every reader version: pairs expand where the whole symbol is valid full
// ASCII, and the symbology identifier says whether they did; the option reads the plain
// characters.
void TestImageScanner::code39FullAscii_data()
{
    QTest::addColumn<QString>("encoded");
    QTest::addColumn<bool>("fullAscii");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("identifier");
    // The pairs +A and +B stand for a and b. The same symbol is read twice, with the option on and
    // off, so only the interpretation differs.
    QTest::newRow("pairs expanded") << "12+A+B" << true << "12ab"
                                    << "]A4";
    QTest::newRow("pairs kept") << "12+A+B" << false << "12+A+B"
                                << "]A0";
    // The pair %J stands for a question mark. A symbol meant as plain text cannot be told from one
    // with pairs, and turning the option off is what recovers N%J9C.
    QTest::newRow("plain symbol of valid pairs, expanded") << "N%J9C" << true << "N?9C"
                                                           << "]A4";
    QTest::newRow("plain symbol of valid pairs, kept") << "N%J9C" << false << "N%J9C"
                                                       << "]A0";
    // No character here begins a pair, so nothing is expanded and the identifier stays ]A0 even
    // with the option on.
    QTest::newRow("no pairs") << "TARVIK-39" << true << "TARVIK-39"
                              << "]A0";
    QTest::newRow("no pairs, plain reading") << "TARVIK-39" << false << "TARVIK-39"
                                             << "]A0";
}

void TestImageScanner::code39FullAscii()
{
    QFETCH(QString, encoded);
    QFETCH(bool, fullAscii);
    QFETCH(QString, text);
    QFETCH(QString, identifier);
    std::optional<Tarvik::Barcode> barcode = Tarvik::Barcode::create(Tarvik::Code39);
    barcode->setData(encoded);
    const QImage image = barcode->toImage(QSizeF(barcode->minimumSize().width() * 3, 60));
    ScanOptions options;
    options.setCode39FullAscii(fullAscii);
    // The thorough scan has to follow the same rule as the plain one, in both the text and the
    // identifier.
    for (const bool thorough : {false, true}) {
        options.setThorough(thorough);
        const ScanResult result = ImageScanner::scan(image, Format::Code39, options);
        QCOMPARE(result.text(), text);
        QCOMPARE(result.symbologyIdentifier(), identifier);
        // Also checks the rule when Code 39 is not named. For an empty list, value(0) gives an
        // empty result, so the comparison fails instead of an access out of range.
        QCOMPARE(ImageScanner::scanAll(image, Format::NoFormat, options).value(0).text(), text);
    }
    // Expansion is on unless a caller turns it off.
    QCOMPARE(ScanOptions().code39FullAscii(), true);
}

#include "tst_imagescanner.moc"
