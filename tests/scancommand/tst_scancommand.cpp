/*
 * Runs the built `tarvik scan` command as a separate process and checks its exit status, standard
 * output and messages. initTestCase() first fills a temporary directory with pictures, damaged
 * files, special files and a tree, which the tests name through path(). Ordinary runs go through
 * runScan(); rawOutput() drives QProcess itself to compare bytes, and measureScan() spawns the
 * child directly to learn its peak memory. The statuses expected are 0 when each picture gave a
 * symbol, 1 when one held none, and 2 for bad usage or unreadable input.
 */
#include "picturefiles.h"
#include "readerexpectations.h"
#include "scenepictures.h"

#include <Tarvik/Barcode>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Tarvik;

namespace {

// What one run of the command left behind. A status of -1 stands for a run that did not start,
// crashed or took too long; the command's own statuses in these tests are 0, 1 and 2, so it fails
// their comparisons.
struct Run
{
    int status = -1;
    QStringList lines;
    QString errors;
};

// Starts the tool with `scan` before the arguments, feeds it the input and waits for its end.
// Output is decoded as UTF-8 and cut into lines, so use it only where exact bytes do not matter.
Run runScan(const QStringList &arguments, const QByteArray &input = {})
{
    QProcess process;
    process.start(QStringLiteral(TARVIK_TOOL), QStringList {QStringLiteral("scan")} + arguments);
    process.write(input);
    // Gives the child its end of input. A run that reads `-` would otherwise wait for more until
    // the timeout.
    process.closeWriteChannel();
    // A run that exceeds a minute, or never started, comes back as the default Run with status -1.
    if (!process.waitForFinished(60000))
        return {};
    Run run;
    // exitCode() means something only after a normal exit, so a crash is mapped to -1.
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    // Drops the empty piece after the last line break, so that the number of lines is the number
    // of records. Blank lines in the output vanish with it.
    run.lines = out.split(u'\n', Qt::SkipEmptyParts);
    run.errors = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// Runs `tarvik scan [--fast] FILE` as a child of its own, so that its peak memory is
// its own.
struct Usage
{
    // Stays -1, with no memory counted, unless the child was started, waited for and exited by
    // itself.
    int status = -1;
    long maximumResidentKilobytes = 0;
};

// Spawns the tool without QProcess because the peak is wanted for one child: wait4() reports the
// resources of the process it waited for, while the sum over children would keep the highest peak
// of earlier runs.
Usage measureScan(const QString &file, bool fast)
{
    // posix_spawn() takes pointers to writable characters, so each argument needs a buffer of its
    // own that outlives the call.
    QByteArray program(TARVIK_TOOL);
    QByteArray command("scan");
    QByteArray fastOption("--fast");
    QByteArray path = QFile::encodeName(file);
    // The first null pointer ends the list. With fast it reads program, scan, --fast, path, null;
    // without it program, scan, path, null, and the last entry is never reached.
    char *const arguments[] = {program.data(), command.data(), fast ? fastOption.data() : path.data(),
                               fast ? path.data() : nullptr, nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Both outputs go to /dev/null, so there is no pipe that this process would have to empty
    // while it waits.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // Returns an error number and not -1, with 0 for success; the pid is used only in that case.
    const int spawned = posix_spawn(&pid, program.constData(), &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    Usage usage;
    int status = 0;
    rusage resources {};
    // The order of the conditions matters: the status can be decoded only after wait4() has
    // returned this child, and the exit code only if it exited normally. On Linux ru_maxrss counts
    // kilobytes.
    if (spawned == 0 && wait4(pid, &status, 0, &resources) == pid && WIFEXITED(status))
        usage = {WEXITSTATUS(status), resources.ru_maxrss};
    return usage;
}

} // namespace

// QTest calls initTestCase() before the other slots, and they rely on the files it writes. The
// directory lives as long as the object and is removed with it. A test that adds a file must not
// reuse the name of a fixture that another test reads.
class TestScanCommand : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void plainLines_data();
    void plainLines();
    void jsonLines();
    void gs1Json();
    void decodedTextJson();
    void code39Rule_data();
    void code39Rule();
    void rawOutput_data();
    void rawOutput();
    void jsonForUnreadable();
    void formatsOption_data();
    void formatsOption();
    void badUsage_data();
    void badUsage();
    void unreadableFile_data();
    void unreadableFile();
    void escapedNames();
    void memoryBound_data();
    void memoryBound();

    void directories();
    void standardInput_data();
    void standardInput();
    void allSymbols();
    void thoroughByDefault();
    void jsonCorners();
    void linearFrameJson();
    void jobsKeepArgumentOrder();
    void badJobs_data();
    void badJobs();

private:
    // The two overloads differ in what is encoded, text or plain bytes. Both save a picture under
    // the given name and return its full path, ready to be an argument.
    QString writeSymbol(const QString &name, BarcodeType type, const QString &text);
    QString writeSymbol(const QString &name, BarcodeType type, const QByteArray &bytes);
    QString path(const QString &name) const { return m_dir.filePath(name); }
    void writeFile(const QString &name, const QByteArray &bytes);
    QByteArray contents(const QString &name) const;

    QTemporaryDir m_dir;
};

// The name's suffix chooses the file format, as QImage::save() goes by it. The type has to be one
// that Barcode::create() can make, since the result is used directly.
QString TestScanCommand::writeSymbol(const QString &name, BarcodeType type, const QString &text)
{
    std::optional<Barcode> barcode = Barcode::create(type);
    barcode->setData(text);
    barcode->toImage(barcode->preferredSize(1.0)).save(path(name));
    return path(name);
}

QString TestScanCommand::writeSymbol(const QString &name, BarcodeType type, const QByteArray &bytes)
{
    std::optional<Barcode> barcode = Barcode::create(type);
    barcode->setData(bytes);
    barcode->toImage(barcode->preferredSize(1.0)).save(path(name));
    return path(name);
}

// Gives an empty array for a file that cannot be opened.
QByteArray TestScanCommand::contents(const QString &name) const
{
    QFile file(path(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TestScanCommand::initTestCase()
{
    QVERIFY(m_dir.isValid());
    writeSymbol(QStringLiteral("qr.png"), QRCode, QStringLiteral(u"Grüße, Tarvik"));
    writeSymbol(QStringLiteral("code39.png"), Code39, QStringLiteral("TARVIK-39"));
    writeSymbol(QStringLiteral("backslash.png"), QRCode, QStringLiteral(R"(C:\tarvik)"));
    // The length is passed because the data starts with a zero byte, at which a plain C string
    // would end.
    writeSymbol(QStringLiteral("binary.png"), QRCode, QByteArray("\x00\x01\xfe\xff", 4));
    {
        std::optional<Barcode> label = Barcode::create(DataMatrix);
        Tarvik::SymbolOptions gs1;
        gs1.setGs1(true);
        label->setOptions(gs1);
        // Given in the printed form with parentheses; the checks on gs1.png show that the symbol
        // itself does not carry them.
        label->setData(QStringLiteral("(10)ABC123(17)201225"));
        QVERIFY(label->toImage(label->preferredSize(1.0)).save(path(QStringLiteral("gs1.png"))));
    }
    QImage blank(120, 80, QImage::Format_RGB32);
    blank.fill(Qt::white);
    blank.save(path(QStringLiteral("blank.png")));
    // Bears a picture's suffix but holds text, so that the refusal must come from the content and
    // not from the name.
    QFile notAnImage(path(QStringLiteral("notes.png")));
    QVERIFY(notAnImage.open(QIODevice::WriteOnly));
    notAnImage.write("just text, not a picture\n");

    QFile qr(path(QStringLiteral("qr.png")));
    QVERIFY(qr.open(QIODevice::ReadOnly));
    const QByteArray png = qr.readAll();
    QFile truncated(path(QStringLiteral("truncated.png")));
    QVERIFY(truncated.open(QIODevice::WriteOnly));
    // Half of a valid PNG: the header and size are intact, and the pixels end early.
    truncated.write(png.left(png.size() / 2));
    QFile bomb(path(QStringLiteral("bomb.png")));
    QVERIFY(bomb.open(QIODevice::WriteOnly));
    // Only a header that claims 100000 by 100000 pixels; there is no need for a large file to test
    // the limit.
    bomb.write(TestSupport::pngHeader(100000, 100000));
    // An empty directory with a picture's name, which directories() expects to be treated as a
    // directory.
    QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("folder.png")));
    // Nothing ever writes to this FIFO, so a command that simply opened it for reading would
    // block.
    QVERIFY(mkfifo(QFile::encodeName(path(QStringLiteral("fifo.png"))).constData(), 0600) == 0);
    // A link to a device without an end: following it and reading until the end would never
    // finish.
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path(QStringLiteral("zero.png"))));

    // Cut in half: Qt's decoders give the rows they could read without complaint.
    const QImage symbol(path(QStringLiteral("qr.png")));
    for (const char *const format : {"jpg", "bmp"}) {
        const QString name = QStringLiteral("half.") + QLatin1String(format);
        // Saved whole first and then cut through a second handle, so the header still announces
        // the full picture.
        QVERIFY(symbol.save(path(name)));
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.resize(file.size() / 2));
    }
    writeFile(QStringLiteral("cut.gif"), TestSupport::onePixelGif(QSize(168, 168), false));
    writeFile(QStringLiteral("screen.gif"), TestSupport::onePixelGif(QSize(8000, 8000)));

