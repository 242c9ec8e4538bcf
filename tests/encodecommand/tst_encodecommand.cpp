/*
 * Runs the built command-line tool as a separate process and judges it by what a user sees: exit
 * code, standard output, standard error and the files written. runTarvik() starts the tool, and
 * the slots then open the results with Qt, poppler or a barcode reader, or compare the messages
 * word for word. Most slots are driven by tables of arguments, and the output goes into one
 * temporary directory that lives as long as the test object. The payload stands last in many rows,
 * since several slots take the expected text from there.
 */
#include "symbolreader.h"
#include "vectorrenderer.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

namespace {

// What one run of the tool leaves behind. Standard output stays as raw bytes because it may be a
// PNG file, while standard error is decoded as UTF-8 text.
struct Run
{
    int exitCode = -1;
    QByteArray output;
    QString error;
};

// Runs the tool to its end and collects both streams. The input is written in full and may be
// empty, in which case the tool sees an empty standard input and not the terminal.
Run runTarvik(const QStringList &arguments, const QByteArray &input = {})
{
    QProcess process;
    // TARVIK_TOOL comes from the build as a string literal, so the tool under test does not depend
    // on the search path.
    process.start(QStringLiteral(TARVIK_TOOL), arguments);
    process.write(input);
    // Without closing the channel, a tool that reads standard input to the end would wait for more
    // until the timeout.
    process.closeWriteChannel();
    process.waitForFinished(60000);
    return {process.exitCode(), process.readAllStandardOutput(),
            QString::fromUtf8(process.readAllStandardError())};
}

// The chunks of a PNG file by type, in file order; empty when it is no PNG.
QList<std::pair<QByteArray, QByteArray>> pngChunks(const QByteArray &png)
{
    QList<std::pair<QByteArray, QByteArray>> chunks;
    // The eight bytes of the PNG signature. Returning an empty list lets callers see a missing
    // chunk where the data is no PNG.
    if (!png.startsWith("\x89PNG\r\n\x1a\n"))
        return chunks;
    // A chunk is a four-byte length, a four-byte type, the data and a four-byte checksum, so 12
    // bytes is the least that can still follow. An IHDR of 13 bytes at offset 8 has its data at
    // 16, and the next chunk starts at 8 + 12 + 13 = 33.
    for (qsizetype at = 8; at + 12 <= png.size();) {
        // The length is big-endian and counts the data alone, without type and checksum.
        const quint32 length = qFromBigEndian<quint32>(png.constData() + at);
        chunks.append({png.mid(at + 4, 4), png.mid(at + 8, length)});
        at += 12 + qsizetype(length);
    }
    return chunks;
}

// Returns the first chunk of the type. A missing chunk and one without data both give an empty
// array, which is enough for the types asked for here.
QByteArray pngChunk(const QByteArray &png, const QByteArray &type)
{
    for (const auto &[name, data] : pngChunks(png)) {
        if (name == type)
            return data;
    }
    return {};
}

// An unreadable file gives an empty array, so the checks on the content that follow fail in its
// place.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The symbol's size in modules with its quiet zone, as --info tells it.
QSize moduleSize(const QStringList &arguments, const QString &file)
{
    // The fixed options come first and the row's own after them, so a payload at the end of the
    // row stays at the end. The run writes an image to the given file as a side effect.
    const Run run = runTarvik(
        QStringList {QStringLiteral("encode"), QStringLiteral("--info"), QStringLiteral("--output"), file}
        + arguments);
    // Skips the size without margins and captures the one with them: "symbol 21x21 modules, 29x29
    // with its quiet zone" gives 29 and 29.
    static const QRegularExpression pattern(
        QStringLiteral(R"(symbol \d+x\d+ modules, (\d+)x(\d+) with its quiet zone)"));
    // The information is written to standard error, which keeps standard output free for an image.
    const QRegularExpressionMatch match = pattern.match(run.error);
    // The default QSize is empty, and callers use that to notice a run that printed no such line.
    return match.hasMatch() ? QSize(match.captured(1).toInt(), match.captured(2).toInt()) : QSize();
}

} // namespace

// Rows are independent of each other, but they share a directory. File names are mostly built from
// the row's tag, so tags must be usable as file names and unique within a slot.
class TestEncodeCommand : public QObject
{
    Q_OBJECT

private slots:
    void writesDecodableImage_data();
    void writesDecodableImage();
    void standardOutputIsPng();
    void exactPixels_data();
    void exactPixels();
    void resolution_data();
    void resolution();
    void quietZonePixels_data();
    void quietZonePixels();
    void vectorOutput_data();
    void vectorOutput();
    void info_data();
    void info();
    void heights_data();
    void heights();
    void librariesLoaded_data();
    void librariesLoaded();
    void twoColourPng();
    void translucentColourKeepsItsAlpha();
    void batchGoesOnAfterBadLines();
    void batchOfBinaryRecords();
    void errors_data();
    void errors();
    void longDigitRun();
    void invalidUtf8Argument_data();
    void invalidUtf8Argument();
    void help();
    void listTypes();

private:
    // Removed with its contents when the test object goes away.
    QTemporaryDir m_dir;
};

// The format travels as an int and is cast back on use. An empty QSize leaves the image size
// unchecked, and the warning is the complete text expected on standard error, empty for most rows.
void TestEncodeCommand::writesDecodableImage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("format");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<QSize>("size"); // expected image size, or empty to skip the check
    QTest::addColumn<QString>("warning");
    // ECI 26 and ten bytes fill the 13 data codewords of version 1 at level Q exactly.
    QTest::newRow("qrcode argument") << QStringList {QStringLiteral("--type"), QStringLiteral("QRCode"),
                                                     QStringLiteral("h\u00e9llo \u20ac")}
                                     << QByteArray() << int(ZXing::BarcodeFormat::QRCode)
                                     << QStringLiteral("h\u00e9llo \u20ac").toUtf8() << QSize(116, 116)
                                     << QString();
    // Text from standard input loses its final newline, so that output piped from a command
    // encodes as the line itself.
    QTest::newRow("qrcode stdin text")
        << QStringList {QStringLiteral("--type"), QStringLiteral("qrcode")} << QByteArray("from stdin\n")
        << int(ZXing::BarcodeFormat::QRCode) << QByteArray("from stdin") << QSize() << QString();
    // With --binary the bytes are kept as they are, final newline included. The explicit length of
    // 4 is needed because a zero byte in the literal would otherwise end the array.
    QTest::newRow("qrcode binary") << QStringList {QStringLiteral("--type"), QStringLiteral("qrcode"),
                                                   QStringLiteral("--binary")}
                                   << QByteArray("\x00\x01\xff\n", 4) << int(ZXing::BarcodeFormat::QRCode)
                                   << QByteArray("\x00\x01\xff\n", 4) << QSize() << QString();
    // Seven Code 39 characters with start and stop take 7 * 13 - 1 = 90 modules, 110 with the
    // margins. 300 pixels hold 2 pixels for each but not 3, which gives 220, and the lower-case
    // letters are encoded as capitals.
    QTest::newRow("code39 sized and coloured")
        << QStringList {QStringLiteral("--type"),       QStringLiteral("code39"),
                        QStringLiteral("--size"),       QStringLiteral("300x80"),
                        QStringLiteral("--foreground"), QStringLiteral("#000080"),
                        QStringLiteral("--background"), QStringLiteral("lightyellow"),
                        QStringLiteral("ab-12")}
        << QByteArray() << int(ZXing::BarcodeFormat::Code39) << QByteArray("AB-12") << QSize(220, 80)
        << QStringLiteral("tarvik encode: 300x80 fits 2 pixels per module: the image is 220x80\n");
    // Symbol options: QR Code version 5 (37 modules) with its quiet zone, at the
    // preferred four pixels a module.
    QTest::newRow("qrcode --vers --ecc")
        << QStringList {QStringLiteral("--type"), QStringLiteral("qrcode"), QStringLiteral("--ecc"),
                        QStringLiteral("h"),      QStringLiteral("--vers"), QStringLiteral("5"),
                        QStringLiteral("HELLO")}
        << QByteArray() << int(ZXing::BarcodeFormat::QRCode) << QByteArray("HELLO") << QSize(180, 180)
        << QString();
    // The size is given as rows by columns: 48 + 4 modules across and 16 + 4 down, at four pixels
    // each, make 208 by 80.
    QTest::newRow("datamatrix --symbol-size")
        << QStringList {QStringLiteral("--type"), QStringLiteral("datamatrix"),
                        QStringLiteral("--symbol-size"), QStringLiteral("16x48"), QStringLiteral("HELLO")}
        << QByteArray() << int(ZXing::BarcodeFormat::DataMatrix) << QByteArray("HELLO") << QSize(208, 80)
        << QString();
    // The size of an Aztec symbol is left unchecked; what counts is that this combination of
    // options is accepted and still reads.
    QTest::newRow("aztec --ecc --layers --full-range")
        << QStringList {QStringLiteral("--type"),       QStringLiteral("aztec"),    QStringLiteral("--ecc"),
                        QStringLiteral("50%"),          QStringLiteral("--layers"), QStringLiteral("2"),
                        QStringLiteral("--full-range"), QStringLiteral("HELLO")}
        << QByteArray() << int(ZXing::BarcodeFormat::Aztec) << QByteArray("HELLO") << QSize() << QString();
    QTest::newRow("pdf417 --cols --ecc")
        << QStringList {QStringLiteral("--type"), QStringLiteral("pdf417"), QStringLiteral("--cols"),
                        QStringLiteral("3"),      QStringLiteral("--ecc"),  QStringLiteral("4"),
                        QStringLiteral("HELLO")}
        << QByteArray() << int(ZXing::BarcodeFormat::PDF417) << QByteArray("HELLO") << QSize() << QString();
    // The parentheses mark the application identifiers and are not encoded. A batch number has no
    // fixed length, so a separator, 0x1D, has to end it before the 17. The literal is split there
    // because the digits after it would otherwise be read as part of the escape.
    QTest::newRow("code128 --gs1") << QStringList {QStringLiteral("--type"), QStringLiteral("code128"),
                                                   QStringLiteral("--gs1"),
                                                   QStringLiteral("(10)ABC123(17)201225")}
                                   << QByteArray() << int(ZXing::BarcodeFormat::Code128)
                                   << QByteArray("10ABC123\x1D"
                                                 "17201225")
                                   << QSize() << QString();
    // M3 (15 modules) with its quiet zone of 2, at four pixels a module.
    QTest::newRow("microqr --vers --ecc")
        << QStringList {QStringLiteral("--type"), QStringLiteral("microqr"), QStringLiteral("--vers"),
                        QStringLiteral("3"),      QStringLiteral("--ecc"),   QStringLiteral("m"),
                        QStringLiteral("12345")}
        << QByteArray() << int(ZXing::BarcodeFormat::MicroQRCode) << QByteArray("12345") << QSize(76, 76)
        << QString();
    // ZXing-C++ 1.4, not told of full ASCII, shows the pairs; later readers decode them.
