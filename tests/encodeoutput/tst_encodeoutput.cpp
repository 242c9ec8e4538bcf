/*
 * Runs the tarvik command as a child process and checks what its encode subcommand prints, returns
 * and leaves behind when the output is a full disk, standard output, a pipe, a device, a link or a
 * batch cut short. The initTestCase step must come first: it prepares m_full, either a small tmpfs
 * filled to the brim or a plain folder whose writes a preloaded library makes fail. Cases that
 * need a full disk go through runOnFullDisk, which hides that difference. Results are judged by
 * listing folders, by node types and by decoding the symbols that were written.
 */
#include "symbolreader.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>

namespace {

// The output stays raw bytes because it may be an image; the error text is decoded as UTF-8 so
// that it compares with QString messages.
struct Run
{
    int exitCode = -1;
    QByteArray output;
    QString error;
};

Run runTarvik(const QStringList &arguments, const QProcessEnvironment &environment = {})
{
    QProcess process;
    // An empty environment stands for inheriting the test's own, so it is not handed to the
    // process.
    if (!environment.isEmpty())
        process.setProcessEnvironment(environment);
    process.start(QStringLiteral(TARVIK_TOOL), arguments);
    // Closing standard input gives a command that reads it an end of file, where it would
    // otherwise wait until the timeout.
    process.closeWriteChannel();
    process.waitForFinished(60000);
    return {process.exitCode(), process.readAllStandardOutput(),
            QString::fromUtf8(process.readAllStandardError())};
}

// A missing program, a timeout, a crash and a non-zero exit code all give false, which lets
// initTestCase treat any failed mount alike. The exit status is looked at first because the exit
// code means nothing after a crash.
bool runQuietly(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit
        && process.exitCode() == 0;
}

// Decoding what was written keeps the cases independent of exact image bytes. The reader is asked
// for QR codes, so this does not serve the code128 batch.
QString decodedText(const QByteArray &png)
{
    return TestSupport::resultText(
        TestSupport::readImage(QImage::fromData(png), ZXing::BarcodeFormat::QRCode));
}

// A file that cannot be opened gives the same empty array as an empty file, so comparing two
// results does not by itself prove that the file exists.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Hidden and system entries are included so that leftover temporary files, pipes, devices and
// broken links show up. Sorting by name makes two listings comparable with ==.
QStringList entries(const QString &directory)
{
    return QDir(directory).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                     QDir::Name);
}

// Uses lstat so that a link is reported as a link and not as its target. A missing path gives 0,
// which matches none of the S_IF types.
mode_t nodeType(const QString &path)
{
    struct stat status = {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & S_IFMT : 0;
}

} // namespace

// Qt Test calls initTestCase first, cleanupTestCase last, and a _data function before the test it
// belongs to. The cases share m_dir, so a new one needs file names that no other case uses.
class TestEncodeOutput : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void fullDisk_data();
    void fullDisk();
    void fullBatch();
    void directOutputs_data();
    void directOutputs();
    void fifoStaysFifo();
    void deviceStaysDevice();
    void fullDevice();
    void replacedFileKeepsModeAndLink();
    void danglingLinkIsFollowed_data();
    void danglingLinkIsFollowed();
    void killedBatchLeavesNoPartialFile();
    void batchFromDeviceRefused();

private:
    // A run that writes into m_full, whose file system is full.
    Run runOnFullDisk(const QStringList &arguments) const;

    // Removed with its contents on destruction, so a tmpfs mounted inside it has to be unmounted
    // before that.
    QTemporaryDir m_dir;
    QString m_full; // a full file system, or a folder where every write fails
    bool m_mounted = false;
    // Stays empty when the tmpfs is mounted; runTarvik then lets the command inherit the test's
    // environment.
    QProcessEnvironment m_failingEnvironment;
};