    // A tree of pictures: files Qt can read, at any depth, in sorted order; hidden
    // files, the files of hidden folders and other files are left out.
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("tree/b/deeper")));
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("tree/a")));
    writeSymbol(QStringLiteral("tree/b/deeper/one.png"), Code39, QStringLiteral("DEEP"));
    // An upper-case suffix, to check that the search for pictures ignores letter case.
    writeSymbol(QStringLiteral("tree/a/two.PNG"), QRCode, QStringLiteral("tree a"));
    writeSymbol(QStringLiteral("tree/b.png"), QRCode, QStringLiteral("tree b"));
    // Hidden fixtures hold readable symbols, so a search that wrongly included them would show up
    // as extra output lines.
    writeSymbol(QStringLiteral("tree/.hidden.png"), QRCode, QStringLiteral("hidden"));
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("tree/.cache")));
    writeSymbol(QStringLiteral("tree/.cache/cached.png"), QRCode, QStringLiteral("in a hidden folder"));
    QFile readme(path(QStringLiteral("tree/README")));
    QVERIFY(readme.open(QIODevice::WriteOnly));
    readme.write("not a picture\n");
}

// Writes or replaces a file of the directory; the size comparison catches a short write.
void TestScanCommand::writeFile(const QString &name, const QByteArray &bytes)
{
    QFile file(path(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

void TestScanCommand::plainLines_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("lines"); // after the file name and a tab
    QTest::addColumn<int>("status");
    QTest::newRow("text") << QStringList {QStringLiteral("qr.png"), QStringLiteral("code39.png")}
                          << QStringList {QStringLiteral(u"QRCode\tGrüße, Tarvik"),
                                          QStringLiteral("Code39\tTARVIK-39")}
                          << 0;
    // In this raw literal the gap is a real tab and both backslashes count: the single one in the
    // content is expected doubled.
    QTest::newRow("backslash escaped") << QStringList {QStringLiteral("backslash.png")}
                                       << QStringList {QStringLiteral(R"(QRCode	C:\\tarvik)")} << 0;
    // The bytes 00 01 fe ff become two hex digits each, behind a prefix that tells them from text.
    QTest::newRow("binary as hex") << QStringList {QStringLiteral("binary.png")}
                                   << QStringList {QStringLiteral("QRCode\thex:0001feff")} << 0;
    QTest::newRow("GS1 in the parenthesised form")
        << QStringList {QStringLiteral("gs1.png")}
        << QStringList {QStringLiteral("DataMatrix\t(10)ABC123(17)201225")} << 0;
    // One picture without a symbol makes the status 1, although the other was read, and it still
    // gets a line of its own.
    QTest::newRow("one without a symbol")
        << QStringList {QStringLiteral("blank.png"), QStringLiteral("code39.png")}
        << QStringList {QStringLiteral("not found"), QStringLiteral("Code39\tTARVIK-39")} << 1;
}

void TestScanCommand::plainLines()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, lines);
    QFETCH(int, status);
    QStringList paths;
    for (const QString &file : files)
        paths << path(file);
    const Run run = runScan(paths);
    QCOMPARE(run.status, status);
    // Settles the length before the loop indexes both lists.
    QCOMPARE(run.lines.size(), lines.size());
    for (int i = 0; i < lines.size(); ++i)
        QCOMPARE(run.lines.at(i), paths.at(i) + u'\t' + lines.at(i));
    // A picture without a symbol is an answer, not an error: nothing may appear on standard error.
    QVERIFY2(run.errors.isEmpty(), qPrintable(run.errors));
}