#if ZXING_VERSION_MAJOR >= 2
    const QByteArray fullAsciiRead("Tarvik!");
#else
    // The letter T stands for itself, each small letter becomes a plus sign with the capital, and
    // the exclamation mark becomes "/A".
    const QByteArray fullAsciiRead("T+A+R+V+I+K/A");
#endif
    QTest::newRow("code39 --full-ascii")
        << QStringList {QStringLiteral("--type"), QStringLiteral("code39"), QStringLiteral("--full-ascii"),
                        QStringLiteral("Tarvik!")}
        << QByteArray() << int(ZXing::BarcodeFormat::Code39) << fullAsciiRead << QSize() << QString();
    // The number is shortened to UPC-E on the way. The expected bytes hold the main symbol alone,
    // since the reader is not asked for the add-on.
    QTest::newRow("upce from UPC-A with add-on")
        << QStringList {QStringLiteral("--type"), QStringLiteral("upce"), QStringLiteral("012345000065+12")}
        << QByteArray() << int(ZXing::BarcodeFormat::UPCE)
        << TestSupport::upcReaderText(QStringLiteral("01234565")).toLatin1() << QSize() << QString();
}

void TestEncodeCommand::writesDecodableImage()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(int, format);
    QFETCH(QByteArray, expected);
    QFETCH(QSize, size);
    QFETCH(QString, warning);
    // Named after the row, so a file left by one row cannot pass for the output of another.
    const QString file = m_dir.filePath(QStringLiteral("%1.png").arg(QTest::currentDataTag()));
    const Run run = runTarvik(
        QStringList {QStringLiteral("encode"), QStringLiteral("--output"), file} + arguments, input);
    // Comes before the exit code, so a failing run shows its message. It also catches warnings
    // that nobody expected.
    QCOMPARE(run.error, warning);
    QCOMPARE(run.exitCode, 0);
    const QImage image(file);
    QVERIFY(!image.isNull());
    // Rows with an empty size rely on the reading below alone.
    if (!size.isEmpty())
        QCOMPARE(image.size(), size);
    const TestSupport::ReaderResult result = TestSupport::readImage(image, ZXing::BarcodeFormat(format));
    QVERIFY(result.isValid());
    // Bytes are compared and not text, because some payloads are not valid text at all.
    QCOMPARE(TestSupport::resultBytes(result), expected);
}

void TestEncodeCommand::standardOutputIsPng()
{
    // A lone dash as the output sends the image to standard output, where it must be the whole
    // content.
    const Run run = runTarvik({QStringLiteral("encode"), QStringLiteral("--type"), QStringLiteral("qrcode"),
                               QStringLiteral("--output"), QStringLiteral("-"), QStringLiteral("piped")});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.output.startsWith("\x89PNG"));
    // Decoding the captured bytes as PNG shows that no message was mixed in with them.
    const QImage image = QImage::fromData(run.output, "png");
    QCOMPARE(TestSupport::resultText(TestSupport::readImage(image, ZXing::BarcodeFormat::QRCode)),
             QStringLiteral("piped"));
}

// Each row: the arguments, the pixels per module the image must have, the height
// in modules (linear symbols: bar height), and what must be said on standard error.
void TestEncodeCommand::exactPixels_data()
{
    // The payload has to be the last argument of each row, since the check compares it with what
    // the reader finds. moduleSize() gets the same arguments, so the width in modules need not be
    // repeated in the table.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("pixelsPerModule");
    // In modules, rounded up to whole pixels; 0 for two-dimensional symbols. With a module
    // width the bars are as high as the symbology's standard asks.
    QTest::addColumn<qreal>("linearHeight");
    QTest::addColumn<QString>("warning");
    const QString type = QStringLiteral("--type");
    // Four modules of margin on each side of a version 1 symbol give 29 modules, so 87 pixels a
    // side at scale 3.
    QTest::newRow("qrcode scale 3") << QStringList {type, QStringLiteral("qrcode"), QStringLiteral("--scale"),
                                                    QStringLiteral("3"), QStringLiteral("HELLO")}
                                    << int(ZXing::BarcodeFormat::QRCode) << 3 << 0.0 << QString();
    QTest::newRow("pdf417 scale 1") << QStringList {type, QStringLiteral("pdf417"), QStringLiteral("--scale"),
                                                    QStringLiteral("1"),
                                                    QStringLiteral("PDF417 at one pixel")}
                                    << int(ZXing::BarcodeFormat::PDF417) << 1 << 0.0 << QString();
    // On this route the bars are 25 modules high, so 100 pixels at scale 4.
    QTest::newRow("code128 scale 4") << QStringList {type, QStringLiteral("code128"),
                                                     QStringLiteral("--scale"), QStringLiteral("4"),
                                                     QStringLiteral("0123-4567")}
                                     << int(ZXing::BarcodeFormat::Code128) << 4 << 25.0 << QString();
    // 0.254 mm at 300 dpi is exactly 3 pixels.
    QTest::newRow("module width exact") << QStringList {type,
                                                        QStringLiteral("datamatrix"),
                                                        QStringLiteral("--module-width"),
                                                        QStringLiteral("0.254"),
                                                        QStringLiteral("--dpi"),
                                                        QStringLiteral("300"),
                                                        QStringLiteral("exact modules")}
                                        << int(ZXing::BarcodeFormat::DataMatrix) << 3 << 0.0 << QString();
    // 0.33 mm at 300 dpi is 3.9 pixels: 4 pixels are 0.339 mm, within 5 %. GS1's bars are
    // 22.85 mm at 0.33 mm, 69.24 modules.
    QTest::newRow("module width rounded quietly")
        << QStringList {type,
                        QStringLiteral("ean13"),
                        QStringLiteral("--module-width"),
                        QStringLiteral("0.33"),
                        QStringLiteral("--dpi"),
                        QStringLiteral("300"),
                        QStringLiteral("4006381333931")}
        << int(ZXing::BarcodeFormat::EAN13) << 4 << 22.85 / 0.33 << QString();
    // At the default 96 dpi 0.33 mm is 1.25 pixels: 1 pixel is 0.265 mm, 20 % narrower. The
    // bars' 6.35 mm are more than 15 % of the symbol's length: 24 modules of 1/96 inch.
    QTest::newRow("module width rounded with a warning")
        << QStringList {type, QStringLiteral("code39"), QStringLiteral("--module-width"),
                        QStringLiteral("0.33"), QStringLiteral("CODE-39")}
        << int(ZXing::BarcodeFormat::Code39) << 1 << 6.35 / 25.4 * 96
        << QStringLiteral(
               "tarvik encode: a module of 0.33 mm is 1.25 pixels at 96 dpi; the image has 1 pixels per "
               "module, 0.265 mm\n");
}

// Compares the image with the symbol's size in modules times the pixels per module. Any scaling to
// a size in between would break the equality.
void TestEncodeCommand::exactPixels()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, format);
    QFETCH(int, pixelsPerModule);
    QFETCH(qreal, linearHeight);
    QFETCH(QString, warning);
    const QString file = m_dir.filePath(QStringLiteral("%1.png").arg(QTest::currentDataTag()));
    const Run run
        = runTarvik(QStringList {QStringLiteral("encode"), QStringLiteral("--output"), file} + arguments);
    QCOMPARE(run.error, warning);
    QCOMPARE(run.exitCode, 0);
    const QImage image(file);
    // A second run of the tool with --info, into another file so that the image under test stays
    // untouched.
    const QSize modules = moduleSize(arguments, m_dir.filePath(QStringLiteral("modules.png")));
    QVERIFY(!modules.isEmpty());
    // Heights round up to whole pixels: 22.85 / 0.33 * 4 = 276.97 becomes 277. The small amount
    // taken off keeps a product such as 24, which may come out a hair too large in floating point,
    // from becoming 25.
    const int height = linearHeight > 0 ? qCeil(linearHeight * pixelsPerModule - 1e-9)
                                        : modules.height() * pixelsPerModule;
    QCOMPARE(image.size(), QSize(modules.width() * pixelsPerModule, height));
    const TestSupport::ReaderResult result = TestSupport::readImage(image, ZXing::BarcodeFormat(format));
    QVERIFY(result.isValid());
    // The symbol has to read at this size, even at one pixel per module.
    QCOMPARE(TestSupport::resultText(result), arguments.last());
}

