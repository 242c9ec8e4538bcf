/*
 * Checks that PictureLoader turns encoded pictures into the expected pixels and refuses the ones
 * that are damaged, too large or of a kind it does not read. Test pictures are made in memory, by
 * helpers or Qt's writers, and loadPicture returns the image together with the error text. PNG
 * results are held against values computed from the samples, JPEG and most other formats against
 * Qt's own decoding of the same bytes. The refusal test lowers the loader's limits first, so that
 * small files are enough to go beyond them.
 */
#include "picturefiles.h"

#include <Tarvik/PictureLoader>

#include <QBuffer>
#include <QImageWriter>
#include <QProcess>
#include <QTest>

using TestSupport::PngLayout;

namespace {

// Grey as the scanner takes it from colour: ITU-R BT.601 weights in tenths of a
// thousandth, rounded.
int luma(int red, int green, int blue)
{
    // The weights add up to 1024, so the shift by 10 divides by their sum, and 512 is the half
    // that rounds. White gives (255 * 1024 + 512) >> 10 = 255, and a grey with three equal
    // channels comes back unchanged.
    return (306 * red + 601 * green + 117 * blue + 512) >> 10;
}

// A sample that differs from its neighbours in every channel, to catch rows, columns
// or channels taken from the wrong place.
int patternSample(int x, int y, int channel, int bitDepth)
{
    // The remainder keeps the value within the bit depth: at 8 bits, x = 3 and y = 2 in channel 0
    // give 111 + 202 + 42 = 355, which becomes 99. Different factors for x and y make swapped
    // coordinates show.
    return (x * 37 + y * 101 + channel * 59 + x * y * 7) % (1 << bitDepth);
}

int greyFromSample(int value, int bitDepth)
{
    // 16 bits keep their high byte, so 0x1234 becomes 0x12. Smaller depths are stretched to the
    // full range: at 2 bits the values 0 to 3 become 0, 85, 170 and 255, and at 8 bits nothing
    // changes.
    return bitDepth == 16 ? value >> 8 : value * 255 / ((1 << bitDepth) - 1);
}

// A palette of distinct colours, the later ones partly transparent.
QList<QRgb> pattern16Palette(int entries)
{
    QList<QRgb> palette;
    // The second half has an alpha of i * 16 % 256: entry 8 of 16 gets 128, and entry 128 of 256
    // gets 0. The colour stays in the entry even then, so a loader that blends by alpha gives
    // another grey than expected.
    for (int i = 0; i < entries; ++i)
        palette << qRgba(i * 53 % 256, i * 97 % 256, i * 31 % 256, i < entries / 2 ? 255 : i * 16 % 256);
    return palette;
}

// Encodes the image in memory with Qt's writer for the format; progressive matters for JPEG only
// in these tests.
QByteArray written(const QImage &image, const QByteArray &format, bool progressive = false)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    writer.setQuality(95);
    writer.write(image);
    return bytes;
}

// A smooth colour picture, which JPEG keeps close to its pixels.
QImage smoothColours(QImage::Format format)
{
    // Neither side is a multiple of 8, so JPEG has to fill up its last blocks, and the loader must
    // cut them back to the true size.
    QImage image(61, 43, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        // No channel leaves 0 to 255: red ends at 40 + 180 = 220, green at 60 + 168 = 228, and
        // blue falls to 200 - 120 - 42 = 38. Beyond that qRgb would wrap and put hard edges in the
        // picture.
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(40 + 3 * x, 60 + 4 * y, 200 - 2 * x - y));
    }
    return image.convertToFormat(format);
}

// What became of a load: the picture, or the reason there is none.
struct Picture
{
    QImage image;
    QString error;
};

// Runs the gzip program, which has to be on the path.
QByteArray gzipped(const QByteArray &bytes)
{
    QProcess gzip;
    gzip.start(QStringLiteral("gzip"), {QStringLiteral("-c")});
    gzip.write(bytes);
    // gzip ends only when its input does; with the channel left open, waitForFinished would wait
    // until its timeout.
    gzip.closeWriteChannel();
    gzip.waitForFinished();
    return gzip.readAllStandardOutput();
}

// With smallBounds the limits are 1024 * 1024 = 1048576 pixels and 1 MB for each of the two
// buffers; otherwise the loader keeps its defaults.
Picture loadPicture(const QByteArray &bytes, bool smallBounds = false)
{
    Tarvik::PictureLoader loader;
    if (smallBounds) {
        loader.setMaximumPixels(1 << 20);
        loader.setProgressiveJpegMegabytes(1);
        loader.setDecodeBufferMegabytes(1);
    }
    const QImage image = loader.load(bytes);
    // The reason is read after the load, from the same loader, and is empty after a success.
    return {image, loader.errorString()};
}

} // namespace