void TestScanCommand::jsonLines()
{
    const Run run = runScan({QStringLiteral("--json"), path(QStringLiteral("qr.png")),
                             path(QStringLiteral("binary.png")), path(QStringLiteral("blank.png"))});
    QCOMPARE(run.status, 1);
    QCOMPARE(run.lines.size(), 3);

    // Keys in reading order, not the alphabetical order of QJsonObject.
    QVERIFY(run.lines.at(0).startsWith(QStringLiteral("{\"file\":")));
    QVERIFY(run.lines.at(0).indexOf(QStringLiteral("\"text\""))
            < run.lines.at(0).indexOf(QStringLiteral("\"rect\"")));

    const QJsonObject text = QJsonDocument::fromJson(run.lines.at(0).toUtf8()).object();
    QCOMPARE(text.value(u"file").toString(), path(QStringLiteral("qr.png")));
    QCOMPARE(text.value(u"found").toBool(), true);
    QCOMPARE(text.value(u"format").toString(), QStringLiteral("QRCode"));
    QCOMPARE(text.value(u"text").toString(), QStringLiteral(u"Grüße, Tarvik"));
    QVERIFY(!text.contains(u"binary"));
    const QJsonArray rect = text.value(u"rect").toArray();
    QCOMPARE(rect.size(), 4);
    const QImage image(path(QStringLiteral("qr.png")));
    // The four numbers are x, y, width and height, in the order of QRect's constructor.
    const QRect bounds(rect.at(0).toInt(), rect.at(1).toInt(), rect.at(2).toInt(), rect.at(3).toInt());
    // Loose on purpose: the margin belongs to the picture and not to the symbol, but a frame of
    // less than half the width would not cover the symbol.
    QVERIFY(bounds.width() > image.width() / 2);
    QVERIFY(image.rect().contains(bounds));

    const QJsonObject binary = QJsonDocument::fromJson(run.lines.at(1).toUtf8()).object();
    QCOMPARE(binary.value(u"binary").toString(), QStringLiteral("0001feff"));
    // Content that is not text is given as hex alone; a text key beside it would claim a reading
    // of the bytes.
    QVERIFY(!binary.contains(u"text"));
    QCOMPARE(text.value(u"symbologyIdentifier").toString(), QStringLiteral("]Q1"));

    QVERIFY(!text.contains(u"gs1"));
    const QJsonObject blank = QJsonDocument::fromJson(run.lines.at(2).toUtf8()).object();
    QCOMPARE(blank.value(u"file").toString(), path(QStringLiteral("blank.png")));
    // The default of true makes a missing key fail, since false is the value expected.
    QCOMPARE(blank.value(u"found").toBool(true), false);
}

// GS1 data keeps its raw content, separator included, beside the parenthesised form.
void TestScanCommand::gs1Json()
{
    const Run run = runScan({QStringLiteral("--json"), path(QStringLiteral("gs1.png"))});
    QCOMPARE(run.status, 0);
    QCOMPARE(run.lines.size(), 1);
    const QJsonObject gs1 = QJsonDocument::fromJson(run.lines.at(0).toUtf8()).object();
    QCOMPARE(gs1.value(u"gs1").toBool(), true);
    QCOMPARE(gs1.value(u"elementString").toString(), QStringLiteral("(10)ABC123(17)201225"));
    // Field 10 has no fixed length, so a separator, byte 1D, ends it before field 17 begins. The
    // literal is split there because a hex escape takes as many hex digits as follow: \x1D17 would
    // be a single escape.
    QCOMPARE(QByteArray::fromHex(gs1.value(u"binary").toString().toLatin1()),
             QByteArray("10ABC123\x1D"
                        "17201225"));
    QCOMPARE(gs1.value(u"text").toString(),
             QStringLiteral("10ABC123\x1D"
                            "17201225"));
    // Checked on the raw line, because parsing turns the escape back into the character. JSON does
    // not allow a bare control character within a string.
    QVERIFY2(run.lines.at(0).contains(QStringLiteral(R"("text":"10ABC123\u001d17201225")")),
             qPrintable(run.lines.at(0)));
}

// Bytes that are text with a control character in it: the bytes stay exact, and the
// reader's own text of them comes beside them.
void TestScanCommand::decodedTextJson()
{
    // The byte e9 is é in Latin-1 but not valid UTF-8 before a space. The six bytes 63 61 66 e9 20
    // 01 are expected unchanged as hex.
    const QString file = writeSymbol(QStringLiteral("latin1.png"), QRCode, QByteArray("caf\xe9 \x01"));
    const Run run = runScan({QStringLiteral("--json"), file});
    QCOMPARE(run.status, 0);
    // value(0) gives an empty string when there is no line, so the comparisons below fail and
    // nothing is indexed past the end.
    const QJsonObject object = QJsonDocument::fromJson(run.lines.value(0).toUtf8()).object();
    QCOMPARE(object.value(u"binary").toString(), QStringLiteral("636166e92001"));
    QCOMPARE(object.value(u"decodedText").toString(), QStringLiteral(u"café \x01"));
}

void TestScanCommand::code39Rule_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("identifier");
    // In full-ASCII Code 39 a plus sign and a letter stand for the small letter: +A is a and +B is
    // b, so 12+A+B reads as 12ab. The identifier tells the two readings apart, ]A4 for expanded
    // and ]A0 for plain.
    QTest::newRow("pairs expanded by default")
        << QStringList() << QStringLiteral("12ab") << QStringLiteral("]A4");
    QTest::newRow("plain") << QStringList {QStringLiteral("--code39-plain")} << QStringLiteral("12+A+B")
                           << QStringLiteral("]A0");
    // The flag is tried together with --fast and with --all too, so that each way of scanning is
    // seen to respect it.
    QTest::newRow("plain, read once")
        << QStringList {QStringLiteral("--code39-plain"), QStringLiteral("--fast")}
        << QStringLiteral("12+A+B") << QStringLiteral("]A0");
    QTest::newRow("plain, every symbol")
        << QStringList {QStringLiteral("--code39-plain"), QStringLiteral("--all")} << QStringLiteral("12+A+B")
        << QStringLiteral("]A0");
}