// The resolution a file carries: in PNG's pHYs chunk (dots per metre, unit 1)
// and in the other formats wherever Qt's writer puts it.
void TestEncodeCommand::resolution_data()
{
    // The expected values are dots per inch divided by 0.0254 and rounded: 300 gives 11811.02 and
    // so 11811, 600 gives 23622, 200 gives 7874.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<int>("dotsPerMetre"); // 0: no resolution written
    QTest::newRow("png at 300 dpi") << QStringList {QStringLiteral("--dpi"), QStringLiteral("300")}
                                    << QStringLiteral("png") << 11811;
    QTest::newRow("png at 600 dpi scaled") << QStringList {QStringLiteral("--dpi"), QStringLiteral("600"),
                                                           QStringLiteral("--scale"), QStringLiteral("5")}
                                           << QStringLiteral("png") << 23622;
    // A module width without --dpi uses the default of 96 dpi, which is 3779.5 dots per metre and
    // rounds to 3780.
    QTest::newRow("png by module width")
        << QStringList {QStringLiteral("--module-width"), QStringLiteral("0.5")} << QStringLiteral("png")
        << 3780;
    // Without --dpi and without a module width the file must make no claim about its printed size.
    QTest::newRow("png without resolution") << QStringList() << QStringLiteral("png") << 0;
    QTest::newRow("jpeg at 200 dpi") << QStringList {QStringLiteral("--dpi"), QStringLiteral("200")}
                                     << QStringLiteral("jpg") << 7874;
}

void TestEncodeCommand::resolution()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, suffix);
    QFETCH(int, dotsPerMetre);
    const QString file = m_dir.filePath(QStringLiteral("%1.%2").arg(QTest::currentDataTag(), suffix));
    // The row's options come after the payload here, so this also shows that options are accepted
    // behind it.
    const Run run
        = runTarvik(QStringList {QStringLiteral("encode"), QStringLiteral("--type"), QStringLiteral("qrcode"),
                                 QStringLiteral("--output"), file, QStringLiteral("resolution")}
                    + arguments);
    QCOMPARE(run.exitCode, 0);
    const QByteArray bytes = readFile(file);
    // For PNG the chunk itself is read, because QImage reports some resolution even for a file
    // that has none.
    if (suffix == u"png") {
        const QByteArray physical = pngChunk(bytes, "pHYs");
        if (dotsPerMetre == 0) {
            QVERIFY(physical.isEmpty());
            // There is no resolution left to compare in this row.
            return;
        }
        // Four bytes for the horizontal value, four for the vertical one, and one for the unit,
        // where 1 means metre.
        QCOMPARE(physical.size(), 9);
        QCOMPARE(qFromBigEndian<quint32>(physical.constData()), quint32(dotsPerMetre));
        QCOMPARE(qFromBigEndian<quint32>(physical.constData() + 4), quint32(dotsPerMetre));
        QCOMPARE(physical.at(8), '\x01');
    }
    const QImage image = QImage::fromData(bytes);
    // One dot per metre is allowed either way, since a format may store the resolution in another
    // unit and round it.
    QVERIFY(qAbs(image.dotsPerMeterX() - dotsPerMetre) <= 1);
    QCOMPARE(TestSupport::resultText(TestSupport::readImage(image, ZXing::BarcodeFormat::QRCode)),
             QStringLiteral("resolution"));
}

// The light margin is exactly as many modules as asked: a QR Code's finder
// pattern starts right after it, a linear symbol's first bar too.
void TestEncodeCommand::quietZonePixels_data()
{
    // The rows start with the symbology's name, because the slot puts --type directly in front of
    // them. The scale is fixed at 2, so the margin in pixels is twice the number asked for.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("margin"); // pixels of background before the first dark pixel
    QTest::newRow("qrcode none") << QStringList {QStringLiteral("qrcode"), QStringLiteral("--quiet-zone"),
                                                 QStringLiteral("0"), QStringLiteral("HELLO")}
                                 << QSize(42, 42) << 0;
    // 21 + 2 + 2 modules at two pixels give 50, and the first dark pixel is 4 in from each edge.
    QTest::newRow("qrcode two") << QStringList {QStringLiteral("qrcode"), QStringLiteral("--quiet-zone"),
                                                QStringLiteral("2"), QStringLiteral("HELLO")}
                                << QSize(50, 50) << 4;
    // The margin of a linear symbol is at the sides alone, so the height is 25 modules at two
    // pixels, 50.
    QTest::newRow("code128 one") << QStringList {QStringLiteral("code128"), QStringLiteral("--quiet-zone"),
                                                 QStringLiteral("1"), QStringLiteral("AB")}
                                 << QSize(2 * (57 + 2), 50) << 2; // start, A, B, check, stop: 57 modules
}

void TestEncodeCommand::quietZonePixels()
{
    QFETCH(QStringList, arguments);
    QFETCH(QSize, size);
    QFETCH(int, margin);
    const QString file = m_dir.filePath(QStringLiteral("%1.png").arg(QTest::currentDataTag()));
    // The trailing --type takes its value from the first of the row's arguments.
    const Run run
        = runTarvik(QStringList {QStringLiteral("encode"), QStringLiteral("--scale"), QStringLiteral("2"),
                                 QStringLiteral("--output"), file, QStringLiteral("--type")}
                    + arguments);
    QCOMPARE(run.error, QString());
    const QImage image(file);
    QCOMPARE(image.size(), size);
    // Walks along the row at the height of the margin, which for a QR Code is the top row of the
    // finder pattern and for Code 128 lies within the bars. With a margin of 0 there is nothing to
    // walk over.
    for (int x = 0; x < margin; ++x)
        QCOMPARE(image.pixel(x, margin), qRgb(255, 255, 255));
    // The first pixel after the margin must be dark, so the margin is not wider than asked either.
    QCOMPARE(image.pixel(margin, margin), qRgb(0, 0, 0));
}

// SVG and PDF files at their printed size, read back after an independent
// renderer drew them: Qt's SVG renderer, poppler's pdftoppm.
void TestEncodeCommand::vectorOutput_data()
{
    // Sizes are worked out from modules: 29 modules of 4 pixels at 96 dpi are 116 * 25.4 / 96 =
    // 30.69 mm, and 3 pixels at 300 dpi make a module of 0.254 mm. The text column is an upper
    // limit, as the exact height of the text depends on the font.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<int>("format");
    QTest::addColumn<QSizeF>("millimetres"); // the drawing's printed size, text left out
    QTest::addColumn<qreal>("text"); // the most millimetres the text under the bars may add
    // 29 modules at 4 pixels of 1/96 inch.
    QTest::newRow("qrcode svg") << QStringList {QStringLiteral("qrcode"), QStringLiteral("Print me")}
                                << QStringLiteral("svg") << int(ZXing::BarcodeFormat::QRCode)
                                << QSizeF(116 * 25.4 / 96, 116 * 25.4 / 96) << 0.0;
    // 113 modules of 0.33 mm; GS1's bars of 22.85 mm, the digits (8 modules) below.
    QTest::newRow("ean13 pdf with text")
        << QStringList {QStringLiteral("ean13"), QStringLiteral("--text"), QStringLiteral("--module-width"),
                        QStringLiteral("0.33"), QStringLiteral("4006381333931")}
        << QStringLiteral("pdf") << int(ZXing::BarcodeFormat::EAN13) << QSizeF(113 * 0.33, 22.85)
        << 10 * 0.33;
    // 77 modules of 0.254 mm; 15 % of 57 modules is less than the least height, 6.35 mm.
    QTest::newRow("code128 svg with text")
        << QStringList {QStringLiteral("code128"), QStringLiteral("--text"), QStringLiteral("--scale"),
                        QStringLiteral("3"),       QStringLiteral("--dpi"),  QStringLiteral("300"),
                        QStringLiteral("AB")}
        << QStringLiteral("svg") << int(ZXing::BarcodeFormat::Code128) << QSizeF(3 * 77 * 25.4 / 300, 6.35)
        << 12 * 0.254;
    // 0.25 mm modules: Code 128 "PALLET 4711" is 145 modules, 15 % of them less than
    // 6.35 mm; its text below.
    QTest::newRow("code128 eps with text")
        << QStringList {QStringLiteral("code128"), QStringLiteral("--text"), QStringLiteral("--module-width"),
                        QStringLiteral("0.25"), QStringLiteral("PALLET 4711")}
        << QStringLiteral("eps") << int(ZXing::BarcodeFormat::Code128) << QSizeF(165 * 0.25, 6.35)
        << 12 * 0.25;
    // Square modules inside 200 x 100 pixels: 100 pixels square.
    QTest::newRow("datamatrix pdf fitted")
        << QStringList {QStringLiteral("datamatrix"), QStringLiteral("--size"), QStringLiteral("200x100"),
                        QStringLiteral("Fitted")}
        << QStringLiteral("pdf") << int(ZXing::BarcodeFormat::DataMatrix)
        << QSizeF(100 * 25.4 / 96, 100 * 25.4 / 96) << 0.0;
}