class TestPictureLoader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pngLayouts_data();
    void pngLayouts();
    void jpegToGrey_data();
    void jpegToGrey();
    void otherFormats_data();
    void otherFormats();
    void everyFormatRead_data();
    void everyFormatRead();
    void refused_data();
    void refused();
};

void TestPictureLoader::pngLayouts_data()
{
    QTest::addColumn<int>("bitDepth");
    QTest::addColumn<int>("colourType");
    QTest::addColumn<bool>("interlaced");
    QTest::addColumn<int>("tolerance"); // libpng truncates where the scanner rounds

    // The depths listed for each colour type are those that PNG allows: colour and alpha need 8 or
    // 16 bits, a palette at most 8.
    for (const bool interlaced : {false, true}) {
        // "progressive" in a row's name means not interlaced here.
        const char *const scan = interlaced ? "interlaced" : "progressive";
        for (const int depth : {1, 2, 4, 8, 16})
            QTest::addRow("grey %d, %s", depth, scan) << depth << 0 << interlaced << 0;
        for (const int depth : {8, 16}) {
            QTest::addRow("grey and alpha %d, %s", depth, scan) << depth << 4 << interlaced << 0;
            // Grey needs no weighting and must match exactly. Colour may be off by 1, and by 2 at
            // 16 bits, where the channels are also cut down to 8 bits.
            QTest::addRow("RGB %d, %s", depth, scan) << depth << 2 << interlaced << (depth == 16 ? 2 : 1);
            QTest::addRow("RGBA %d, %s", depth, scan) << depth << 6 << interlaced << (depth == 16 ? 2 : 1);
        }
        for (const int depth : {1, 2, 4, 8})
            QTest::addRow("palette %d, %s", depth, scan) << depth << 3 << interlaced << 1;
    }
}

// Every layout comes out as 8-bit grey with the alpha ignored, as the scanner reads
// pictures in memory.
void TestPictureLoader::pngLayouts()
{
    QFETCH(int, bitDepth);
    QFETCH(int, colourType);
    QFETCH(bool, interlaced);
    QFETCH(int, tolerance);
    // At 1 bit a pixel, 29 pixels take 4 bytes with 3 bits left over, so a loader that unpacks
    // whole bytes only would go wrong at the row's end.
    const QSize size(29, 19); // neither a multiple of 8 nor of 4 bytes a row
    // The table has an entry for each value a sample can take, 1 << bitDepth in all, so the lookup
    // below stays inside it.
    const QList<QRgb> palette = colourType == 3 ? pattern16Palette(1 << bitDepth) : QList<QRgb>();
    // The same function feeds the encoder and the expectation, so the two cannot drift apart.
    const auto sample
        = [bitDepth](int x, int y, int channel) { return patternSample(x, y, channel, bitDepth); };
    const Picture picture = loadPicture(
        TestSupport::encodePng(size, PngLayout {bitDepth, colourType, interlaced}, sample, palette));
    // The error comes first: if the load failed, its reason is shown instead of a mismatch in
    // format or size.
    QCOMPARE(picture.error, QString());
    QCOMPARE(picture.image.format(), QImage::Format_Grayscale8);
    QCOMPARE(picture.image.size(), size);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            int expected = 0;
            if (colourType == 0 || colourType == 4) {
                // Channel 1 of type 4 is the alpha; it is written to the file but left out here,
                // as it must not change the grey.
                expected = greyFromSample(sample(x, y, 0), bitDepth);
            } else if (colourType == 3) {
                const QRgb colour = palette[sample(x, y, 0)];
                expected = luma(qRed(colour), qGreen(colour), qBlue(colour));
            } else {
                // Each channel is brought to 8 bits before the weighting, the order in which the
                // scanner would see it.
                expected = luma(greyFromSample(sample(x, y, 0), bitDepth),
                                greyFromSample(sample(x, y, 1), bitDepth),
                                greyFromSample(sample(x, y, 2), bitDepth));
            }
            // Rows are fetched one by one because QImage pads each to a multiple of 4 bytes: 29
            // grey pixels take 32.
            const int grey = picture.image.constScanLine(y)[x];
            QVERIFY2(qAbs(grey - expected) <= tolerance,
                     qPrintable(
                         QStringLiteral("(%1, %2): %3, expected %4").arg(x).arg(y).arg(grey).arg(expected)));
        }
    }
}