// Symbol characters that are also valid full-ASCII pairs: the flag keeps them as they are.
void TestScanCommand::code39Rule()
{
    QFETCH(QStringList, options);
    QFETCH(QString, text);
    QFETCH(QString, identifier);
    const QString file = writeSymbol(QStringLiteral("pairs.png"), Code39, QStringLiteral("12+A+B"));
    const Run run = runScan(options + QStringList {QStringLiteral("--json"), file});
    QCOMPARE(run.status, 0);
    QCOMPARE(run.lines.size(), 1);
    const QJsonObject object = QJsonDocument::fromJson(run.lines.at(0).toUtf8()).object();
    QCOMPARE(object.value(u"text").toString(), text);
    QCOMPARE(object.value(u"symbologyIdentifier").toString(), identifier);
    // The same file again without --json: both output forms must apply the same rule.
    const Run plain = runScan(options + QStringList {file});
    QCOMPARE(plain.lines, QStringList {file + QStringLiteral("\tCode39\t") + text});
}

void TestScanCommand::rawOutput_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<int>("status");
    // The backslash that plain lines double stays single here, and the letters outside ASCII come
    // as UTF-8.
    QTest::newRow("text as UTF-8, unescaped")
        << QStringList {QStringLiteral("qr.png"), QStringLiteral("backslash.png")}
        << QStringLiteral(u"Grüße, Tarvik\nC:\\tarvik\n").toUtf8() << 0;
    // Five bytes: the four of the content and the line break that ends each record.
    QTest::newRow("bytes as they are")
        << QStringList {QStringLiteral("binary.png")} << QByteArray("\x00\x01\xfe\xff\n", 5) << 0;
    QTest::newRow("GS1 with its separator") << QStringList {QStringLiteral("gs1.png")}
                                            << QByteArray("10ABC123\x1D"
                                                          "17201225\n")
                                            << 0;
    // Neither a line nor a blank one takes the place of the missing symbol; only the status of 1
    // tells of it.
    QTest::newRow("nothing for a picture without a symbol")
        << QStringList {QStringLiteral("blank.png"), QStringLiteral("code39.png")}
        << QByteArray("TARVIK-39\n") << 1;
    QTest::newRow("one line a symbol with --all")
        << QStringList {QStringLiteral("--all"), QStringLiteral("pair.png")} << QByteArray("left\nright\n")
        << 0;
}

// Only the content, as a script piping the result on needs it.
void TestScanCommand::rawOutput()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, output);
    QFETCH(int, status);
    // Two QR Codes side by side for the --all row. The picture is drawn anew for each row, before
    // the command runs.
    QImage pair(500, 200, QImage::Format_RGB32);
    pair.fill(Qt::white);
    {
        QPainter painter(&pair);
        painter.drawImage(QPoint(20, 30), TestSupport::symbolImage(QRCode, QStringLiteral("left"), 4));
        painter.drawImage(QPoint(300, 40), TestSupport::symbolImage(QRCode, QStringLiteral("right"), 4));
    }
    QVERIFY(pair.save(path(QStringLiteral("pair.png"))));
    QStringList paths {QStringLiteral("--raw")};
    // Options pass through as they are; other arguments are file names within the temporary
    // directory.
    for (const QString &argument : std::as_const(arguments))
        paths << (argument.startsWith(u'-') ? argument : path(argument));
    // runScan() would not do here: decoding as UTF-8 would replace the bytes fe and ff, and
    // splitting would hide line breaks.
    QProcess process;
    process.start(QStringLiteral(TARVIK_TOOL), QStringList {QStringLiteral("scan")} + paths);
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), status);
    QCOMPARE(process.readAllStandardOutput(), output);
    QCOMPARE(process.readAllStandardError(), QByteArray());
}

// A script reading JSON Lines gets an object for every picture, in the order of the
// arguments, and the exit status of an unreadable file; the message on standard error
// stays.
void TestScanCommand::jsonForUnreadable()
{
    const Run run = runScan({QStringLiteral("--json"), path(QStringLiteral("qr.png")),
                             path(QStringLiteral("missing.png")), path(QStringLiteral("notes.png")),
                             path(QStringLiteral("blank.png"))});
    // The status for an unreadable file outranks the 1 that the blank picture alone would give.
    QCOMPARE(run.status, 2);
    QCOMPARE(run.lines.size(), 4);
    QStringList files;
    QList<QJsonObject> objects;
    // File names are collected in output order and compared as a list, which checks order and
    // completeness in one go.
    for (const QString &line : run.lines) {
        objects << QJsonDocument::fromJson(line.toUtf8()).object();
        files << objects.last().value(u"file").toString();
    }
    QCOMPARE(files,
             QStringList({path(QStringLiteral("qr.png")), path(QStringLiteral("missing.png")),
                          path(QStringLiteral("notes.png")), path(QStringLiteral("blank.png"))}));
    QCOMPARE(objects.at(0).value(u"found").toBool(), true);
    QVERIFY(!objects.at(0).contains(u"error"));
    // found is false for unreadable and for empty pictures alike; the error key is what separates
    // them.
    QCOMPARE(objects.at(1).value(u"found").toBool(true), false);
    QCOMPARE(objects.at(1).value(u"error").toString(), QStringLiteral("File not found"));
    QCOMPARE(objects.at(2).value(u"found").toBool(true), false);
    QVERIFY2(objects.at(2).value(u"error").toString().contains(u"Unsupported image format"),
             qPrintable(run.lines.at(2)));
    QCOMPARE(objects.at(3).value(u"found").toBool(true), false);
    QVERIFY(!objects.at(3).contains(u"error"));
    QVERIFY2(run.errors.contains(QStringLiteral("cannot read ") + path(QStringLiteral("missing.png"))),
             qPrintable(run.errors));

    // Standard input gets its object as well, with the dash as its file name.
    const Run standardInput = runScan({QStringLiteral("--json"), QStringLiteral("-")}, "no picture");
    QCOMPARE(standardInput.status, 2);
    QCOMPARE(standardInput.lines.size(), 1);
    const QJsonObject object = QJsonDocument::fromJson(standardInput.lines.at(0).toUtf8()).object();
    QCOMPARE(object.value(u"file").toString(), QStringLiteral("-"));
    QVERIFY(!object.value(u"error").toString().isEmpty());
}