// Each format states its size in its own way, so there is a branch for each that checks the size
// and then leaves a raster image. The reading at the end is common to the three.
void TestEncodeCommand::vectorOutput()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, suffix);
    QFETCH(int, format);
    QFETCH(QSizeF, millimetres);
    QFETCH(qreal, text);
    const QString file = m_dir.filePath(QStringLiteral("%1.%2").arg(QTest::currentDataTag(), suffix));
    // The height of the drawing beyond the size without text.
    const auto withinText = [&](qreal height) {
        // Allows 0.01 mm for rounded numbers in the file. For the EAN-13 row the height must lie
        // between 22.84 and 22.85 + 3.3 + 0.01 = 26.16 mm.
        return height > millimetres.height() - 0.01 && height < millimetres.height() + text + 0.01;
    };
    const Run run = runTarvik(
        QStringList {QStringLiteral("encode"), QStringLiteral("--output"), file, QStringLiteral("--type")}
        + arguments);
    // Vector output has no pixels to round to, so there must be no warning about module widths.
    QCOMPARE(run.error, QString());
    QCOMPARE(run.exitCode, 0);
    QImage image;
    if (suffix == u"svg") {
        const QByteArray svg = readFile(file);
        // The width and height attributes have to be in millimetres, so that the drawing prints at
        // its real size.
        static const QRegularExpression size(QStringLiteral(R"(width="([\d.]+)mm" height="([\d.]+)mm")"));
        const QRegularExpressionMatch match = size.match(QString::fromUtf8(svg));
        QVERIFY(match.hasMatch());
        QVERIFY(qAbs(match.captured(1).toDouble() - millimetres.width()) < 0.01);
        QVERIFY2(withinText(match.captured(2).toDouble()), qPrintable(match.captured(2)));
        // Drawn at an enlarged scale, so that the narrow bars come out wide enough for the reader.
        image = TestSupport::renderSvg(svg, 3);
    } else if (suffix == u"eps") {
        const QByteArray eps = readFile(file);
        // The exact box is used because the plain bounding box of an EPS file holds whole numbers.
        static const QRegularExpression box(QStringLiteral(R"(%%HiResBoundingBox: 0 0 ([\d.]+) ([\d.]+))"));
        const QRegularExpressionMatch match = box.match(QString::fromLatin1(eps));
        QVERIFY(match.hasMatch());
        // The box is in points of 1/72 inch. The Code 128 row expects 165 * 0.25 = 41.25 mm, which
        // is 116.93 points.
        QVERIFY(qAbs(match.captured(1).toDouble() / 72 * 25.4 - millimetres.width()) < 0.01);
        QVERIFY2(withinText(match.captured(2).toDouble() / 72 * 25.4), qPrintable(match.captured(2)));
        QString error;
        image = TestSupport::rasteriseEps(eps, 600, &error);
        // The error text tells a failed or missing rasteriser apart from a drawing that cannot be
        // read.
        QVERIFY2(!image.isNull(), qPrintable(error));
    } else {
        // Pages measure whole points, grown by less than one around the symbol.
        const QSizeF points = TestSupport::pdfPageSize(file);
        // For 113 modules of 0.33 mm the width is 105.70 points, so a page of 106 has grown by
        // 0.30. The tiny negative limit allows for rounding where a size is already whole.
        const QSizeF growth = points - millimetres / 25.4 * 72;
        QVERIFY2(growth.width() > -1e-3 && growth.width() < 1, qPrintable(QString::number(growth.width())));
        // Less than a point above a height within the text's allowance.
        const qreal page = points.height() / 72 * 25.4;
        // The page may exceed the drawing by up to one point, 0.35 mm, so that much is taken off
        // before the upper limit is applied.
        QVERIFY2(page > millimetres.height() - 0.01 && page - 25.4 / 72 < millimetres.height() + text + 0.01,
                 qPrintable(QString::number(points.height())));
        QString error;
        image = TestSupport::rasterisePdf(file, 600, &error);
        QVERIFY2(!image.isNull(), qPrintable(error));
    }
    // Puts 20 white pixels around the drawing, so that reading does not depend on how the reader
    // treats a symbol at the image's edge.
    QImage page(image.size() + QSize(40, 40), QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter(&page).drawImage(20, 20, image);
    const TestSupport::ReaderResult result = TestSupport::readImage(page, ZXing::BarcodeFormat(format));
    QVERIFY(result.isValid());
    // Takes the payload from the end of the row, so no separate column is needed.
    QCOMPARE(TestSupport::resultText(result), arguments.last());
}

// Symbols in two opaque colours are written as one bit per pixel with a palette.
void TestEncodeCommand::info_data()
{
    // The rows must contain --output with a plain file name after it, which the slot replaces by a
    // path in the temporary directory. The info column is the complete line expected, without its
    // newline.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("info");

    // 21 modules and 4 on each side are 29, and the preferred size of four pixels a module gives
    // 116.
    QTest::newRow("qrcode version 1")
        << QStringList {QStringLiteral("--type"), QStringLiteral("qrcode"), QStringLiteral("--output"),
                        QStringLiteral("info.png"), QStringLiteral("Hello")}
        << QStringLiteral("symbol 21x21 modules, 29x29 with its quiet zone, image 116x116 pixels");
    // Without a margin both sizes in modules are the same, and at scale 1 so is the image.
    QTest::newRow("qrcode without quiet zone")
        << QStringList {QStringLiteral("--type"),       QStringLiteral("qrcode"),
                        QStringLiteral("--quiet-zone"), QStringLiteral("0"),
                        QStringLiteral("--scale"),      QStringLiteral("1"),
                        QStringLiteral("--output"),     QStringLiteral("info.png"),
                        QStringLiteral("Hello")}
        << QStringLiteral("symbol 21x21 modules, 21x21 with its quiet zone, image 21x21 pixels");
    // A vector format is reported in millimetres and not pixels: 113 * 0.33 = 37.29.
    QTest::newRow("ean13 drawing")
        << QStringList {QStringLiteral("--type"),         QStringLiteral("ean13"),
                        QStringLiteral("--module-width"), QStringLiteral("0.33"),
                        QStringLiteral("--output"),       QStringLiteral("info.svg"),
                        QStringLiteral("4006381333931")}
        << QStringLiteral("symbol 95x1 modules, 113x1 with its quiet zone, drawing 37.29x22.85 mm");
    // The standards' heights on the print route: GS1's 18.23 mm at 0.33 mm for EAN-8 and
    // 22.85 mm for UPC-E; 15 % of ITF-14's 135 modules (its bearer bars included) at
    // 1.016 mm, 20.57 mm; Codabar's 87 modules at 0.33 mm are short of 6.35 mm.
    QTest::newRow("ean8 pdf") << QStringList {QStringLiteral("--type"),         QStringLiteral("ean8"),
                                              QStringLiteral("--module-width"), QStringLiteral("0.33"),
                                              QStringLiteral("--output"),       QStringLiteral("info.pdf"),
                                              QStringLiteral("1234567")}
                              << QStringLiteral(
                                     "symbol 67x1 modules, 81x1 with its quiet zone, drawing 26.73x18.23 mm");
    // 51 modules with margins of 9 and 7 are 67, and 67 * 0.33 = 22.11 mm.
    QTest::newRow("upce svg") << QStringList {QStringLiteral("--type"),         QStringLiteral("upce"),
                                              QStringLiteral("--module-width"), QStringLiteral("0.33"),
                                              QStringLiteral("--output"),       QStringLiteral("info.svg"),
                                              QStringLiteral("0123456")}
                              << QStringLiteral(
                                     "symbol 51x1 modules, 67x1 with its quiet zone, drawing 22.11x22.85 mm");
    // 155 modules of 1.016 mm are 157.48 mm wide. For the height, 15 % of 135 * 1.016 is 20.57 mm,
    // which is above the least height and therefore used.
    QTest::newRow("itf14 eps")
        << QStringList {QStringLiteral("--type"),         QStringLiteral("itf14"),
                        QStringLiteral("--module-width"), QStringLiteral("1.016"),
                        QStringLiteral("--output"),       QStringLiteral("info.eps"),
                        QStringLiteral("1540014128876")}
        << QStringLiteral("symbol 135x8 modules, 155x8 with its quiet zone, drawing 157.48x20.57 mm");
    // 15 % of 87 * 0.33 is just 4.31 mm, so the least height of 6.35 mm applies.
    QTest::newRow("codabar pdf")
        << QStringList {QStringLiteral("--type"),         QStringLiteral("codabar"),
                        QStringLiteral("--module-width"), QStringLiteral("0.33"),
                        QStringLiteral("--output"),       QStringLiteral("info.pdf"),
                        QStringLiteral("A40156B")}
        << QStringLiteral("symbol 87x1 modules, 107x1 with its quiet zone, drawing 35.31x6.35 mm");
    // The first digit keeps the 7 modules it stands in.
    QTest::newRow("ean13 text without quiet zone")
        << QStringList {QStringLiteral("--type"),   QStringLiteral("ean13"),
                        QStringLiteral("--text"),   QStringLiteral("--quiet-zone"),
                        QStringLiteral("0"),        QStringLiteral("--scale"),
                        QStringLiteral("3"),        QStringLiteral("--output"),
                        QStringLiteral("info.png"), QStringLiteral("4006381333931")}
        << QStringLiteral("symbol 95x1 modules, 102x1 with its quiet zone, image 306x75 pixels");
}

// --info counts the symbol's own modules and those with its quiet zone.
void TestEncodeCommand::info()
{
    QFETCH(const QStringList, arguments);
    QFETCH(const QString, info);
    // A copy is changed, so that the row's own list still shows the plain file name.
    QStringList withPaths = arguments;
    withPaths[withPaths.indexOf(QStringLiteral("--output")) + 1]
        = m_dir.filePath(arguments.at(arguments.indexOf(QStringLiteral("--output")) + 1));
    const Run run = runTarvik(QStringList {QStringLiteral("encode"), QStringLiteral("--info")} + withPaths);
    QCOMPARE(run.exitCode, 0);
    // Standard error must hold this line and nothing else, apart from the newline that trimmed()
    // takes off.
    QCOMPARE(run.error.trimmed(), info);
}