void TestEncodeOutput::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The preloaded library compares this path with what /proc/self/fd reports, which has links
    // resolved. If /tmp were a link to /var/tmp, an unresolved "/tmp/..." would never match and
    // the writes would succeed.
    m_full = QDir(m_dir.path()).canonicalPath() + QStringLiteral("/full");
    QVERIFY(QDir().mkpath(m_full));
    // A file that a failed write must leave as it is.
    const QString kept = m_full + QStringLiteral("/kept.png");
    // Made while the folder still accepts writes, before the mount or the failing environment
    // exists.
    QVERIFY(runTarvik({QStringLiteral("encode"), QStringLiteral("--type"), QStringLiteral("qrcode"),
                       QStringLiteral("--output"), kept, QStringLiteral("kept")})
                .exitCode
            == 0);
    // Held in memory because a tmpfs mounted over the folder hides the file.
    const QByteArray keptBytes = readFile(kept);
    // Without root the mount is not attempted. Root may still be refused, as in a container, and
    // then the preloaded library is used too.
    m_mounted = ::geteuid() == 0
        && runQuietly(QStringLiteral("mount"),
                      {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                       QStringLiteral("size=64k"), QStringLiteral("tmpfs"), m_full});
    if (m_mounted) {
        QFile file(kept);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(keptBytes) == keptBytes.size());
        // Closing flushes QFile's buffer, so the bytes have their space before the filler takes
        // the rest.
        file.close();
        QFile filler(m_full + QStringLiteral("/filler"));
        // Unbuffered, so that the result of a write tells what the file system accepted and not
        // what went into a buffer.
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'x');
        // Ends at the first short or failed write. With 4 KiB pages, 64k holds 16 pages and
        // kept.png takes at least one, so at most 15 blocks fit.
        while (filler.write(block) == block.size()) { }
        qInfo("writing into a full tmpfs at %s", qPrintable(m_full));
    } else {
        // Setting an environment replaces the inherited one as a whole, so the additions start
        // from a copy of it.
        m_failingEnvironment = QProcessEnvironment::systemEnvironment();
        m_failingEnvironment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(FAILING_WRITES));
        m_failingEnvironment.insert(QStringLiteral("FAILING_WRITES_BELOW"), m_full);
        // Under AddressSanitizer its runtime would refuse to come after the preloaded library.
        const QString sanitizer = m_failingEnvironment.value(QStringLiteral("ASAN_OPTIONS"));
        // Options are separated by colons and existing ones are kept: "detect_leaks=0" becomes
        // "detect_leaks=0:verify_asan_link_order=0", while an empty value gets no leading colon.
        m_failingEnvironment.insert(QStringLiteral("ASAN_OPTIONS"),
                                    sanitizer + (sanitizer.isEmpty() ? "" : ":")
                                        + "verify_asan_link_order=0");
        qInfo("no tmpfs could be mounted: every write below %s fails instead", qPrintable(m_full));
    }
}

void TestEncodeOutput::cleanupTestCase()
{
    if (m_mounted)
        QVERIFY(runQuietly(QStringLiteral("umount"), {m_full}));
}

Run TestEncodeOutput::runOnFullDisk(const QStringList &arguments) const
{
    return runTarvik(arguments, m_failingEnvironment);
}

// Apart from kept.png, the names do not exist beforehand, so a partial file would show in the
// folder listing; for kept.png it is the content that would change.
void TestEncodeOutput::fullDisk_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("png") << QStringLiteral("a.png");
    QTest::newRow("svg") << QStringLiteral("a.svg");
    QTest::newRow("pdf") << QStringLiteral("a.pdf");
    QTest::newRow("jpg through Qt's writer") << QStringLiteral("a.jpg");
    QTest::newRow("replacing a file") << QStringLiteral("kept.png");
}

// Nothing appears, nothing is emptied, and the system's reason is given.
void TestEncodeOutput::fullDisk()
{
    QFETCH(QString, file);
    const QStringList before = entries(m_full);
    const QByteArray kept = readFile(m_full + QStringLiteral("/kept.png"));
    const QString path = m_full + u'/' + file;
    const Run run
        = runOnFullDisk({QStringLiteral("encode"), QStringLiteral("--type"), QStringLiteral("qrcode"),
                         QStringLiteral("--output"), path, QStringLiteral("hello")});
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.error,
             QStringLiteral("tarvik encode: cannot write %1: No space left on device\n").arg(path));
    QCOMPARE(entries(m_full), before);
    QCOMPARE(readFile(m_full + QStringLiteral("/kept.png")), kept);
    // Guards the comparison above, which would also hold if both reads had failed and given empty
    // arrays.
    QCOMPARE(decodedText(kept), QStringLiteral("kept"));
}