void TestScanCommand::formatsOption_data()
{
    QTest::addColumn<QString>("formats");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("one") << QStringLiteral("QRCode")
                         << QStringList {QStringLiteral("QRCode"), QStringLiteral("not found")};
    QTest::newRow("any letter case") << QStringLiteral("code39,QRCODE")
                                     << QStringList {QStringLiteral("QRCode"), QStringLiteral("Code39")};
    // Micro QR Code is a symbology of its own: a QR Code is not one.
    QTest::newRow("microqrcode") << QStringLiteral("microqrcode")
                                 << QStringList {QStringLiteral("not found"), QStringLiteral("not found")};
    // A blank after the comma is not part of the name, so the second format still matches.
    QTest::newRow("spaces around names")
        << QStringLiteral("ean13, code39")
        << QStringList {QStringLiteral("not found"), QStringLiteral("Code39")};
}

void TestScanCommand::formatsOption()
{
    QFETCH(QString, formats);
    QFETCH(QStringList, found);
    const Run run = runScan({QStringLiteral("--formats"), formats, path(QStringLiteral("qr.png")),
                             path(QStringLiteral("code39.png"))});
    QCOMPARE(run.lines.size(), 2);
    // Fields are parted by tabs: field 0 is the file, field 1 the format, or the words not found
    // when there is no symbol.
    for (int i = 0; i < 2; ++i)
        QCOMPARE(run.lines.at(i).section(u'\t', 1, 1), found.at(i));
    // One picture left without a symbol is enough for 1, so the expected status follows from the
    // expected lines.
    QCOMPARE(run.status, found.contains(QStringLiteral("not found")) ? 1 : 0);
}

void TestScanCommand::badUsage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    // File names in these rows are not resolved to the temporary directory, so they need not
    // exist: the arguments themselves are at fault, and the message has to say so.
    QTest::newRow("no files") << QStringList {} << QStringLiteral("no image files");
    // The names are matched whole: qr is no short form of qrcode, and the message quotes just the
    // name that failed.
    QTest::newRow("unknown format") << QStringList {QStringLiteral("--formats"), QStringLiteral("qrcode,qr"),
                                                    QStringLiteral("qr.png")}
                                    << QStringLiteral("unknown format 'qr'");
    // A comma at the end leaves an empty name, which is refused rather than skipped.
    QTest::newRow("empty format name")
        << QStringList {QStringLiteral("--formats"), QStringLiteral("qrcode,"), QStringLiteral("qr.png")}
        << QStringLiteral("unknown format ''");
    QTest::newRow("unknown option") << QStringList {QStringLiteral("--colour"), QStringLiteral("qr.png")}
                                    << QStringLiteral("colour");
    QTest::newRow("JSON and raw") << QStringList {QStringLiteral("--json"), QStringLiteral("--raw"),
                                                  QStringLiteral("qr.png")}
                                  << QStringLiteral("--json and --raw cannot be combined");
}

void TestScanCommand::badUsage()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const Run run = runScan(arguments);
    QCOMPARE(run.status, 2);
    // Bad usage stops the command before it reports on any file.
    QVERIFY(run.lines.isEmpty());
    QVERIFY2(run.errors.contains(message), qPrintable(run.errors));
}

void TestScanCommand::unreadableFile_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("reason");
    // Each reason is the start of the message after the file name, so the wording of the command
    // and these texts have to change together.
    QTest::newRow("missing") << QStringLiteral("missing.png") << QStringLiteral("File not found");
    QTest::newRow("not an image") << QStringLiteral("notes.png")
                                  << QStringLiteral("Unsupported image format");
    QTest::newRow("truncated") << QStringLiteral("truncated.png") << QStringLiteral("damaged or truncated");
    QTest::newRow("truncated JPEG") << QStringLiteral("half.jpg") << QStringLiteral("damaged or truncated");
    QTest::newRow("truncated BMP") << QStringLiteral("half.bmp") << QStringLiteral("damaged or truncated");
    QTest::newRow("truncated GIF") << QStringLiteral("cut.gif") << QStringLiteral("damaged or truncated");
    // Refused before it is opened: opening it would wait for a writer for ever.
    QTest::newRow("FIFO") << QStringLiteral("fifo.png") << QStringLiteral("not a regular file");
    QTest::newRow("device") << QStringLiteral("zero.png") << QStringLiteral("not a regular file");
    QTest::newRow("screen beyond the decode limit")
        << QStringLiteral("screen.gif")
        << QStringLiteral("decoding the 8000x8000 GIF image takes 245 MB, more than the 128 MB allowed");
    // Refused from its header alone, before 10 gigapixels are allocated.
    QTest::newRow("decompression bomb")
        << QStringLiteral("bomb.png")
        << QStringLiteral("the image claims 100000x100000 pixels, more than the 128 megapixels");
}

// The other files are still scanned, and the error names the file and the reason.
void TestScanCommand::unreadableFile()
{
    QFETCH(QString, file);
    QFETCH(QString, reason);
    // The bad file stands between two good ones, so the last line can only appear if scanning went
    // on after the failure.
    const Run run = runScan({path(QStringLiteral("qr.png")), path(file), path(QStringLiteral("code39.png"))});
    QCOMPARE(run.status, 2);
    // Without --json an unreadable file has no line on standard output, only its message.
    QCOMPARE(run.lines.size(), 2);
    QVERIFY(run.lines.at(1).startsWith(path(QStringLiteral("code39.png"))));
    QVERIFY2(run.errors.contains(QStringLiteral("cannot read ") + path(file) + QStringLiteral(": ") + reason),
             qPrintable(run.errors));
}