void TestPictureLoader::jpegToGrey_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<bool>("progressive");
    QTest::newRow("grey") << smoothColours(QImage::Format_Grayscale8) << false;
    QTest::newRow("colour") << smoothColours(QImage::Format_RGB32) << false;
    QTest::newRow("colour, progressive") << smoothColours(QImage::Format_RGB32) << true;
}

// The luma libjpeg decodes is the grey the scanner takes from the colours Qt decodes.
void TestPictureLoader::jpegToGrey()
{
    QFETCH(QImage, image);
    QFETCH(bool, progressive);
    const QByteArray jpeg = written(image, "jpeg", progressive);
    const Picture picture = loadPicture(jpeg);
    QCOMPARE(picture.error, QString());
    QCOMPARE(picture.image.format(), QImage::Format_Grayscale8);
    // Qt decodes the same bytes, so what compression changed is in both pictures and does not
    // count as a difference. The conversion gives grey files three equal channels, which luma
    // returns as they are.
    const QImage decoded = QImage::fromData(jpeg, "jpeg").convertToFormat(QImage::Format_RGB32);
    QCOMPARE(picture.image.size(), decoded.size());
    for (int y = 0; y < decoded.height(); ++y) {
        for (int x = 0; x < decoded.width(); ++x) {
            const QRgb colour = decoded.pixel(x, y);
            // The tolerance of 2 is for rounding: Qt's colours went from luma and chroma to RGB,
            // and luma() takes them back.
            QVERIFY(
                qAbs(picture.image.constScanLine(y)[x] - luma(qRed(colour), qGreen(colour), qBlue(colour)))
                <= 2);
        }
    }
}

void TestPictureLoader::otherFormats_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QImage>("expected"); // as Qt decodes it, palettes turned to grey

    const QImage colours = smoothColours(QImage::Format_RGB32);
    QTest::newRow("BMP") << written(colours, "bmp") << QImage::fromData(written(colours, "bmp"));
    QTest::newRow("TIFF") << written(colours, "tiff") << QImage::fromData(written(colours, "tiff"));
    // Indexed8 makes the writer store a colour table, the case in which the loader is expected to
    // return grey.
    const QImage indexed = colours.convertToFormat(QImage::Format_Indexed8);
    QTest::newRow("palette BMP") << written(
        indexed,
        "bmp") << QImage::fromData(written(indexed, "bmp")).convertToFormat(QImage::Format_Grayscale8);
    // A run in BMP's RLE has a one-byte count, 255 at most, so a row of 300 pixels cannot be a
    // single run.
    QTest::newRow("RLE BMP")
        << TestSupport::rleBmp(QSize(300, 7))
        << QImage::fromData(TestSupport::rleBmp(QSize(300, 7))).convertToFormat(QImage::Format_Grayscale8);
    // Qt would look the missing entries up in memory it never set.
    QImage black(6, 4, QImage::Format_Grayscale8);
    // Indices without a table entry are expected as black.
    black.fill(0);
    QTest::newRow("palette BMP with indices beyond its table")
        << TestSupport::indexedBmp(QSize(6, 4), 2, 200, false) << black;
    QImage grey77(6, 4, QImage::Format_Grayscale8);
    grey77.fill(77);
    // Index 77 in a full table of 256 is expected as grey 77.
    QTest::newRow("BMP top down") << TestSupport::indexedBmp(QSize(6, 4), 256, 77, true) << grey77;
    QImage skipped(64, 16, QImage::Format_Grayscale8);
    // The expectation is 200 in the first column of each row and 50 in the other 63, the pixels
    // the file skips included.
    skipped.fill(50);
    for (int y = 0; y < skipped.height(); ++y)
        skipped.scanLine(y)[0] = 200;
    QTest::newRow("RLE BMP skipping pixels") << TestSupport::rleBmpSkippingPixels(skipped.size()) << skipped;
    QTest::newRow("GIF") << TestSupport::onePixelGif(QSize(5, 3))
                         << QImage::fromData(TestSupport::onePixelGif(QSize(5, 3)));
}