// Covers the ways to a bar height: none given, modules by a plain number, millimetres by the
// suffix, and the standard's height when a module width is set. Fractions of a pixel are rounded
// up.
void TestEncodeCommand::heights_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("height"); // of the image in pixels

    const QString type = QStringLiteral("--type");
    // The pixel route keeps its heights: 50 pixels, and 25 modules with --scale.
    QTest::newRow("preferred size") << QStringList {type, QStringLiteral("code128"), QStringLiteral("Label")}
                                    << 50;
    // 25 modules at three pixels each.
    QTest::newRow("scale 3") << QStringList {type, QStringLiteral("code128"), QStringLiteral("--scale"),
                                             QStringLiteral("3"), QStringLiteral("Label")}
                             << 75;
    // A number without a unit counts modules, so 30 at two pixels each are 60.
    QTest::newRow("30 modules at scale 2") << QStringList {type,
                                                           QStringLiteral("code128"),
                                                           QStringLiteral("--scale"),
                                                           QStringLiteral("2"),
                                                           QStringLiteral("--height"),
                                                           QStringLiteral("30"),
                                                           QStringLiteral("Label")}
                                           << 60;
    // 10 mm at 2 pixels of 1/96 inch: 18.9 modules, 37.8 pixels.
    QTest::newRow("10 mm at scale 2") << QStringList {type,
                                                      QStringLiteral("code128"),
                                                      QStringLiteral("--scale"),
                                                      QStringLiteral("2"),
                                                      QStringLiteral("--height"),
                                                      QStringLiteral("10mm"),
                                                      QStringLiteral("Label")}
                                      << 38;
    // 0.5 mm at 254 dpi is 5 pixels: 20 mm are 40 modules.
    QTest::newRow("20 mm at 0.5 mm") << QStringList {type,
                                                     QStringLiteral("code39"),
                                                     QStringLiteral("--module-width"),
                                                     QStringLiteral("0.5"),
                                                     QStringLiteral("--dpi"),
                                                     QStringLiteral("254"),
                                                     QStringLiteral("--height"),
                                                     QStringLiteral("20mm"),
                                                     QStringLiteral("CODE39")}
                                     << 200;
    // The standard's height on the print route: 15 % of Code 39's 142 modules, above
    // 6.35 mm at 0.5 mm, 21.3 modules of 5 pixels.
    QTest::newRow("code39 standard at 0.5 mm") << QStringList {type,
                                                               QStringLiteral("code39"),
                                                               QStringLiteral("--module-width"),
                                                               QStringLiteral("0.5"),
                                                               QStringLiteral("--dpi"),
                                                               QStringLiteral("254"),
                                                               QStringLiteral("TARVIK-39")}
                                               << 107;
}

// Bar heights in modules and millimetres, and the heights of the routes without them.
void TestEncodeCommand::heights()
{
    // Besides the height, the image has to read, so a bar height that spoils the symbol would be
    // noticed.
    QFETCH(const QStringList, arguments);
    QFETCH(const int, height);
    // The rows share this file name; each run has to replace the image of the one before.
    const QString file = m_dir.filePath(QStringLiteral("height.png"));
    const Run run
        = runTarvik(QStringList {QStringLiteral("encode"), QStringLiteral("--output"), file} + arguments);
    QCOMPARE(run.error, QString());
    QCOMPARE(run.exitCode, 0);
    const QImage image(file);
    QCOMPARE(image.height(), height);
    // The rows mix Code 128 and Code 39, so no single format is named to the reader.
    const TestSupport::ReaderResult result = TestSupport::readImage(image, ZXing::BarcodeFormat::None);
    QVERIFY(result.isValid());
    QCOMPARE(TestSupport::resultText(result), arguments.last());
}

// The first argument is the symbology, as the slot puts --type in front. The outputs are a raster,
// a page format and a drawing with text, and just the last one needs fonts.
void TestEncodeCommand::librariesLoaded_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("gui"); // whether a GUI application, with its platform plugin, starts

    QTest::newRow("qrcode png") << QStringList {QStringLiteral("qrcode"), QStringLiteral("--output"),
                                                QStringLiteral("libraries.png"), QStringLiteral("Hello")}
                                << false;
    QTest::newRow("ean13 pdf") << QStringList {QStringLiteral("ean13"),
                                               QStringLiteral("--module-width"),
                                               QStringLiteral("0.33"),
                                               QStringLiteral("--output"),
                                               QStringLiteral("libraries.pdf"),
                                               QStringLiteral("4006381333931")}
                               << false;
    QTest::newRow("code128 svg with text")
        << QStringList {QStringLiteral("code128"), QStringLiteral("--text"), QStringLiteral("--output"),
                        QStringLiteral("libraries.svg"), QStringLiteral("Label")}
        << true;
}

// Encoding loads neither the scanner's video stack nor, but for text under the bars,
// a GUI application; the dynamic loader tells what it loaded.
void TestEncodeCommand::librariesLoaded()
{
    QFETCH(const QStringList, arguments);
    QFETCH(const bool, gui);
    QStringList withPaths = arguments;
    // The position of the file name, one after the option. It is replaced in the copy by a path in
    // the temporary directory.
    const qsizetype output = arguments.indexOf(QStringLiteral("--output")) + 1;
    withPaths[output] = m_dir.filePath(arguments.at(output));
    QProcess process;
    // Starts from the normal environment, so the tool still finds what it needs, and adds the one
    // variable that makes the dynamic loader report its work on standard error. This is why
    // runTarvik() is not used here.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("libs"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(TARVIK_TOOL),
                  QStringList {QStringLiteral("encode"), QStringLiteral("--type")} + withPaths);
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 0);
    // Loader messages and messages of the tool share this stream, so the checks look for parts of
    // the text and do not compare it whole.
    const QString loaded = QString::fromLocal8Bit(process.readAllStandardError());
    // Shows that the loader really reported. Without this, an empty log would satisfy the checks
    // for absent libraries below.
    QVERIFY(loaded.contains(QStringLiteral("libVX6Tarvik.so")));
    // The names are parts of file names without version numbers, and the last one is the directory
    // of Qt's image plugins. A library that is merely searched for would be found in the log as
    // well.
    for (const char *library :
         {"libQt6Multimedia", "libpulse", "libVX6TarvikScanner", "libQt6Network", "imageformats/"})
        QVERIFY2(!loaded.contains(QLatin1String(library)), library);
    // Compared with the column in both directions: the platform plugin must appear for the drawing
    // with text and must be absent for the others.
    QCOMPARE(loaded.contains(QStringLiteral("platforms/libqoffscreen")), gui);
}

// Looks into the PNG file itself, because a reader would turn the image into pixels and hide how
// it was stored.
void TestEncodeCommand::twoColourPng()
{
    const QString file = m_dir.filePath(QStringLiteral("two-colour.png"));
    const Run run = runTarvik({QStringLiteral("encode"), QStringLiteral("--type"), QStringLiteral("qrcode"),
                               QStringLiteral("--foreground"), QStringLiteral("#102030"),
                               QStringLiteral("--background"), QStringLiteral("#f0e0d0"),
                               QStringLiteral("--output"), file, QStringLiteral("Hello")});
    QCOMPARE(run.exitCode, 0);
    const QByteArray png = readFile(file);
    const QByteArray header = pngChunk(png, "IHDR");
    // An IHDR chunk holds the width and height in four bytes each, then five single bytes.
    QCOMPARE(header.size(), 13);
    QCOMPARE(header.mid(8, 2), QByteArray("\x01\x03")); // bit depth 1, colour type palette
    // Three bytes per colour, the background first and the foreground second, so light modules are
    // stored as index 0.
    QCOMPARE(pngChunk(png, "PLTE"), QByteArray("\xf0\xe0\xd0\x10\x20\x30"));
    // A 32-bit image of the same symbol takes 652 bytes.
    QVERIFY2(png.size() < 300, QByteArray::number(png.size()).constData());
    const QImage image = QImage::fromData(png);
    QCOMPARE(image.size(), QSize(116, 116));
    QCOMPARE(image.pixel(0, 0), qRgb(0xf0, 0xe0, 0xd0));
    // Four modules of margin at four pixels each put the first dark pixel at 16.
    QCOMPARE(image.pixel(16, 16), qRgb(0x10, 0x20, 0x30)); // the finder pattern's corner
    QCOMPARE(TestSupport::resultText(TestSupport::readImage(image, ZXing::BarcodeFormat::QRCode)),
             QStringLiteral("Hello"));
}

// An opaque palette would lose the transparency, so a colour with alpha must still reach the file
// whole.
void TestEncodeCommand::translucentColourKeepsItsAlpha()
{
    const QString file = m_dir.filePath(QStringLiteral("translucent.png"));
    // With eight digits the first two are the alpha value, so this is a white that is fully
    // transparent.
    const Run run = runTarvik({QStringLiteral("encode"), QStringLiteral("--type"), QStringLiteral("qrcode"),
                               QStringLiteral("--background"), QStringLiteral("#00ffffff"),
                               QStringLiteral("--output"), file, QStringLiteral("Hello")});
    QCOMPARE(run.exitCode, 0);
    const QImage image(file);
    QVERIFY(image.hasAlphaChannel());
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    // qRgb() includes full opacity, so the comparison also shows that the foreground stayed
    // opaque.
    QCOMPARE(image.pixel(16, 16), qRgb(0, 0, 0));
}

