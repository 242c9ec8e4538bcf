/*
 * Runs the tool's scan command as a child process on folders of generated QR Code pictures and
 * compares its exit status, its output lines and its error text with fixed expectations. One tree
 * of pictures is built before the tests and shared by the rows that check how names are printed.
 * The test of unreadable entries builds a separate folder, because it changes permissions there.
 */
#include <Tarvik/Barcode>

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace {

struct Run
{
    // Stays -1 when the process does not start, does not finish in time or crashes, so such a run
    // matches neither 0 nor 2, the statuses the tests expect.
    int status = -1;
    QStringList lines;
    QString errors;
};

// `tarvik scan` from `workingDirectory`; `unprivileged` runs it as nobody when the test
// runs as root, for whom every file is readable.
Run runScan(const QString &workingDirectory, const QStringList &arguments, bool unprivileged = false)
{
    QProcess process;
    process.setWorkingDirectory(workingDirectory);
    const QStringList command = QStringList {QStringLiteral(TARVIK_TOOL), QStringLiteral("scan")} + arguments;
    if (unprivileged && ::geteuid() == 0) {
        // setpriv replaces itself with the command, so the exit code and output collected below
        // are those of the tool.
        process.start(QStringLiteral("setpriv"),
                      QStringList {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                   QStringLiteral("--clear-groups")}
                          + command);
    } else {
        process.start(command.first(), command.mid(1));
    }
    // Gives the child end of file on standard input, so that a read from it cannot block until the
    // timeout.
    process.closeWriteChannel();
    if (!process.waitForFinished(60000))
        return {};
    Run run;
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    // Output ends in a newline, which would leave an empty last entry: "a\nb\n" gives two lines,
    // not three. Blank lines in between are dropped too.
    run.lines = QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    run.errors = QString::fromUtf8(process.readAllStandardError());
    return run;
}

bool writeSymbol(const QString &path, const QString &text)
{
    std::optional<Tarvik::Barcode> barcode = Tarvik::Barcode::create(Tarvik::QRCode);
    barcode->setData(text);
    // The image format follows from the suffix of `path`. The result is false when saving fails,
    // which callers check with QVERIFY.
    return barcode->toImage(barcode->preferredSize(1.0)).save(path);
}

} // namespace

class TestScanInputs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this once before the tests; relativeArguments then runs once for each row that
    // relativeArguments_data adds.
    void initTestCase();
    void relativeArguments_data();
    void relativeArguments();
    void unreadableInFolder();

private:
    QTemporaryDir m_dir;
    QString m_work; // the working directory of the runs: <m_dir>/x
};

void TestScanInputs::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The extra level gives the row "../x/sub" a known directory name to come back through.
    m_work = m_dir.filePath(QStringLiteral("x"));
    QVERIFY(QDir().mkpath(m_work + QStringLiteral("/sub/deeper")));
    QVERIFY(writeSymbol(m_work + QStringLiteral("/sub/a.png"), QStringLiteral("a")));
    QVERIFY(writeSymbol(m_work + QStringLiteral("/sub/deeper/b.png"), QStringLiteral("b")));
    // A drawing is no picture the scan reads: a folder's drawings are left out.
    QFile drawing(m_work + QStringLiteral("/sub/drawing.svg"));
    QVERIFY(drawing.open(QIODevice::WriteOnly));
    drawing.write(R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"/>)");
}

void TestScanInputs::relativeArguments_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("prefix"); // of the names printed
    QTest::newRow("sub") << QStringLiteral("sub") << QStringLiteral("sub/");
    QTest::newRow("sub/") << QStringLiteral("sub/") << QStringLiteral("sub/");
    QTest::newRow("./sub") << QStringLiteral("./sub") << QStringLiteral("./sub/");
    QTest::newRow("../x/sub") << QStringLiteral("../x/sub") << QStringLiteral("../x/sub/");
    // Here the scan starts one level higher, so "sub/" comes from the path below the argument and
    // "./" from the argument itself.
    QTest::newRow(".") << QStringLiteral(".") << QStringLiteral("./sub/");
}

// Names are printed as the argument gives them, joined to the path below it.
void TestScanInputs::relativeArguments()
{
    QFETCH(QString, argument);
    QFETCH(QString, prefix);
    const Run run = runScan(m_work, {argument});
    QCOMPARE(run.errors, QString());
    QCOMPARE(run.status, 0);
    // The comparison is exact in content and order, so an entry for drawing.svg would fail it. For
    // "../x/sub" the first line is "../x/sub/a.png", then the symbology and the text, separated by
    // tabs.
    QCOMPARE(run.lines,
             (QStringList {prefix + QStringLiteral("a.png\tQRCode\ta"),
                           prefix + QStringLiteral("deeper/b.png\tQRCode\tb")}));
}

void TestScanInputs::unreadableInFolder()
{
    if (::geteuid() == 0 && QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
        QSKIP("running as root without setpriv: every file is readable");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Open to the unprivileged run, which must reach the files.
    QVERIFY(QFile::setPermissions(dir.path(),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                      | QFileDevice::ReadOther | QFileDevice::ExeOther));
    const QString folder = dir.filePath(QStringLiteral("photos"));
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/closed")));
    QVERIFY(writeSymbol(folder + QStringLiteral("/open.png"), QStringLiteral("open")));
    QVERIFY(writeSymbol(folder + QStringLiteral("/locked.png"), QStringLiteral("locked")));
    QVERIFY(writeSymbol(folder + QStringLiteral("/closed/inside.png"), QStringLiteral("inside")));
    QVERIFY(QFile::setPermissions(folder + QStringLiteral("/open.png"),
                                  QFileDevice::ReadOwner | QFileDevice::ReadOther));
    // No permission bits at all, so reading is denied to the owner as well as to others.
    QVERIFY(QFile::setPermissions(folder + QStringLiteral("/locked.png"), {}));
    QVERIFY(QFile::setPermissions(folder + QStringLiteral("/closed"),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    QVERIFY(QFile::setPermissions(folder,
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                      | QFileDevice::ReadOther | QFileDevice::ExeOther));
    // A relative argument keeps the random name of the temporary folder out of the expected
    // output.
    const Run run = runScan(dir.path(), {QStringLiteral("photos")}, true);
    // An unreadable entry changes the status but must not stop the scan: open.png is still
    // expected in the output.
    QCOMPARE(run.status, 2);
    QCOMPARE(run.lines, QStringList {QStringLiteral("photos/open.png\tQRCode\topen")});
    QCOMPARE(run.errors,
             QStringLiteral("tarvik scan: cannot read photos/closed: Permission denied\n"
                            "tarvik scan: cannot read photos/locked.png: Permission denied\n"));
}

QTEST_GUILESS_MAIN(TestScanInputs)
#include "tst_scaninputs.moc"
