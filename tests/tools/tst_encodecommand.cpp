/*
 * Runs the tarvik command-line tool as a separate process and judges it from outside, by exit
 * code, standard output, standard error and the files it writes. The tests go through runTarvik(),
 * except the one that needs bytes a QString cannot carry, which starts the tool from a shell.
 * Images that come out are decoded again with the ZXing reader and compared with the payload that
 * went in. Output files go into one temporary directory, and the tests of refused input also check
 * that no file was left there.
 */
#include "symbolreader.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Run
{
    int exitCode = -1;
    // Kept as raw bytes because it may be a PNG; standard error is text and is decoded.
    QByteArray output;
    QString error;
};

// Feeds input to the tool's standard input, waits for it to end and collects the results. The two
// output channels stay separate, so a message cannot get mixed into an image.
Run runTarvik(const QStringList &arguments, const QByteArray &input = {})
{
    QProcess process;
    process.start(QStringLiteral(TARVIK_TOOL), arguments);
    process.write(input);
    // Sends end of file once the pending input is written. Without it, a tool that reads standard
    // input to its end would wait until the timeout below.
    process.closeWriteChannel();
    process.waitForFinished(60000);
    return {process.exitCode(), process.readAllStandardOutput(), QString::fromUtf8(process.readAllStandardError())};
}

} // namespace

class TestEncodeCommand : public QObject
{
    Q_OBJECT

private slots:
    void writesDecodableImage_data();
    void writesDecodableImage();
    void standardOutputIsPng();
    void errors_data();
    void errors();
    void longDigitRun();
    void invalidUtf8Argument_data();
    void invalidUtf8Argument();
    void help();

private:
    // Lives as long as the test object and is deleted with it. The error rows all name the same
    // file in it, which works because none of them may create it.
    QTemporaryDir m_dir;
};

void TestEncodeCommand::writesDecodableImage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("format");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<QSize>("size"); // expected image size, or empty to skip the check
    // 116 is 4 x 29: 21 modules of the smallest QR Code plus a quiet zone of 4 on either side make
    // 29, drawn at 4 pixels each.
    QTest::newRow("qrcode argument") << QStringList{QStringLiteral("--type"), QStringLiteral("QRCode"),
                                                    QStringLiteral("h\u00e9llo \u20ac")}
                                     << QByteArray() << int(ZXing::BarcodeFormat::QRCode)
                                     << QStringLiteral("h\u00e9llo \u20ac").toUtf8() << QSize(116, 116);
    // Text input loses its final newline, as a line piped from echo would need; the binary row
    // below keeps every byte, newline included.
    QTest::newRow("qrcode stdin text") << QStringList{QStringLiteral("--type"), QStringLiteral("qrcode")}
                                       << QByteArray("from stdin\n") << int(ZXing::BarcodeFormat::QRCode)
                                       << QByteArray("from stdin") << QSize();
    // The explicit length matters: the data begins with a zero byte, at which a QByteArray made
    // from the bare literal would end.
    QTest::newRow("qrcode binary") << QStringList{QStringLiteral("--type"), QStringLiteral("qrcode"),
                                                  QStringLiteral("--binary")}
                                   << QByteArray("\x00\x01\xff\n", 4) << int(ZXing::BarcodeFormat::QRCode)
                                   << QByteArray("\x00\x01\xff\n", 4) << QSize();
    // The payload comes back in capitals. The image has the height asked for, but is only 220 of
    // the 300 pixels wide, so the requested width acts as an upper limit here.
    QTest::newRow("code39 sized and coloured")
        << QStringList{QStringLiteral("--type"), QStringLiteral("code39"), QStringLiteral("--size"),
                       QStringLiteral("300x80"), QStringLiteral("--foreground"), QStringLiteral("#000080"),
                       QStringLiteral("--background"), QStringLiteral("lightyellow"), QStringLiteral("ab-12")}
        << QByteArray() << int(ZXing::BarcodeFormat::Code39) << QByteArray("AB-12") << QSize(220, 80);
}