// Three bad lines among seven must cost just their own symbols: the others are still written, the
// failures are listed, and the exit code tells that something went wrong.
void TestEncodeCommand::batchGoesOnAfterBadLines()
{
    // A directory of its own, since the check below depends on which of the files exist.
    QTemporaryDir dir;
    const QString list = dir.filePath(QStringLiteral("payloads.txt"));
    QFile file(list);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Line 6 ends inside a UTF-8 sequence.
    file.write("first\r\n" + QByteArray(3000, 'a') + "\n\nfourth\n\xff\xfe\ncut \xc3\nlast");
    // Closing writes the buffered text out before another process reads the file.
    file.close();
    const Run run = runTarvik({QStringLiteral("encode"), QStringLiteral("--type"), QStringLiteral("qrcode"),
                               QStringLiteral("--batch"), list, QStringLiteral("--output"),
                               dir.filePath(QStringLiteral("label-%n.png"))});
    // Partial success still counts as failure for the caller.
    QCOMPARE(run.exitCode, 1);
    const QStringList lines = run.error.split(u'\n', Qt::SkipEmptyParts);
    // One line for each of the three failures and one for the summary; the empty line is mentioned
    // in the summary alone.
    QCOMPARE(lines.size(), 4);
    QVERIFY2(lines[0].startsWith(QStringLiteral("tarvik encode: line 2: ")), qPrintable(lines[0]));
    QCOMPARE(lines[1], QStringLiteral("tarvik encode: line 5: not valid UTF-8; use --binary for raw bytes"));
    QCOMPARE(lines[2], QStringLiteral("tarvik encode: line 6: not valid UTF-8; use --binary for raw bytes"));
    // Seven lines less the empty one are 6, and less the failed ones 3. The last line counts
    // although no newline ends it.
    QCOMPARE(lines[3],
             QStringLiteral("tarvik encode: wrote 3 of 6 symbols; 3 failed (lines 2, 5, 6); 1 empty line "
                            "skipped"));
    const QMap<int, QString> expected {
        {1, QStringLiteral("first")}, {4, QStringLiteral("fourth")}, {7, QStringLiteral("last")}};
    for (int line = 1; line <= 7; ++line) {
        const QString output = dir.filePath(QStringLiteral("label-%1.png").arg(line));
        // Checked for each line number, so a file written for a failed or empty line is noticed as
        // well as a missing one.
        QCOMPARE(QFile::exists(output), expected.contains(line));
        if (expected.contains(line)) {
            const TestSupport::ReaderResult result
                = TestSupport::readImage(QImage(output), ZXing::BarcodeFormat::QRCode);
            QCOMPARE(TestSupport::resultText(result), expected[line]);
        }
    }
}

void TestEncodeCommand::batchOfBinaryRecords()
{
    QTemporaryDir dir;
    // Binary records end with a zero byte, so the newline in the first one is data. The seven
    // bytes are 01 0A 02 with its end, then FF FE with its end, and the length is given because
    // the literal contains zeros.
    const QByteArray records("\x01\n\x02\x00\xff\xfe\x00", 7);
    const Run run
        = runTarvik({QStringLiteral("encode"), QStringLiteral("--type"), QStringLiteral("datamatrix"),
                     QStringLiteral("--binary"), QStringLiteral("--batch"), QStringLiteral("-"),
                     QStringLiteral("--output"), dir.filePath(QStringLiteral("%%-%n.png"))},
                    records);
    // The zero byte at the end closes the second record and does not open an empty third one.
    QCOMPARE(run.error, QStringLiteral("tarvik encode: wrote 2 of 2 symbols\n"));
    QCOMPARE(run.exitCode, 0);
    // The first record needs no zero in it but is given with its length of 3 all the same, newline
    // included.
    const QList<QByteArray> expected {QByteArray("\x01\n\x02", 3), QByteArray("\xff\xfe")};
    for (int record = 1; record <= 2; ++record) {
        // In the tool's pattern a doubled percent sign stands for a single one, so the files are
        // named "%-1.png" and "%-2.png".
        const QImage image(dir.filePath(QStringLiteral("%-%1.png").arg(record)));
        const TestSupport::ReaderResult result
            = TestSupport::readImage(image, ZXing::BarcodeFormat::DataMatrix);
        QCOMPARE(TestSupport::resultBytes(result), expected[record - 1]);
    }
}

