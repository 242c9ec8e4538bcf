/*
 * Runs the built command-line tool as a child process with the mecard subcommand and checks its
 * exit status, standard output and standard error. Text goes in as an argument or through standard
 * input. Success means status 0, JSON on standard output and nothing on standard error; failure
 * means status 1 or 2, a message and no output. Most cases go through runTool(), but a malformed
 * argument needs a shell.
 */
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The status stays -1 when the tool did not start, finish in time or exit normally. No row expects
// -1, so such a run fails the status check. runTool() fills the fields by position, so their order
// matters.
struct Run
{
    int status = -1;
    QByteArray output;
    QByteArray error;
};

Run runTool(const QStringList &arguments, const QByteArray &input)
{
    QProcess process;
    process.start(QStringLiteral(TARVIK_TOOL), QStringList {u"mecard"_s} + arguments);
    if (!process.waitForStarted())
        return {};
    process.write(input);
    // Signals end of input once the written bytes are sent; a tool reading standard input to its
    // end would otherwise wait until the timeout.
    process.closeWriteChannel();
    // Output is collected while waiting, so the tool cannot block on a full pipe. The exit code is
    // meaningful only after a normal exit, hence the second test.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

} // namespace

class TestMeCardCommand : public QObject
{
    Q_OBJECT

private slots:
    void printsJson_data();
    void printsJson();
    void fails_data();
    void fails();
    void invalidUtf8Argument();
};

void TestMeCardCommand::printsJson_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("argument")
        << QStringList {u"MECARD:N:Smith,Anna;TEL:5550100;;"_s} << QByteArray()
        << QByteArray(R"({"header": "MECARD", "fields": {"N": "Smith,Anna", "TEL": "5550100"}})");
    QTest::newRow("repeated key as an array")
        << QStringList {u"MECARD:TEL:1;TEL:2;;"_s} << QByteArray()
        << QByteArray(R"({"header": "MECARD", "fields": {"TEL": ["1", "2"]}})");
    // This record also lacks the closing semicolons, so a line break that was kept would end up in
    // the value of N.
    QTest::newRow("standard input, line break removed")
        << QStringList() << QByteArray("MECARD:N:abc\n")
        << QByteArray(R"({"header": "MECARD", "fields": {"N": "abc"}})");
    QTest::newRow("standard input, UTF-8")
        << QStringList() << u"MECARD:N:Zoë \"Ö\";;\r\n"_s.toUtf8()
        << u"{\"header\": \"MECARD\", \"fields\": {\"N\": \"Zoë \\\"Ö\\\"\"}}"_s.toUtf8();
    // The text starts with a dash and would be taken for an option without the -- before it.
    QTest::newRow("after --") << QStringList {u"--"_s, u"-X:k:v;;"_s} << QByteArray()
                              << QByteArray(R"({"header": "-X", "fields": {"k": "v"}})");
}

void TestMeCardCommand::printsJson()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);

    const Run run = runTool(arguments, input);
    QCOMPARE(run.status, 0);
    QCOMPARE(run.error, QByteArray());
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(run.output, &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    // Compares parsed documents, so spacing and the order of object keys do not matter, while the
    // order within an array does.
    QCOMPARE(document, QJsonDocument::fromJson(expected));
}

void TestMeCardCommand::fails_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("message");

    // Status 1 stands for text that is not a record, status 2 for wrong arguments or input that is
    // refused before that question arises.
    QTest::newRow("not a record") << QStringList {u"hello"_s} << QByteArray() << 1
                                  << QByteArray("tarvik mecard: not a MeCard record");
    // A key with an empty value does not count as a field, so this record has none.
    QTest::newRow("no fields") << QStringList {u"MECARD:N:;"_s} << QByteArray() << 1
                               << QByteArray("not a MeCard record");
    QTest::newRow("empty standard input")
        << QStringList() << QByteArray() << 1 << QByteArray("not a MeCard record");
    QTest::newRow("two arguments") << QStringList {u"MECARD:N:a;;"_s, u"x"_s} << QByteArray() << 2
                                   << QByteArray("at most one TEXT argument");
    QTest::newRow("unknown option") << QStringList {u"--bogus"_s} << QByteArray() << 2
                                    << QByteArray("Unknown option 'bogus'");
    // The byte FF cannot occur in UTF-8. The semicolon after it also ends the hex escape, which
    // would swallow a following hex digit.
    QTest::newRow("invalid UTF-8") << QStringList() << QByteArray("MECARD:N:\xff;;") << 2
                                   << QByteArray("not valid UTF-8");
    // 1 MiB of letters plus the 9 bytes of the prefix, 1048585 bytes in all.
    QTest::newRow("input too large") << QStringList() << QByteArray("MECARD:N:") + QByteArray(1 << 20, 'a')
                                     << 2 << QByteArray("input too large");
}

void TestMeCardCommand::fails()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(int, status);
    QFETCH(QByteArray, message);

    const Run run = runTool(arguments, input);
    QCOMPARE(run.status, status);
    QCOMPARE(run.output, QByteArray());
    // Looks for a part of the message, so the rows need not repeat the prefix or the exact wording
    // around it.
    QVERIFY2(run.error.contains(message), run.error.constData());
}

// Qt would turn the byte into a replacement character and parse that instead.
void TestMeCardCommand::invalidUtf8Argument()
{
    QProcess process;
    // QProcess takes arguments as QString, which cannot carry a lone FF byte, so printf makes it
    // from the octal escape \377. The raw string keeps that backslash for printf. exec replaces
    // the shell with the tool, so the exit code is the tool's own.
    const QString script = uR"sh(exec "$0" mecard "$(printf 'MECARD:N:\377;;')")sh"_s;
    // The first argument after the script becomes $0, here the path of the tool.
    process.start(u"/bin/sh"_s, {u"-c"_s, script, QStringLiteral(TARVIK_TOOL)});
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitCode(), 2);
    QCOMPARE(process.readAllStandardOutput(), QByteArray());
    const QByteArray error = process.readAllStandardError();
    // The count includes the subcommand: mecard is argument 1 and the text argument 2.
    QVERIFY2(error.startsWith("tarvik mecard: argument 2 is not valid UTF-8"), error.constData());
    // The command has no --binary to suggest.
    QVERIFY2(!error.contains("--binary"), error.constData());
}

// Needs no GUI application, so the test runs without a display.
QTEST_GUILESS_MAIN(TestMeCardCommand)
#include "tst_mecardcommand.moc"