void TestEncodeCommand::writesDecodableImage()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(int, format);
    QFETCH(QByteArray, expected);
    QFETCH(QSize, size);
    // Named after the row, so no row can pass by decoding an image that another one wrote.
    const QString file = m_dir.filePath(QStringLiteral("%1.png").arg(QTest::currentDataTag()));
    const Run run = runTarvik(QStringList{QStringLiteral("encode"), QStringLiteral("--output"), file} + arguments,
                              input);
    // Compared before the exit code so that a failure shows the tool's own message.
    QCOMPARE(run.error, QString());
    QCOMPARE(run.exitCode, 0);
    const QImage image(file);
    QVERIFY(!image.isNull());
    // A default QSize is -1 x -1, which counts as empty, so rows without a size skip this check.
    if (!size.isEmpty())
        QCOMPARE(image.size(), size);
    const ZXing::Result result = TestSupport::readImage(image, ZXing::BarcodeFormat(format));
    QVERIFY(result.isValid());
    // Compares bytes rather than text, since the binary row's payload is not valid UTF-8.
    QCOMPARE(TestSupport::resultBytes(result), expected);
}

void TestEncodeCommand::standardOutputIsPng()
{
    const Run run = runTarvik({QStringLiteral("encode"), QStringLiteral("--type"), QStringLiteral("qrcode"),
                               QStringLiteral("--output"), QStringLiteral("-"), QStringLiteral("piped")});
    QCOMPARE(run.exitCode, 0);
    // The first four bytes of the PNG signature. Anything printed ahead of the image would fail
    // here.
    QVERIFY(run.output.startsWith("\x89PNG"));
    const QImage image = QImage::fromData(run.output, "png");
    QCOMPARE(TestSupport::resultText(TestSupport::readImage(image, ZXing::BarcodeFormat::QRCode)),
             QStringLiteral("piped"));
}