void TestPictureLoader::otherFormats()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QImage, expected);
    // Stops here if Qt itself could not decode the bytes, for example without its TIFF plugin, as
    // there is then nothing to compare with.
    QVERIFY(!expected.isNull());
    // Memory freed with other contents, which the decoder's next allocation may reuse:
    // pixels that no decoder sets must not come from it.
    for (int i = 0; i < 8; ++i)
        QByteArray(expected.sizeInBytes() + i * 16, '\x55').detach();
    const Picture picture = loadPicture(bytes);
    QCOMPARE(picture.error, QString());
    // Image equality covers the format as well as the pixels, so a colour picture returned as grey
    // would fail, and so would a palette picture returned in colour.
    QCOMPARE(picture.image, expected);
}

void TestPictureLoader::everyFormatRead_data()
{
    QTest::addColumn<QByteArray>("format");
    // The test has to write its own input, so a format that Qt reads but cannot write gets no row.
    // The rows depend on the image plugins installed.
    const QList<QByteArray> writable = QImageWriter::supportedImageFormats();
    for (const QByteArray &format : Tarvik::PictureLoader::supportedFormats()) {
        if (writable.contains(format))
            QTest::newRow(format.constData()) << format;
    }
}

// Each format the loader reads tells its size before decoding, which the loader needs.
void TestPictureLoader::everyFormatRead()
{
    QFETCH(QByteArray, format);
    // scaled ignores the aspect ratio by default, so the picture is exactly 48 x 32.
    const QImage image = smoothColours(QImage::Format_RGB32).scaled(48, 32);
    const Picture picture = loadPicture(written(image, format));
    QCOMPARE(picture.error, QString());
    // Only the size is compared, since some formats are lossy or store fewer colours.
    QCOMPARE(picture.image.size(), image.size());
}

