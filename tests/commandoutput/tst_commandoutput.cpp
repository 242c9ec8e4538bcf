/*
 * Runs the command line tool with standard output redirected to /dev/full, where each write fails
 * as on a full disk, and checks the exit code and the message on standard error. Qt Test calls
 * initTestCase() first, which writes the QR Code picture that the scan rows read, then runs
 * unwritableOutput() once for each row of its data function. A row holds the tool's arguments and
 * the start of the message it must print.
 */
#include <Tarvik/Barcode>

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Output that does not reach standard output is a failure: a full disk or a closed
// pipe must not pass for success.
class TestCommandOutput : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void unwritableOutput_data();
    void unwritableOutput();

private:
    // Lives as long as the test object, so the picture is there for all rows and is removed with
    // the directory at the end.
    QTemporaryDir m_dir;
};

void TestCommandOutput::initTestCase()
{
    QVERIFY(m_dir.isValid());
    std::optional<Tarvik::Barcode> barcode = Tarvik::Barcode::create(Tarvik::QRCode);
    barcode->setData(QStringLiteral("written"));
    QVERIFY(barcode->toImage(barcode->preferredSize(1.0)).save(m_dir.filePath(QStringLiteral("qr.png"))));
}

void TestCommandOutput::unwritableOutput_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("prefix"); // of the error message
    const QString picture = m_dir.filePath(QStringLiteral("qr.png"));
    QTest::newRow("scan") << QStringList {QStringLiteral("scan"), picture} << QStringLiteral("tarvik scan");
    QTest::newRow("scan --json") << QStringList {QStringLiteral("scan"), QStringLiteral("--json"), picture}
                                 << QStringLiteral("tarvik scan");
    // Help and version texts are output too, so losing them has to fail in the same way.
    QTest::newRow("scan --help") << QStringList {QStringLiteral("scan"), QStringLiteral("--help")}
                                 << QStringLiteral("tarvik scan");
    QTest::newRow("encode") << QStringList {QStringLiteral("encode"), QStringLiteral("--type"),
                                            QStringLiteral("qrcode"), QStringLiteral("hello")}
                            << QStringLiteral("tarvik encode");
    QTest::newRow("encode --list-types")
        << QStringList {QStringLiteral("encode"), QStringLiteral("--list-types")}
        << QStringLiteral("tarvik encode");
    QTest::newRow("encode --version") << QStringList {QStringLiteral("encode"), QStringLiteral("--version")}
                                      << QStringLiteral("tarvik encode");
    QTest::newRow("mecard") << QStringList {QStringLiteral("mecard"), QStringLiteral("MECARD:N:Smith,Anna;;")}
                            << QStringLiteral("tarvik mecard");
    QTest::newRow("mecard --help") << QStringList {QStringLiteral("mecard"), QStringLiteral("--help")}
                                   << QStringLiteral("tarvik mecard");
    QTest::newRow("content") << QStringList {QStringLiteral("content"), QStringLiteral("tel:+15550100")}
                             << QStringLiteral("tarvik content");
    QTest::newRow("content --make") << QStringList {QStringLiteral("content"), QStringLiteral("--make"),
                                                    QStringLiteral("phone"),
                                                    QStringLiteral("number=+15550100")}
                                    << QStringLiteral("tarvik content");
    QTest::newRow("--help") << QStringList {QStringLiteral("--help")} << QStringLiteral("tarvik");
    QTest::newRow("--version") << QStringList {QStringLiteral("--version")} << QStringLiteral("tarvik");
}

void TestCommandOutput::unwritableOutput()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, prefix);
    QProcess process;
    // With -c, sh takes the first argument after the script as $0, here the tool, and the rest as
    // "$@". The quotes keep the semicolons of the MECARD row from the shell, and exec puts the
    // tool in the shell's place, so the exit status is the tool's own.
    process.start(QStringLiteral("/bin/sh"),
                  QStringList {QStringLiteral("-c"), QStringLiteral(R"(exec "$0" "$@" > /dev/full)"),
                               QStringLiteral(TARVIK_TOOL)}
                      + arguments);
    QVERIFY(process.waitForFinished(30000));
    // Checked before the exit code, which means nothing after a crash.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 2);
    // Compares the whole of standard error, so one further line fails the row too.
    QCOMPARE(QString::fromUtf8(process.readAllStandardError()),
             prefix + QStringLiteral(": cannot write to standard output: No space left on device\n"));
}

QTEST_GUILESS_MAIN(TestCommandOutput)
#include "tst_commandoutput.moc"