// A line break in a file name would break the one line a file; it is escaped as in text.
void TestScanCommand::escapedNames()
{
    // The name holds a line break and a backslash, two characters that need escaping; the missing
    // file below adds a tab, for the error message.
    const QString name = QStringLiteral("two\nlines\\.png");
    QVERIFY(QFile::copy(path(QStringLiteral("qr.png")), path(name)));
    const Run run = runScan({path(name), path(QStringLiteral("gone\tfile.png"))});
    QCOMPARE(run.status, 2);
    // In the C++ literal each pair of backslashes is one: the output shows \n as two characters,
    // and the name's own backslash doubled.
    QCOMPARE(run.lines,
             QStringList {m_dir.path() + QStringLiteral(u"/two\\nlines\\\\.png\tQRCode\tGrüße, Tarvik")});
    // Compares the whole of standard error, prefix and final line break included, which shows that
    // the readable file added nothing to it.
    QCOMPARE(run.errors,
             QStringLiteral("tarvik scan: cannot read ") + m_dir.path()
                 + QStringLiteral("/gone\\tfile.png: File not found\n"));
}

void TestScanCommand::memoryBound_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("fast");
    QTest::addColumn<int>("status");

    // 64 megapixels each, claimed by files of at most a megabyte.
    const QSize size(8000, 8000);
    // Status 1 means that the picture was decoded in full and held no symbol; the rows with 2 are
    // refused or found damaged. The limit applies to both.
    QTest::newRow("16-bit PNG with alpha, 8 bytes a pixel")
        << TestSupport::zeroPng(size, 16, 6) << size << true << 1;
    QTest::newRow("RLE BMP, a palette") << TestSupport::rleBmp(size) << size << true << 1;
    QTest::newRow("JPEG ending in its first scan")
        << TestSupport::jpegClaiming(size, false) << size << true << 2;
    QTest::newRow("GIF screen") << TestSupport::onePixelGif(size) << size << true << 2;
    // Above 64 megapixels the thorough scan reads once, without its copy of the picture.
    const QSize large(9000, 8000);
    // 9000 by 8000 makes 72 megapixels, and fast is off, so this is the row that measures the
    // default scan.
    QTest::newRow("thorough scan of 72 megapixels")
        << TestSupport::zeroPng(large, 8, 0) << large << false << 1;
}

// About two bytes a claimed pixel with ZXing-C++ 1.4, more with later readers: the 8-bit
// grey picture and what the reader needs beside it, whatever depth the file has. A single read: the retries
// of the default thorough scan add a copy of the picture, one byte a pixel.
void TestScanCommand::memoryBound()
{
#if defined(__SANITIZE_ADDRESS__)
    // Skips before any file is written or child started, as the figures would mean nothing.
    QSKIP("AddressSanitizer's shadow memory and quarantine are no measure of the command's own");
#endif
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, size);
    QFETCH(bool, fast);
    QFETCH(int, status);
    // The name has no suffix, so the format has to be recognised from the content. Each row
    // overwrites the file of the one before.
    const QString file = path(QStringLiteral("hostile"));
    writeFile(QStringLiteral("hostile"), bytes);
    const Usage usage = measureScan(file, fast);
    // Has to precede the memory check: a child that failed to start reports no memory at all and
    // would pass under the limit.
    QCOMPARE(usage.status, status);
    const double bytesPerPixel = TestSupport::expectedOfReader("scan memory in bytes a pixel").toDouble();
    // The allowance per pixel plus 40 MB for the program itself. At two bytes a pixel, 8000 by
    // 8000 gives 128,000,000 / 1024 = 125,000 kB, and with 40,960 kB more the limit is 165,960 kB.
    const long limitKilobytes = long(bytesPerPixel * size.width() * size.height()) / 1024 + (40 << 10);
    QVERIFY2(usage.maximumResidentKilobytes < limitKilobytes,
             qPrintable(QStringLiteral("%1 kB").arg(usage.maximumResidentKilobytes)));
}

void TestScanCommand::directories()
{
    // The tree stands between two files, so its pictures must appear in its place among the
    // arguments and not at the end. The hidden files and README must be absent from the list.
    const Run run = runScan(
        {path(QStringLiteral("code39.png")), path(QStringLiteral("tree")), path(QStringLiteral("qr.png"))});
    QCOMPARE(run.status, 0);
    const QStringList expected {
        path(QStringLiteral("code39.png")) + QStringLiteral("\tCode39\tTARVIK-39"),
        path(QStringLiteral("tree/a/two.PNG")) + QStringLiteral("\tQRCode\ttree a"),
        // Sorted by path as code points, as LC_ALL=C sort does: '.' comes before '/'.
        path(QStringLiteral("tree/b.png")) + QStringLiteral("\tQRCode\ttree b"),
        path(QStringLiteral("tree/b/deeper/one.png")) + QStringLiteral("\tCode39\tDEEP"),
        path(QStringLiteral("qr.png")) + QStringLiteral(u"\tQRCode\tGrüße, Tarvik"),
    };
    QCOMPARE(run.lines, expected);
    QVERIFY2(run.errors.isEmpty(), qPrintable(run.errors));

    // A directory without pictures is an error; the other arguments are still scanned.
    const Run empty = runScan({path(QStringLiteral("folder.png")), path(QStringLiteral("code39.png"))});
    // Counts as an unreadable input, hence 2, while the picture beside it still gets its line.
    QCOMPARE(empty.status, 2);
    QCOMPARE(empty.lines, QStringList {expected.first()});
    QVERIFY2(empty.errors.contains(path(QStringLiteral("folder.png"))
                                   + QStringLiteral(": the directory holds no pictures")),
             qPrintable(empty.errors));
}