// Exit code 2 goes with arguments or input that are turned down as such, 1 with a payload or size
// that no symbol can be made for. The message column is a part of the line and not the whole, so
// long reasons can be cut.
void TestEncodeCommand::errors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    const QString type = QStringLiteral("--type");
    // The type has no default, so a payload alone is not enough.
    QTest::newRow("missing type") << QStringList {QStringLiteral("x")} << QByteArray() << 2
                                  << QStringLiteral("missing --type");
    QTest::newRow("unknown type") << QStringList {type, QStringLiteral("maxicode"), QStringLiteral("x")}
                                  << QByteArray() << 2 << QStringLiteral("unknown type 'maxicode'");
    QTest::newRow("bad size") << QStringList {type, QStringLiteral("qrcode"), QStringLiteral("--size"),
                                              QStringLiteral("big"), QStringLiteral("x")}
                              << QByteArray() << 2 << QStringLiteral("bad size 'big'");
    // Has the right form but one side of zero, which must be caught with the malformed sizes.
    QTest::newRow("zero size") << QStringList {type, QStringLiteral("qrcode"), QStringLiteral("--size"),
                                               QStringLiteral("0x10"), QStringLiteral("x")}
                               << QByteArray() << 2 << QStringLiteral("bad size '0x10'");
    // A 401-digit width is beyond an integer's range and must be refused as a bad size, not
    // wrapped round or cut to some other number. The message is compared up to the first few
    // digits.
    QTest::newRow("size beyond any number")
        << QStringList {type, QStringLiteral("qrcode"), QStringLiteral("--size"),
                        QLatin1Char('1') + QString(400, u'0') + QStringLiteral("x10"), QStringLiteral("x")}
        << QByteArray() << 2 << QStringLiteral("bad size '1000");
    // A two-dimensional symbol gets its height from its modules, so the option would have nothing
    // to set.
    QTest::newRow("height of a matrix symbol")
        << QStringList {type, QStringLiteral("qrcode"), QStringLiteral("--height"), QStringLiteral("20"),
                        QStringLiteral("x")}
        << QByteArray() << 2 << QStringLiteral("--height is for the linear symbologies");
    // Both options are valid for this symbology, but together they would give the height twice.
    QTest::newRow("height beside size")
        << QStringList {type,
                        QStringLiteral("code128"),
                        QStringLiteral("--size"),
                        QStringLiteral("300x100"),
                        QStringLiteral("--height"),
                        QStringLiteral("20"),
                        QStringLiteral("x")}
        << QByteArray() << 2 << QStringLiteral("--size gives the height already");
    // Zero, a negative number, an unknown unit, a unit without a number and a unit with a letter
    // too many.
    for (const char *height : {"0", "-5", "5 cm", "mm", "20mmm"}) {
        QTest::addRow("bad height '%s'", height)
            << QStringList {type, QStringLiteral("code128"), QStringLiteral("--height"),
                            QLatin1String(height), QStringLiteral("x")}
            << QByteArray() << 2 << QStringLiteral("bad height '%1'").arg(QLatin1String(height));
    }
    QTest::newRow("zero --symbol-size")
        << QStringList {type, QStringLiteral("datamatrix"), QStringLiteral("--symbol-size"),
                        QStringLiteral("0x0"), QStringLiteral("x")}
        << QByteArray() << 2 << QStringLiteral("bad --symbol-size '0x0'");
    QTest::newRow("bad colour") << QStringList {type, QStringLiteral("qrcode"),
                                                QStringLiteral("--foreground"), QStringLiteral("notacolour"),
                                                QStringLiteral("x")}
                                << QByteArray() << 2 << QStringLiteral("bad colour 'notacolour'");
    QTest::newRow("two data arguments")
        << QStringList {type, QStringLiteral("qrcode"), QStringLiteral("a"), QStringLiteral("b")}
        << QByteArray() << 2 << QStringLiteral("at most one DATA");
    // Arguments are text, so raw bytes have to come from standard input or a batch, and a payload
    // argument contradicts the option.
    QTest::newRow("binary with data")
        << QStringList {type, QStringLiteral("qrcode"), QStringLiteral("--binary"), QStringLiteral("a")}
        << QByteArray() << 2 << QStringLiteral("--binary reads");
    QTest::newRow("invalid UTF-8 on stdin")
        << QStringList {type, QStringLiteral("qrcode")} << QByteArray("\xff\xfe") << 2
        << QStringLiteral("not valid UTF-8");
    // A decoder keeping state took the last byte for the start of more input and left it out.
    QTest::newRow("UTF-8 cut off on stdin")
        << QStringList {type, QStringLiteral("qrcode")} << QByteArray("abc\xc3") << 2
        << QStringLiteral("not valid UTF-8");
    // One byte more than 1 MiB, 1048577 bytes. The limit is checked as such and counts as bad
    // input, hence exit code 2 and not the encoder's 1.
    QTest::newRow("payload too large")
        << QStringList {type, QStringLiteral("qrcode"), QStringLiteral("--binary")}
        << QByteArray((1 << 20) + 1, 'a') << 2 << QStringLiteral("payload too large");
    // The same limit holds on the text route, without --binary.
    QTest::newRow("text payload too large")
        << QStringList {type, QStringLiteral("qrcode")} << QByteArray((1 << 20) + 1, 'a') << 2
        << QStringLiteral("payload too large");
    // Start, 100000 letters and check take 11 modules each, the stop 13 and the margins 20: 100002
    // * 11 + 33 = 1100055. The size given is the least one, at one pixel per module.
    QTest::newRow("symbol wider than any image")
        << QStringList {type, QStringLiteral("code128"), QStringLiteral("--binary")}
        << QByteArray(100000, 'A') << 1
        << QStringLiteral("the symbol needs 1100055x1 pixels, more than the largest image written");
    // 3002 * 11 + 33 = 33055 modules would still fit at one pixel each, but the preferred two make
    // 66110. The message therefore speaks of the preferred size.
    QTest::newRow("preferred size beyond the largest image")
        << QStringList {type, QStringLiteral("code128"), QStringLiteral("--binary")} << QByteArray(3000, 'A')
        << 1 << QStringLiteral("the preferred size 66110x50 is larger than the largest image written");
    // Here the size comes from the user, so it is an error in the arguments with exit code 2,
    // unlike the two rows above.
    QTest::newRow("requested size beyond the largest image")
        << QStringList {type, QStringLiteral("qrcode"), QStringLiteral("--size"),
                        QStringLiteral("100000x100000"), QStringLiteral("HELLO")}
        << QByteArray() << 2 << QStringLiteral("the requested size 100000x100000 is larger");
    QTest::newRow("empty payload") << QStringList {type, QStringLiteral("qrcode"), QString()} << QByteArray()
                                   << 1 << QStringLiteral("the payload is empty");
    QTest::newRow("nothing encodable") << QStringList {type, QStringLiteral("code39"), QStringLiteral("!!")}
                                       << QByteArray() << 1 << QStringLiteral("cannot be encoded as code39");
    // One character a symbology cannot hold refuses the payload; nothing is left out.
    QTest::newRow("code39 at sign")
        << QStringList {type, QStringLiteral("code39"), QStringLiteral("hello@world")} << QByteArray() << 1
        << QStringLiteral("cannot be encoded as code39 (it holds digits, letters");
    // The position counts characters from 1: five letters of "hello" stand before the sign.
    QTest::newRow("the reason") << QStringList {type, QStringLiteral("code39"), QStringLiteral("hello@world")}
                                << QByteArray() << 1
                                << QStringLiteral(" only): Code 39 cannot encode '@' (position 6)");
    QTest::newRow("code93 beyond ASCII")
        << QStringList {type, QStringLiteral("code93"), QStringLiteral("caf\u00e9")} << QByteArray() << 1
        << QStringLiteral("cannot be encoded as code93 (it holds ASCII only)");
    QTest::newRow("code128 beyond ASCII")
        << QStringList {type, QStringLiteral("code128"), QStringLiteral("caf\u00e9")} << QByteArray() << 1
        << QStringLiteral("cannot be encoded as code128 (it holds ASCII only)");
    // The byte is no character of ASCII, so it is refused even when the payload is declared to be
    // raw bytes.
    QTest::newRow("code128 high byte")
        << QStringList {type, QStringLiteral("code128"), QStringLiteral("--binary")} << QByteArray("caf\xe9")
        << 1 << QStringLiteral("cannot be encoded as code128");
    // The euro sign has no place in Latin-1, and one such character refuses the payload although
    // the 5 could be encoded.
    QTest::newRow("pdf417 beyond Latin-1")
        << QStringList {type, QStringLiteral("pdf417"), QStringLiteral("\u20ac5")} << QByteArray() << 1
        << QStringLiteral("cannot be encoded as pdf417");
    QTest::newRow("--ecc for Code 128")
        << QStringList {type, QStringLiteral("code128"), QStringLiteral("--ecc"), QStringLiteral("H"),
                        QStringLiteral("x")}
        << QByteArray() << 2 << QStringLiteral("--ecc applies to aztec, microqr, pdf417 and qrcode only");
    // The levels are letters for this symbology. Numbers are valid for --ecc elsewhere, such as
    // for PDF417, so the check has to depend on the type.
    QTest::newRow("QR Code level 5") << QStringList {type, QStringLiteral("qrcode"), QStringLiteral("--ecc"),
                                                     QStringLiteral("5"), QStringLiteral("x")}
                                     << QByteArray() << 2
                                     << QStringLiteral("bad --ecc '5' for qrcode (expected L, M, Q or H)");
    QTest::newRow("version 41") << QStringList {type, QStringLiteral("qrcode"), QStringLiteral("--vers"),
                                                QStringLiteral("41"), QStringLiteral("x")}
                                << QByteArray() << 2 << QStringLiteral("bad --vers '41' (expected 1 to 40)");
    // The permitted range depends on the other option: --compact narrows the layers to 4.
    QTest::newRow("compact with 5 layers")
        << QStringList {type,
                        QStringLiteral("aztec"),
                        QStringLiteral("--compact"),
                        QStringLiteral("--layers"),
                        QStringLiteral("5"),
                        QStringLiteral("x")}
        << QByteArray() << 2 << QStringLiteral("bad --layers '5' (expected 1 to 4)");
    // Each of the two is valid alone. Together no shape is left, so the pair is refused before
    // encoding.
    QTest::newRow("square and rectangular")
        << QStringList {type, QStringLiteral("datamatrix"), QStringLiteral("--square"),
                        QStringLiteral("--rectangular"), QStringLiteral("x")}
        << QByteArray() << 2 << QStringLiteral("exclude each other");
    QTest::newRow("GS1 in Aztec") << QStringList {type, QStringLiteral("aztec"), QStringLiteral("--gs1"),
                                                  QStringLiteral("(10)A")}
                                  << QByteArray() << 2
                                  << QStringLiteral("--gs1 applies to code128, datamatrix and qrcode only");
    QTest::newRow("--full-ascii for Code 93")
        << QStringList {type, QStringLiteral("code93"), QStringLiteral("--full-ascii"), QStringLiteral("x")}
        << QByteArray() << 2 << QStringLiteral("--full-ascii applies to code39 only");
    // Shares the option's name with QR Code but not its range, which ends at 4 here and at 40
    // there.
    QTest::newRow("Micro QR Code version 5")
        << QStringList {type, QStringLiteral("microqr"), QStringLiteral("--vers"), QStringLiteral("5"),
                        QStringLiteral("1")}
        << QByteArray() << 2 << QStringLiteral("bad --vers '5' (expected 1 to 4)");
    // Level H exists for QR Code but not for its small relative, so the list of expected letters
    // is shorter.
    QTest::newRow("Micro QR Code level H")
        << QStringList {type, QStringLiteral("microqr"), QStringLiteral("--ecc"), QStringLiteral("H"),
                        QStringLiteral("1")}
        << QByteArray() << 2 << QStringLiteral("bad --ecc 'H' for microqr (expected L, M or Q)");
    QTest::newRow("UPC-A number without a UPC-E form")
        << QStringList {type, QStringLiteral("upce"), QStringLiteral("036000291452")} << QByteArray() << 1
        << QStringLiteral("the UPC-A number 036000291452 has no UPC-E form");
    QTest::newRow("--text for Micro QR Code")
        << QStringList {type, QStringLiteral("microqr"), QStringLiteral("--text"), QStringLiteral("1")}
        << QByteArray() << 2
        << QStringLiteral("--text is for the linear symbologies (code39, code93, code128, ean13, ean8, upca, "
                          "upce, itf14, codabar), not microqr");
    // 40 small letters need byte mode. At level L version 2 holds 32 bytes and version 3 holds 53,
    // so 3 is the smallest that fits.
    QTest::newRow("version too small")
        << QStringList {type, QStringLiteral("qrcode"), QStringLiteral("--vers"), QStringLiteral("1"),
                        QString(40, u'a')}
        << QByteArray() << 1
        << QStringLiteral("version 1 is too small: this payload needs version 3 at level L");
    // The digits before the last give 15+3+12+3+3+0+0+0+18+0+15+9+0 = 78, so the check digit has
    // to be 2.
    QTest::newRow("bad GS1 check digit")
        << QStringList {type, QStringLiteral("datamatrix"), QStringLiteral("--gs1"),
                        QStringLiteral("(01)09506000134353")}
        << QByteArray() << 1 << QStringLiteral("(01): check digit is 3, expected 2");
    QTest::newRow("too long for QR Code")
        << QStringList {type, QStringLiteral("qrcode"), QString(3000, u'a')} << QByteArray() << 1
        << QStringLiteral("cannot be encoded as qrcode");
    QTest::newRow("scale of zero") << QStringList {type, QStringLiteral("qrcode"), QStringLiteral("--scale"),
                                                   QStringLiteral("0"), QStringLiteral("x")}
                                   << QByteArray() << 2 << QStringLiteral("bad scale '0'");
    // Modules must be whole pixels, so a fraction is refused and not rounded.
    QTest::newRow("fractional scale")
        << QStringList {type, QStringLiteral("qrcode"), QStringLiteral("--scale"), QStringLiteral("2.5"),
                        QStringLiteral("x")}
        << QByteArray() << 2 << QStringLiteral("bad scale '2.5'");
    // Both options decide the pixels per module, and neither is given precedence.
    QTest::newRow("size and scale") << QStringList {type,
                                                    QStringLiteral("qrcode"),
                                                    QStringLiteral("--scale"),
                                                    QStringLiteral("2"),
                                                    QStringLiteral("--size"),
                                                    QStringLiteral("100x100"),
                                                    QStringLiteral("x")}
                                    << QByteArray() << 2 << QStringLiteral("choose one of --size, --scale");
    // The value starts with a dash but still belongs to --dpi, so the complaint is about the
    // resolution and not about an unknown option.
    QTest::newRow("negative dpi") << QStringList {type, QStringLiteral("qrcode"), QStringLiteral("--dpi"),
                                                  QStringLiteral("-300"), QStringLiteral("x")}
                                  << QByteArray() << 2 << QStringLiteral("bad resolution '-300'");
    QTest::newRow("module width in words")
        << QStringList {type, QStringLiteral("qrcode"), QStringLiteral("--module-width"),
                        QStringLiteral("thin"), QStringLiteral("x")}
        << QByteArray() << 2 << QStringLiteral("bad module width 'thin'");
    // Zero is a valid margin, used in quietZonePixels(), so the limit lies just below it.
    QTest::newRow("negative quiet zone")
        << QStringList {type, QStringLiteral("qrcode"), QStringLiteral("--quiet-zone"), QStringLiteral("-1"),
                        QStringLiteral("x")}
        << QByteArray() << 2 << QStringLiteral("bad quiet zone '-1'");
    QTest::newRow("text under a matrix symbol")
        << QStringList {type, QStringLiteral("qrcode"), QStringLiteral("--text"), QStringLiteral("x")}
        << QByteArray() << 2 << QStringLiteral("--text is for the linear");
    // The output that errors() puts in front is a plain name without a number. All symbols of a
    // batch would go to that one file, so it is refused before standard input is read for
    // payloads.
    QTest::newRow("batch pattern without line number")
        << QStringList {type, QStringLiteral("qrcode"), QStringLiteral("--batch"), QStringLiteral("-")}
        << QByteArray() << 2 << QStringLiteral("needs %n for the line number");
    // Gives an output pattern of its own, so that a missing line number cannot be the complaint;
    // what is left is the payload beside --batch.
    QTest::newRow("batch with data") << QStringList {type,
                                                     QStringLiteral("qrcode"),
                                                     QStringLiteral("--batch"),
                                                     QStringLiteral("-"),
                                                     QStringLiteral("--output"),
                                                     m_dir.filePath(QStringLiteral("error-%n.png")),
                                                     QStringLiteral("x")}
                                     << QByteArray() << 2 << QStringLiteral("--batch reads the payloads");
    QTest::newRow("batch file missing") << QStringList {type,
                                                        QStringLiteral("qrcode"),
                                                        QStringLiteral("--batch"),
                                                        m_dir.filePath(QStringLiteral("absent.txt")),
                                                        QStringLiteral("--output"),
                                                        m_dir.filePath(QStringLiteral("error-%n.png"))}
                                        << QByteArray() << 2 << QStringLiteral("cannot read");
    // The payload needs 21 modules and 4 on each side, so 29 pixels at the least. The size is well
    // formed, and only the comparison with the symbol shows that it is too small, hence exit code
    // 1.
    QTest::newRow("size below the symbol")
        << QStringList {type, QStringLiteral("qrcode"), QStringLiteral("--size"), QStringLiteral("20x20"),
                        QStringLiteral("HELLO")}
        << QByteArray() << 1 << QStringLiteral("smaller than the symbol's minimum size of 29x29");
}