// A failed record must not stop the batch: 20 records give 20 error lines and one summary, 21
// lines in all.
void TestEncodeOutput::fullBatch()
{
    const QString batch = m_dir.filePath(QStringLiteral("batch.txt"));
    QFile file(batch);
    QVERIFY(file.open(QIODevice::WriteOnly));
    for (int line = 1; line <= 20; ++line)
        file.write("label " + QByteArray::number(line) + '\n');
    file.close();
    const QStringList before = entries(m_full);
    const Run run = runOnFullDisk({QStringLiteral("encode"), QStringLiteral("--type"),
                                   QStringLiteral("code128"), QStringLiteral("--batch"), batch,
                                   QStringLiteral("--output"), m_full + QStringLiteral("/label-%n.png")});
    QCOMPARE(run.exitCode, 2);
    // The text ends with a newline, which would otherwise add an empty last part to the count.
    QStringList lines = run.error.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 21);
    for (int line = 1; line <= 20; ++line) {
        QCOMPARE(lines[line - 1],
                 QStringLiteral("tarvik encode: line %1: cannot write %2/label-%1.png: No "
                                "space left on device")
                     .arg(line)
                     .arg(m_full));
    }
    QVERIFY2(lines.last().startsWith(QStringLiteral("tarvik encode: wrote 0 of 20 symbols; 20 failed")),
             qPrintable(lines.last()));
    QCOMPARE(entries(m_full), before);
}

void TestEncodeOutput::directOutputs_data()
{
    QTest::addColumn<QString>("output");
    QTest::newRow("-") << QStringLiteral("-");
    QTest::newRow("/dev/stdout") << QStringLiteral("/dev/stdout");
    QTest::newRow("/dev/fd/1") << QStringLiteral("/dev/fd/1");
}

// The three names all lead to the pipe that QProcess captures. None has an extension, yet the
// bytes must decode as an image with nothing mixed in.
void TestEncodeOutput::directOutputs()
{
    QFETCH(QString, output);
    const Run run = runTarvik({QStringLiteral("encode"), QStringLiteral("--type"), QStringLiteral("qrcode"),
                               QStringLiteral("--output"), output, QStringLiteral("direct")});
    QCOMPARE(run.error, QString());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(decodedText(run.output), QStringLiteral("direct"));
}