void TestScanCommand::standardInput_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("input"); // a file whose bytes go to standard input
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("error");
    QTest::newRow("a picture") << QStringList {QStringLiteral("-")} << QStringLiteral("qr.png")
                               << QStringList {QStringLiteral(u"-\tQRCode\tGrüße, Tarvik")} << 0 << QString();
    // CODE39 in capitals marks where standardInput() puts the full path of code39.png, both in the
    // arguments and in the expected lines.
    QTest::newRow("among files") << QStringList {QStringLiteral("CODE39"), QStringLiteral("-")}
                                 << QStringLiteral("binary.png")
                                 << QStringList {QStringLiteral("CODE39\tCode39\tTARVIK-39"),
                                                 QStringLiteral("-\tQRCode\thex:0001feff")}
                                 << 0 << QString();
    QTest::newRow("not a picture") << QStringList {QStringLiteral("-")} << QStringLiteral("notes.png")
                                   << QStringList() << 2 << QStringLiteral("cannot read standard input: ");
    // An empty input name means that no bytes are sent: the child sees the end of input at once.
    QTest::newRow("nothing") << QStringList {QStringLiteral("-")} << QString() << QStringList() << 2
                             << QStringLiteral("cannot read standard input: no data");
    // The first read would use up the input, so a second dash is refused before anything is
    // printed.
    QTest::newRow("named twice") << QStringList {QStringLiteral("-"), QStringLiteral("-")}
                                 << QStringLiteral("qr.png") << QStringList() << 2
                                 << QStringLiteral("standard input ('-') can be read only once");
}

void TestScanCommand::standardInput()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, input);
    QFETCH(QStringList, lines);
    QFETCH(int, status);
    QFETCH(QString, error);
    const QString code39 = path(QStringLiteral("code39.png"));
    // The replacement respects letter case, so in the expected line only the mark changes; the
    // format name Code39 after it stays.
    arguments.replaceInStrings(QStringLiteral("CODE39"), code39);
    lines.replaceInStrings(QStringLiteral("CODE39"), code39);
    const Run run = runScan(arguments, input.isEmpty() ? QByteArray() : contents(input));
    QCOMPARE(run.status, status);
    QCOMPARE(run.lines, lines);
    if (error.isEmpty())
        QVERIFY2(run.errors.isEmpty(), qPrintable(run.errors));
    else
        QVERIFY2(run.errors.contains(error), qPrintable(run.errors));
}

void TestScanCommand::allSymbols()
{
    // Two rows: a QR Code beside a Code 128 symbol, and an EAN-13 symbol below.
    QImage picture(700, 420, QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        // Draws at three times the barcode's minimum size. A QR Code has to keep its proportions,
        // so its height grows alike; the linear symbols get a fixed height of 80.
        auto draw = [&painter](BarcodeType type, const QString &text, QPoint at) {
            std::optional<Barcode> barcode = Barcode::create(type);
            barcode->setData(text);
            const QSizeF size = barcode->minimumSize();
            painter.drawImage(
                at, barcode->toImage(QSizeF(size.width() * 3, type == QRCode ? size.height() * 3 : 80)));
        };
        draw(QRCode, QStringLiteral("several"), QPoint(20, 20));
        draw(Code128, QStringLiteral("ROW-ONE"), QPoint(260, 40));
        draw(EAN13, QStringLiteral("400638133393"), QPoint(40, 260));
    }
    picture.save(path(QStringLiteral("several.png")));

    // Without --all a picture gives one line, however many symbols it holds. Which of them it is
    // stays open here.
    const Run single = runScan({path(QStringLiteral("several.png"))});
    QCOMPARE(single.lines.size(), 1);

    const Run all = runScan(
        {QStringLiteral("--all"), path(QStringLiteral("several.png")), path(QStringLiteral("blank.png"))});
    // The blank picture decides the status, even though the other gave three symbols.
    QCOMPARE(all.status, 1);
    const QString file = path(QStringLiteral("several.png"));
    QCOMPARE(
        all.lines,
        QStringList({file + QStringLiteral("\tQRCode\tseveral"), file + QStringLiteral("\tCode128\tROW-ONE"),
                     file + QStringLiteral("\tEAN13\t4006381333931"),
                     path(QStringLiteral("blank.png")) + QStringLiteral("\tnot found")}));

    const Run json = runScan({QStringLiteral("--all"), QStringLiteral("--json"), file});
    QCOMPARE(json.status, 0);
    QCOMPARE(json.lines.size(), 3);
    // Each symbol has an object of its own that repeats the file name, so a line can be understood
    // without its neighbours.
    for (const QString &line : json.lines) {
        const QJsonObject object = QJsonDocument::fromJson(line.toUtf8()).object();
        QCOMPARE(object.value(u"file").toString(), file);
        QCOMPARE(object.value(u"found").toBool(), true);
    }
    QCOMPARE(QJsonDocument::fromJson(json.lines.at(1).toUtf8()).object().value(u"text").toString(),
             QStringLiteral("ROW-ONE"));
}

// A light symbol on a dark ground is found only by the retries that --fast leaves out,
// where the reader does not invert pictures itself.
void TestScanCommand::thoroughByDefault()
{
    QImage picture(QImage(path(QStringLiteral("qr.png"))).convertToFormat(QImage::Format_RGB32));
    // Dark and light trade places over the whole picture, margin included.
    picture.invertPixels();
    picture.save(path(QStringLiteral("inverted.png")));
    const QString file = path(QStringLiteral("inverted.png"));
    const Run thorough = runScan({file});
    QCOMPARE(thorough.status, 0);
    QCOMPARE(thorough.lines, QStringList {file + QStringLiteral(u"\tQRCode\tGrüße, Tarvik")});
    const Run fast = runScan({QStringLiteral("--fast"), file});
    // Readers differ in whether one pass reads inverted symbols. If this one does, --fast must
    // give the same answer as the default scan; if not, it must find nothing.
    if (TestSupport::expectedOfReader("single read finds a light-on-dark QR Code").toBool()) {
        QCOMPARE(fast.status, 0);
        QCOMPARE(fast.lines, thorough.lines);
        return;
    }
    QCOMPARE(fast.status, 1);
    QCOMPARE(fast.lines, QStringList {file + QStringLiteral("\tnot found")});
}