// What the rows have in common: a single line with the tool's prefix, the expected exit code, and
// no file left under the name given in front.
void TestEncodeCommand::errors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    const QString file = m_dir.filePath(QStringLiteral("error.png"));
    // The row's arguments follow the fixed --output, so a row can bring an --output of its own
    // behind it.
    const Run run = runTarvik(
        QStringList {QStringLiteral("encode"), QStringLiteral("--output"), file} + arguments, input);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.error.startsWith(QStringLiteral("tarvik encode: ")), qPrintable(run.error));
    QVERIFY2(run.error.contains(message), qPrintable(run.error));
    // One newline means one line, so no usage text and no second message from another layer follow
    // the error.
    QCOMPARE(run.error.count(u'\n'), 1);
    // The name is shared by the rows, so a file wrongly written by one row makes the following
    // rows fail here as well.
    QVERIFY(!QFile::exists(file));
}

// Refused as too wide. A code-set look-ahead that counts the rest of the run again for
// every pair of digits takes seconds here; CTest runs this case on its own with a short
// timeout.
void TestEncodeCommand::longDigitRun()
{
    // 200000 digits go into pairs, so they fill 100000 symbol characters and need 100002 * 11 + 33
    // = 1100055 modules, as many as 100000 letters. The figure in the message thus also shows that
    // the digits were packed in pairs.
    const QString file = m_dir.filePath(QStringLiteral("digits.png"));
    const Run run = runTarvik({QStringLiteral("encode"), QStringLiteral("--type"), QStringLiteral("code128"),
                               QStringLiteral("--output"), file},
                              QByteArray(200000, '1'));
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.error.contains(QStringLiteral("the symbol needs 1100055x1 pixels")), qPrintable(run.error));
    QVERIFY(!QFile::exists(file));
}

void TestEncodeCommand::invalidUtf8Argument_data()
{
    // The shell's printf turns the octal escapes into bytes, so the rows themselves stay plain
    // ASCII.
    QTest::addColumn<QString>("printfFormat"); // of the argument
    // Octal 377 is 0xFF, a byte that occurs nowhere in UTF-8, with valid text on both sides.
    QTest::newRow("invalid byte") << QStringLiteral(R"(ab\377cd)");
    // Octal 303 is 0xC3, which opens a two-byte sequence, and the argument ends before the second
    // byte.
    QTest::newRow("sequence cut off at the end") << QStringLiteral(R"(ab\303)");
}

// Qt would turn the bytes into a replacement character and encode that instead.
void TestEncodeCommand::invalidUtf8Argument()
{
    QFETCH(QString, printfFormat);
    const QString file = m_dir.filePath(QStringLiteral("invalid.png"));
    // QProcess takes its arguments as QString and could not pass these bytes on, so a shell builds
    // the argument.
    QProcess process;
    // After -c and the script the arguments become $0, $1 and $2: the tool, the output file and
    // the format for printf. With exec the tool replaces the shell, so the exit code seen below is
    // the tool's own.
    const QString script
        = QStringLiteral(R"sh(exec "$0" encode --type qrcode --output "$1" "$(printf "$2")")sh");
    process.start(QStringLiteral("/bin/sh"),
                  {QStringLiteral("-c"), script, QStringLiteral(TARVIK_TOOL), file, printfFormat});
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitCode(), 2);
    const QString error = QString::fromUtf8(process.readAllStandardError());
    // Counted from the first argument after the program's name: encode, --type, qrcode, --output
    // and the file are 1 to 5, so the payload is 6.
    QVERIFY2(error.startsWith(QStringLiteral("tarvik encode: argument 6 is not valid UTF-8")),
             qPrintable(error));
    // The argument is turned down before anything is written.
    QVERIFY(!QFile::exists(file));
}

void TestEncodeCommand::help()
{
    // Help that was asked for is a success and goes to standard output, both for the tool and for
    // its subcommand.
    const Run top = runTarvik({QStringLiteral("--help")});
    QCOMPARE(top.exitCode, 0);
    QVERIFY(top.output.contains("encode"));
    const Run encode = runTarvik({QStringLiteral("encode"), QStringLiteral("--help")});
    QCOMPARE(encode.exitCode, 0);
    QVERIFY(encode.output.startsWith("Usage: tarvik encode"));
    const Run version = runTarvik({QStringLiteral("--version")});
    QCOMPARE(version.exitCode, 0);
    // Compares up to the major version, so a new minor release does not break the check.
    QVERIFY(version.output.startsWith("tarvik 1."));
    // An unknown subcommand ends with the code used for bad arguments.
    const Run unknown = runTarvik({QStringLiteral("frobnicate")});
    QCOMPARE(unknown.exitCode, 2);
}

// The demo renders each listed example with its type; each line must serve for that.
void TestEncodeCommand::listTypes()
{
    // Uses the listing as a table of input: each example printed by the tool is given back to the
    // tool with the type from the same line.
    const Run list = runTarvik({QStringLiteral("encode"), QStringLiteral("--list-types")});
    QCOMPARE(list.exitCode, 0);
    QCOMPARE(list.error, QString());
    const QStringList lines = QString::fromUtf8(list.output).split(u'\n', Qt::SkipEmptyParts);
    QVERIFY(
        lines.contains(QStringLiteral("ean13\tEAN-13\t4006381333931\t12 digits, or 13 with a correct check "
                                      "digit; an EAN-2 or EAN-5 add-on after a +")));
    // A symbology without a note still ends its line with a tab, so the fourth field exists and is
    // empty.
    QVERIFY(lines.contains(QStringLiteral("qrcode\tQR Code\thttps://example.org/tarvik?ref=demo\t")));
    const Run help = runTarvik({QStringLiteral("encode"), QStringLiteral("--help")});
    for (const QString &line : lines) {
        // Keeps empty parts, unlike the split into lines, since the fourth field may be empty and
        // must still be counted.
        const QStringList fields = line.split(u'\t');
        QCOMPARE(fields.size(), 4);
        // The help text has to name the types as well, so a type added to the list alone is
        // noticed.
        QVERIFY(help.output.contains(fields[0].toUtf8()));
        const QString file = m_dir.filePath(fields[0] + QStringLiteral(".png"));
        // The double dash ends the options, so an example that starts with a dash would still be
        // taken as the payload.
        const Run run = runTarvik({QStringLiteral("encode"), QStringLiteral("--type"), fields[0],
                                   QStringLiteral("--output"), file, QStringLiteral("--"), fields[2]});
        // Shows the tool's message for the example that failed, which also tells the type.
        QVERIFY2(run.exitCode == 0, qPrintable(run.error));
    }
}

// A GUI application: SVG files with text are drawn back with fonts.
QTEST_MAIN(TestEncodeCommand)
#include "tst_encodecommand.moc"