void TestEncodeOutput::fifoStaysFifo()
{
    const QString fifo = m_dir.filePath(QStringLiteral("fifo"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QByteArray received;
    // Opening a pipe for writing blocks until a reader opens it, so the reader needs a thread of
    // its own while runTarvik waits for the command.
    std::thread reader([&] {
        QFile file(fifo);
        if (file.open(QIODevice::ReadOnly))
            received = file.readAll();
    });
    const Run run = runTarvik({QStringLiteral("encode"), QStringLiteral("--type"), QStringLiteral("qrcode"),
                               QStringLiteral("--output"), fifo, QStringLiteral("through a pipe")});
    // The thread writes to received, which may be read only after the join.
    reader.join();
    QCOMPARE(run.error, QString());
    QCOMPARE(run.exitCode, 0);
    // Writing a temporary file and renaming it over the path would have left a regular file here.
    QCOMPARE(nodeType(fifo), mode_t(S_IFIFO));
    QCOMPARE(decodedText(received), QStringLiteral("through a pipe"));
}

// A node of its own with the numbers of /dev/null, so that a fault cannot replace the
// system's.
void TestEncodeOutput::deviceStaysDevice()
{
    const QString device = m_dir.filePath(QStringLiteral("null"));
    if (::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        QSKIP("creating a device node needs root");
    const Run run = runTarvik({QStringLiteral("encode"), QStringLiteral("--type"), QStringLiteral("qrcode"),
                               QStringLiteral("--output"), device, QStringLiteral("discarded")});
    QCOMPARE(run.error, QString());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(nodeType(device), mode_t(S_IFCHR));
}

// The kernel fails writes to /dev/full with ENOSPC, so this case needs neither the mount nor the
// preloaded library.
void TestEncodeOutput::fullDevice()
{
    const Run run = runTarvik({QStringLiteral("encode"), QStringLiteral("--type"), QStringLiteral("qrcode"),
                               QStringLiteral("--output"), QStringLiteral("/dev/full"), QStringLiteral("x")});
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.error, QStringLiteral("tarvik encode: cannot write /dev/full: No space left on device\n"));
    QCOMPARE(nodeType(QStringLiteral("/dev/full")), mode_t(S_IFCHR));
}

void TestEncodeOutput::replacedFileKeepsModeAndLink()
{
    const QString target = m_dir.filePath(QStringLiteral("private.png"));
    const QString link = m_dir.filePath(QStringLiteral("link.png"));
    QFile file(target);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QVERIFY(QFile::link(target, link));
    const Run run = runTarvik({QStringLiteral("encode"), QStringLiteral("--type"), QStringLiteral("qrcode"),
                               QStringLiteral("--output"), link, QStringLiteral("replaced")});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(nodeType(link), mode_t(S_IFLNK));
    // Qt on Unix also reports the current user's rights, which are masked out here. A file that
    // came back as 0644 would still differ by its group and other read flags.
    QCOMPARE(QFile(target).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QCOMPARE(decodedText(readFile(target)), QStringLiteral("replaced"));
}

// The targets are relative, so they resolve against the link's own folder, m_dir, and not the
// working directory.
void TestEncodeOutput::danglingLinkIsFollowed_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("error");
    QTest::newRow("into a folder that exists") << QStringLiteral("made.png") << 0 << QString();
    QTest::newRow("into a missing folder")
        << QStringLiteral("missing/made.png") << 2 << QStringLiteral("No such file or directory");
}

// A link whose file is not there yet names where the file goes; it is never replaced.
void TestEncodeOutput::danglingLinkIsFollowed()
{
    QFETCH(QString, target);
    QFETCH(int, exitCode);
    QFETCH(QString, error);
    // The row's name goes into the file name because QFile::link fails when the link already
    // exists.
    const QString link = m_dir.filePath(QStringLiteral("dangling-%1.png").arg(QTest::currentDataTag()));
    QVERIFY(QFile::link(target, link));
    const Run run = runTarvik({QStringLiteral("encode"), QStringLiteral("--type"), QStringLiteral("qrcode"),
                               QStringLiteral("--output"), link, QStringLiteral("through a link")});
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.error.contains(error), qPrintable(run.error));
    QCOMPARE(nodeType(link), mode_t(S_IFLNK));
    if (exitCode == 0)
        QCOMPARE(decodedText(readFile(m_dir.filePath(target))), QStringLiteral("through a link"));
}

// Every file a killed batch leaves is complete; no temporary file is left beside them.
void TestEncodeOutput::killedBatchLeavesNoPartialFile()
{
    const QString folder = m_dir.filePath(QStringLiteral("killed"));
    QVERIFY(QDir().mkpath(folder));
    const QString batch = m_dir.filePath(QStringLiteral("long-batch.txt"));
    QFile file(batch);
    QVERIFY(file.open(QIODevice::WriteOnly));
    for (int line = 1; line <= 5000; ++line)
        file.write("payload " + QByteArray::number(line) + '\n');
    file.close();
    // Started directly because runTarvik returns only after the command has ended or timed out.
    QProcess process;
    process.start(QStringLiteral(TARVIK_TOOL),
                  {QStringLiteral("encode"), QStringLiteral("--type"), QStringLiteral("qrcode"),
                   QStringLiteral("--size"), QStringLiteral("1200x1200"), QStringLiteral("--batch"), batch,
                   QStringLiteral("--output"), folder + QStringLiteral("/%n.png")});
    QVERIFY(process.waitForStarted());
    // Waits until some files exist, so that the kill lands in the middle of the batch; 5000 large
    // images leave ample time for it.
    QTRY_VERIFY_WITH_TIMEOUT(entries(folder).size() >= 3, 30000);
    ::kill(pid_t(process.processId()), SIGKILL);
    // The folder is listed only once the process is gone, when no more files can appear.
    QVERIFY(process.waitForFinished());
    const QStringList written = entries(folder);
    // Shows that the kill did interrupt the batch.
    QVERIFY(written.size() < 5000);
    for (const QString &name : written) {
        QVERIFY2(name.endsWith(QStringLiteral(".png")) && !name.startsWith(u'.'), qPrintable(name));
        // The number in the name picks the expected record: "17.png" without its last 4 characters
        // is "17", so the symbol must read "payload 17".
        const QString payload = QStringLiteral("payload ") + name.chopped(4);
        QCOMPARE(decodedText(readFile(folder + u'/' + name)), payload);
    }
}

// /dev/zero would give empty records for ever.
void TestEncodeOutput::batchFromDeviceRefused()
{
    const QString folder = m_dir.filePath(QStringLiteral("from-device"));
    QVERIFY(QDir().mkpath(folder));
    const Run run
        = runTarvik({QStringLiteral("encode"), QStringLiteral("--type"), QStringLiteral("qrcode"),
                     QStringLiteral("--binary"), QStringLiteral("--batch"), QStringLiteral("/dev/zero"),
                     QStringLiteral("--output"), folder + QStringLiteral("/%n.png")});
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.error,
             QStringLiteral("tarvik encode: cannot read /dev/zero: a device, whose records may never "
                            "end; give a file or a pipe\n"));
    // The refusal has to come before any output is made.
    QCOMPARE(entries(folder), QStringList());
}

// Runs on a QCoreApplication, so no display is needed. The moc file is included below because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestEncodeOutput)
#include "tst_encodeoutput.moc"