// Exit code 2 stands for arguments or input refused as such, 1 for a payload that was accepted but
// gives no usable symbol or image. A message is only a fragment that standard error must contain.
void TestEncodeCommand::errors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    const QString type = QStringLiteral("--type");
    QTest::newRow("missing type") << QStringList{QStringLiteral("x")} << QByteArray() << 2
                                  << QStringLiteral("missing --type");
    QTest::newRow("unknown type") << QStringList{type, QStringLiteral("maxicode"), QStringLiteral("x")}
                                  << QByteArray() << 2 << QStringLiteral("unknown type 'maxicode'");
    QTest::newRow("bad size") << QStringList{type, QStringLiteral("qrcode"), QStringLiteral("--size"),
                                             QStringLiteral("big"), QStringLiteral("x")}
                              << QByteArray() << 2 << QStringLiteral("bad size 'big'");
    // Means width 0 and height 10, not a hexadecimal number.
    QTest::newRow("zero size") << QStringList{type, QStringLiteral("qrcode"), QStringLiteral("--size"),
                                              QStringLiteral("0x10"), QStringLiteral("x")}
                               << QByteArray() << 2 << QStringLiteral("bad size '0x10'");
    // A 1 followed by 400 zeros is beyond even a double, whose range ends near 1.8e308. Only the
    // start of the echoed value is compared.
    QTest::newRow("size beyond any number")
        << QStringList {type, QStringLiteral("qrcode"), QStringLiteral("--size"),
                        QLatin1Char('1') + QString(400, u'0') + QStringLiteral("x10"), QStringLiteral("x")}
        << QByteArray() << 2 << QStringLiteral("bad size '1000");
    QTest::newRow("bad colour") << QStringList{type, QStringLiteral("qrcode"), QStringLiteral("--foreground"),
                                               QStringLiteral("notacolour"), QStringLiteral("x")}
                                << QByteArray() << 2 << QStringLiteral("bad colour 'notacolour'");
    QTest::newRow("two data arguments") << QStringList{type, QStringLiteral("qrcode"), QStringLiteral("a"),
                                                       QStringLiteral("b")}
                                        << QByteArray() << 2 << QStringLiteral("at most one DATA");
    QTest::newRow("binary with data") << QStringList{type, QStringLiteral("qrcode"), QStringLiteral("--binary"),
                                                     QStringLiteral("a")}
                                      << QByteArray() << 2 << QStringLiteral("--binary reads");
    QTest::newRow("invalid UTF-8 on stdin") << QStringList{type, QStringLiteral("qrcode")} << QByteArray("\xff\xfe")
                                            << 2 << QStringLiteral("not valid UTF-8");
    // A decoder keeping state took the last byte for the start of more input and left it out.
    QTest::newRow("UTF-8 cut off on stdin")
        << QStringList {type, QStringLiteral("qrcode")} << QByteArray("abc\xc3") << 2
        << QStringLiteral("not valid UTF-8");
    // One byte more than 1 MiB (1048577), here as binary and in the next row as text, so both ways
    // of reading standard input are covered.
    QTest::newRow("payload too large") << QStringList{type, QStringLiteral("qrcode"), QStringLiteral("--binary")}
                                       << QByteArray((1 << 20) + 1, 'a') << 2
                                       << QStringLiteral("payload too large");
    QTest::newRow("text payload too large") << QStringList{type, QStringLiteral("qrcode")}
                                            << QByteArray((1 << 20) + 1, 'a') << 2
                                            << QStringLiteral("payload too large");
    // Code 128 takes 11 modules per character: 100000 x 11, plus 11 for the start, 11 for the
    // check character, 13 for the stop and 20 of quiet zone, gives 1100055.
    QTest::newRow("symbol wider than any image")
        << QStringList{type, QStringLiteral("code128"), QStringLiteral("--binary")} << QByteArray(100000, 'A') << 1
        << QStringLiteral("the symbol needs 1100055x1 pixels, more than the largest image written");
    // 3000 x 11 + 55 = 33055 modules, and 66110 is twice that. The symbol would fit at one pixel
    // per module, but not at the preferred scale used when no size is given.
    QTest::newRow("preferred size beyond the largest image")
        << QStringList{type, QStringLiteral("code128"), QStringLiteral("--binary")} << QByteArray(3000, 'A') << 1
        << QStringLiteral("the preferred size 66110x50 is larger than the largest image written");
    // Exit code 2, unlike the two rows above: the size itself was asked for on the command line.
    QTest::newRow("requested size beyond the largest image")
        << QStringList{type, QStringLiteral("qrcode"), QStringLiteral("--size"), QStringLiteral("100000x100000"),
                       QStringLiteral("HELLO")}
        << QByteArray() << 2 << QStringLiteral("the requested size 100000x100000 is larger");
    QTest::newRow("empty payload") << QStringList{type, QStringLiteral("qrcode"), QString()} << QByteArray() << 1
                                   << QStringLiteral("the payload is empty");
    QTest::newRow("nothing encodable") << QStringList{type, QStringLiteral("code39"), QStringLiteral("!!")}
                                       << QByteArray() << 1 << QStringLiteral("cannot be encoded as code39");
    // Lowercase letters need byte mode, in which the largest QR Code holds 2953 bytes.
    QTest::newRow("too long for QR Code") << QStringList{type, QStringLiteral("qrcode"), QString(3000, u'a')}
                                          << QByteArray() << 1 << QStringLiteral("cannot be encoded as qrcode");
    QTest::newRow("size below the symbol") << QStringList{type, QStringLiteral("qrcode"), QStringLiteral("--size"),
                                                          QStringLiteral("20x20"), QStringLiteral("HELLO")}
                                           << QByteArray() << 1
                                           << QStringLiteral("smaller than the symbol's minimum size of 29x29");
}