void TestScanCommand::jsonCorners()
{
    const QString file = path(QStringLiteral("qr.png"));
    const Run run = runScan({QStringLiteral("--json"), file});
    const QString line = run.lines.value(0);
    // Positions in the raw line show the key order, rect, corners, orientation, which a parsed
    // object no longer has.
    QVERIFY(line.indexOf(QStringLiteral("\"rect\"")) < line.indexOf(QStringLiteral("\"corners\"")));
    QVERIFY(line.indexOf(QStringLiteral("\"corners\"")) < line.indexOf(QStringLiteral("\"orientation\"")));
    const QJsonObject object = QJsonDocument::fromJson(line.toUtf8()).object();
    const QJsonArray rect = object.value(u"rect").toArray();
    // The rect counts whole pixels, while corners lie on pixel coordinates with both edges
    // included. From x 10 and width 50 the last column is 59, so the width used here is 49.
    const QRectF bounds(rect.at(0).toDouble(), rect.at(1).toDouble(), rect.at(2).toDouble() - 1,
                        rect.at(3).toDouble() - 1);
    const QJsonArray corners = object.value(u"corners").toArray();
    QCOMPARE(corners.size(), 4);
    for (const QJsonValue &corner : corners) {
        const QPointF point(corner.toArray().at(0).toDouble(), corner.toArray().at(1).toDouble());
        QVERIFY2(bounds.contains(point), qPrintable(line));
    }
    // The first corner is the symbol's top left: an upright symbol's lies at the rectangle's.
    QCOMPARE(corners.at(0).toArray().at(0).toDouble(), bounds.left());
    QCOMPARE(corners.at(0).toArray().at(1).toDouble(), bounds.top());
    // The default of -1 makes a missing orientation fail; toInt() alone would give the 0 that is
    // expected.
    QCOMPARE(object.value(u"orientation").toInt(-1), 0);
}

// A linear symbol's rect and corners frame its bars, and its orientation follows them.
void TestScanCommand::linearFrameJson()
{
    std::optional<Barcode> barcode = Barcode::create(EAN13);
    barcode->setData(QStringLiteral("400638133393"));
    // The height of 50 is what the length of the left edge is compared with below.
    const QImage symbol = barcode->toImage(QSizeF(barcode->minimumSize().width() * 3, 50));
    QImage picture(500, 300, QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Moves the origin to the middle of the 500 by 300 picture before turning, so the symbol
        // turns about its own middle.
        painter.translate(250, 150);
        painter.rotate(-8);
        painter.drawImage(QPointF(-symbol.width() / 2.0, -symbol.height() / 2.0), symbol);
    }
    QVERIFY(picture.save(path(QStringLiteral("tilted-ean13.png"))));
    const Run run = runScan({QStringLiteral("--json"), path(QStringLiteral("tilted-ean13.png"))});
    QCOMPARE(run.status, 0);
    const QJsonObject object = QJsonDocument::fromJson(run.lines.value(0).toUtf8()).object();
    // toInt() gives 0 for a number that is not whole, so this also demands a whole number of
    // degrees.
    QCOMPARE(object.value(u"orientation").toInt(), -8);
    const QJsonArray corners = object.value(u"corners").toArray();
    QCOMPARE(corners.size(), 4);
    auto point = [&corners](int i) {
        return QPointF(corners.at(i).toArray().at(0).toDouble(), corners.at(i).toArray().at(1).toDouble());
    };
    // Measured along the slanted edge, so the turn does not change it: 50 pixels, give or take 3.
    QVERIFY2(std::abs(QLineF(point(0), point(3)).length() - 50) <= 3, qPrintable(run.lines.value(0)));
    // An EAN-13 symbol is 95 modules wide, 285 pixels at three each. The sum below comes to about
    // 49.5 + 39.7 = 89, so 80 leaves some slack and yet rules out an unturned frame of 50.
    const QJsonArray rect = object.value(u"rect").toArray();
    // Turned, the bars' frame is taller than the bars: 50 cos 8 degrees + 285 sin 8 degrees.
    QVERIFY2(rect.at(3).toInt() > 80, qPrintable(run.lines.value(0)));
}

void TestScanCommand::jobsKeepArgumentOrder()
{
    QStringList files;
    for (int i = 0; i < 24; ++i) {
        // Pictures of very different sizes, so that the later ones finish first.
        const QString name = QStringLiteral("order-%1.png").arg(i);
        std::optional<Barcode> barcode = Barcode::create(QRCode);
        barcode->setData(QStringLiteral("picture %1").arg(i));
        // Even numbers are drawn at 24 times the minimum size and odd ones at twice it, so a large
        // picture is followed by a small one throughout.
        barcode->toImage(barcode->minimumSize() * (i % 2 ? 2 : 24)).save(path(name));
        files << path(name);
    }
    // A single job works through the files one by one; its output, checked line by line, becomes
    // the reference for the parallel runs.
    const Run one = runScan(QStringList {QStringLiteral("-j"), QStringLiteral("1")} + files);
    QCOMPARE(one.status, 0);
    QCOMPARE(one.lines.size(), files.size());
    for (int i = 0; i < files.size(); ++i)
        QCOMPARE(one.lines.at(i), files.at(i) + QStringLiteral("\tQRCode\tpicture %1").arg(i));
    // 64 is more than the 24 files, so the command must also cope with jobs that have nothing to
    // do.
    for (const QString &jobs : {QStringLiteral("4"), QStringLiteral("64")}) {
        const Run parallel = runScan(QStringList {QStringLiteral("--jobs"), jobs} + files);
        QCOMPARE(parallel.lines, one.lines);
    }
    // With no option the number of jobs is the command's own choice, and the order must hold just
    // the same.
    QCOMPARE(runScan(files).lines, one.lines);
}

void TestScanCommand::badJobs_data()
{
    QTest::addColumn<QString>("jobs");
    QTest::newRow("zero") << QStringLiteral("0");
    // The leading dash must be taken as the value of -j, not as another option, for the message
    // below to appear.
    QTest::newRow("negative") << QStringLiteral("-2");
    QTest::newRow("not a number") << QStringLiteral("many");
}

void TestScanCommand::badJobs()
{
    QFETCH(QString, jobs);
    const Run run = runScan({QStringLiteral("-j"), jobs, path(QStringLiteral("qr.png"))});
    QCOMPARE(run.status, 2);
    // The picture named is readable, so empty output shows that the bad value stopped the command
    // before scanning.
    QVERIFY(run.lines.isEmpty());
    QVERIFY2(run.errors.contains(QStringLiteral("-j takes a whole number of at least 1")),
             qPrintable(run.errors));
}

// Supplies main(). The include after it is needed because a class with Q_OBJECT is declared in
// this source and not in a header.
QTEST_MAIN(TestScanCommand)
#include "tst_scancommand.moc"