void TestPictureLoader::refused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Holds the beginning of the message; refused() lets the loader add details after it.
    QTest::addColumn<QString>("error");

    const QString damaged = QStringLiteral("damaged or truncated image data");
    const QByteArray png = TestSupport::encodePng(
        QSize(40, 40), PngLayout {8, 2}, [](int x, int y, int c) { return patternSample(x, y, c, 8); });
    // 1025 * 1024 = 1049600 pixels, a single column more than the limit of 1048576. The header
    // must be enough for the refusal.
    QTest::newRow("PNG claiming too many pixels")
        << TestSupport::pngHeader(1025, 1024)
        << QStringLiteral("the image claims 1025x1024 pixels, more than the 1 megapixels");
    // The position found is that of the chunk's name, so the cut falls inside the compressed data,
    // after an intact header.
    QTest::newRow("PNG cut in its data") << png.left(png.indexOf("IDAT") + 100) << damaged;
    QByteArray corrupted = png;
    // Changes one byte inside the chunk's data while the length and the stored check sum stay as
    // they were. The copy keeps png itself whole.
    corrupted[corrupted.indexOf("IDAT") + 50] ^= 0x55;
    QTest::newRow("PNG with a wrong check sum") << corrupted << damaged;

    QTest::newRow("JPEG claiming too many pixels") << TestSupport::jpegClaiming(QSize(2000, 1000), false)
                                                   << QStringLiteral("the image claims 2000x1000 pixels");
    // 300 x 300 is within the pixel limit, so decoding begins and has to notice the missing data
    // by itself.
    QTest::newRow("JPEG cut in its first scan") << TestSupport::jpegClaiming(QSize(300, 300), false)
                                                << damaged + QStringLiteral(" (the file ends early)");
    const QByteArray jpeg = written(smoothColours(QImage::Format_RGB32), "jpeg");
    // The header and most of the scan are intact; a picture with its last part missing must be
    // refused, not returned half filled.
    QTest::newRow("JPEG without its end") << jpeg.left(jpeg.size() - 30) << damaged;
    // 1000 x 1000 colour pixels sampled 4:2:0 keep 1.5 million coefficients of 2 bytes.
    QTest::newRow("progressive JPEG beyond its buffer")
        << TestSupport::jpegClaiming(QSize(1000, 1000), true)
        << QStringLiteral("the progressive JPEG picture needs more than 1 MB to decode");
    // loadPicture sets no limit for scans, so the 100 in the message is the loader's own.
    QTest::newRow("JPEG with too many scans") << TestSupport::progressiveJpegWithRepeatedScan(100)
                                              << QStringLiteral("the JPEG picture has more than 100 scans");

    QTest::newRow("GIF frame cut short")
        << TestSupport::onePixelGif(QSize(8, 8), false)
        << damaged + QStringLiteral(" (the file ends before its pixel data)");
    // Qt decodes the whole screen, at 4 bytes a pixel, whatever the frame.
    QTest::newRow("GIF screen beyond the decode limit")
        << TestSupport::onePixelGif(QSize(600, 600))
        << QStringLiteral("decoding the 600x600 GIF image takes 2 MB, more than the 1 MB allowed");
    // At 4 bytes a pixel this would break the decode limit too, but the pixel limit has to be the
    // one reported. The 600 x 600 screen above has only 360000 pixels and gets past it, then needs
    // 1440000 bytes, told as 2 MB.
    QTest::newRow("GIF screen of too many pixels")
        << TestSupport::onePixelGif(QSize(2000, 2000)) << QStringLiteral("the image claims 2000x2000 pixels");
    const QByteArray bmp = written(smoothColours(QImage::Format_RGB32), "bmp");
    QTest::newRow("BMP cut in its rows")
        << bmp.left(bmp.size() - 100) << damaged + QStringLiteral(" (the file ends before its pixel data)");
    QTest::newRow("RLE BMP without its end")
        << TestSupport::rleBmp(QSize(300, 7), false)
        << damaged + QStringLiteral(" (the file ends before its pixel data)");
    // RGBA64 takes 8 bytes a pixel: 600 * 600 * 8 = 2880000 bytes, which the message rounds up to
    // 3 MB, while the pixel count stays below its limit.
    QImage deep(600, 600, QImage::Format_RGBA64);
    deep.fill(Qt::white);
    QTest::newRow("TIFF beyond the decode limit")
        << written(deep, "tiff")
        << QStringLiteral("decoding the 600x600 TIFF image takes 3 MB, more than the 1 MB");
    // Qt's ICNS decoder tells no size before it decodes: the format is not read.
    QImage icon(1024, 1024, QImage::Format_ARGB32);
    icon.fill(Qt::white);
    QTest::newRow("ICNS beyond the decode limit")
        << written(icon, "icns")
        << QStringLiteral("ICNS pictures are not read: their size is known only once");
    // Qt tells the directory's 16 x 16 and would decode the PNG inside, which claims more,
    // at 32 bits a pixel: refused before that, although its pixel data is missing.
    QTest::newRow("ICO holding a PNG beyond the decode limit")
        << TestSupport::iconHolding(TestSupport::pngHeader(600, 600))
        << QStringLiteral("decoding the 600x600 ICO image takes 2 MB, more than the 1 MB");
    QTest::newRow("XPM") << QByteArray(
        "/* XPM */\nstatic const char *p[] = {\"1 1 1 1\", \"a c #000000\", \"a\"};\n")
                         << QStringLiteral("XPM pictures are not read");
    // A raw string, so the quotes of the attributes need no escapes.
    const QByteArray svg(R"(<svg xmlns="http://www.w3.org/2000/svg" width="100000" height="100000"/>)");
    QTest::newRow("SVG") << svg << QStringLiteral("SVG drawings are not read");
    // The same drawing compressed: it must be known as SVG through the gzip layer and get the same
    // message.
    QTest::newRow("SVGZ") << gzipped(svg) << QStringLiteral("SVG drawings are not read");
    // Qt tells the header's small frame; libmng allocates for the picture inside.
    QTest::newRow("MNG claiming a small frame")
        << TestSupport::mngClaiming(QSize(16, 16), QSize(30000, 30000))
        << QStringLiteral("MNG animations are not read");
    // Qt tells the negative height of a BMP stored top down.
    QTest::newRow("BMP top down of too many pixels")
        << TestSupport::indexedBmp(QSize(4000, 3000), 2, 0, true, false)
        << QStringLiteral("the image claims 4000x3000 pixels, more than the 1 megapixels");
    // Neither this text nor the empty array below has a signature of a picture format, so both
    // must end in the plain message and not in the one for damaged data.
    QTest::newRow("no picture") << QByteArray("just text\n") << QStringLiteral("Unsupported image format");
    QTest::newRow("nothing") << QByteArray() << QStringLiteral("Unsupported image format");
}

void TestPictureLoader::refused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    // The limits are lowered for every row, also for those that are refused for their format or
    // for damage.
    const Picture picture = loadPicture(bytes, true);
    QVERIFY(picture.image.isNull());
    // The rest of the message is free, and the full text is printed when the beginning does not
    // match.
    QVERIFY2(picture.error.startsWith(error), qPrintable(picture.error));
}

QTEST_GUILESS_MAIN(TestPictureLoader)
#include "tst_pictureloader.moc"