void TestEncodeCommand::errors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    const QString file = m_dir.filePath(QStringLiteral("error.png"));
    const Run run = runTarvik(QStringList{QStringLiteral("encode"), QStringLiteral("--output"), file} + arguments,
                              input);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.error.startsWith(QStringLiteral("tarvik encode: ")), qPrintable(run.error));
    QVERIFY2(run.error.contains(message), qPrintable(run.error));
    // Exactly one line: no usage text or second message may follow.
    QCOMPARE(run.error.count(u'\n'), 1);
    QVERIFY(!QFile::exists(file));
}

// Refused as too wide. The code-set look-ahead once counted the rest of the run again
// for every pair of digits, which took seconds here; CTest runs this case on its own
// with a short timeout.
void TestEncodeCommand::longDigitRun()
{
    const QString file = m_dir.filePath(QStringLiteral("digits.png"));
    // The digits go through standard input because Linux limits a single argument to 128 KiB.
    const Run run = runTarvik({QStringLiteral("encode"), QStringLiteral("--type"), QStringLiteral("code128"),
                               QStringLiteral("--output"), file},
                              QByteArray(200000, '1'));
    QCOMPARE(run.exitCode, 1);
    // Code 128 packs two digits into one character, so 200000 digits make 100000 characters and
    // the same width as the 100000 letters in errors_data().
    QVERIFY2(run.error.contains(QStringLiteral("the symbol needs 1100055x1 pixels")), qPrintable(run.error));
    QVERIFY(!QFile::exists(file));
}

void TestEncodeCommand::invalidUtf8Argument_data()
{
    QTest::addColumn<QString>("printfFormat"); // of the argument
    // The raw string keeps the backslash, and the shell's printf turns the octal escape into the
    // byte: 0xFF here, and 0xC3, the start of a two-byte sequence, in the next row.
    QTest::newRow("invalid byte") << QStringLiteral(R"(ab\377cd)");
    QTest::newRow("sequence cut off at the end") << QStringLiteral(R"(ab\303)");
}

// Qt would turn the bytes into a replacement character and encode that instead.
void TestEncodeCommand::invalidUtf8Argument()
{
    QFETCH(QString, printfFormat);
    const QString file = m_dir.filePath(QStringLiteral("invalid.png"));
    QProcess process;
    // QProcess takes its arguments as QStrings, so the shell has to make the invalid bytes. $0 is
    // the tool, $1 the output file and $2 the printf format. exec puts the tool in the shell's
    // place, so the exit code and messages seen below are the tool's own.
    const QString script
        = QStringLiteral(R"sh(exec "$0" encode --type qrcode --output "$1" "$(printf "$2")")sh");
    process.start(QStringLiteral("/bin/sh"),
                  {QStringLiteral("-c"), script, QStringLiteral(TARVIK_TOOL), file, printfFormat});
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitCode(), 2);
    const QString error = QString::fromUtf8(process.readAllStandardError());
    // Counted from encode as argument 1: --type, qrcode, --output and the file are 2 to 5, which
    // leaves 6 for the data.
    QVERIFY2(error.startsWith(QStringLiteral("tarvik encode: argument 6 is not valid UTF-8")), qPrintable(error));
    QVERIFY(!QFile::exists(file));
}

void TestEncodeCommand::help()
{
    const Run top = runTarvik({QStringLiteral("--help")});
    QCOMPARE(top.exitCode, 0);
    QVERIFY(top.output.contains("encode"));
    const Run encode = runTarvik({QStringLiteral("encode"), QStringLiteral("--help")});
    QCOMPARE(encode.exitCode, 0);
    QVERIFY(encode.output.startsWith("Usage: tarvik encode"));
    const Run version = runTarvik({QStringLiteral("--version")});
    QCOMPARE(version.exitCode, 0);
    // Pins the major version only, so minor releases need no change here.
    QVERIFY(version.output.startsWith("tarvik 1."));
    const Run unknown = runTarvik({QStringLiteral("frobnicate")});
    QCOMPARE(unknown.exitCode, 2);
}

QTEST_GUILESS_MAIN(TestEncodeCommand)
#include "tst_encodecommand.moc"
