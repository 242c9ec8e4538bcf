/*
 * Runs the command-line tool as a child process and checks its exit status and both output streams
 * for the content and scan commands. Each data table feeds argument lists to its own test through
 * runTool, which hands everything back as a Run. Reading is compared as parsed JSON, making as
 * exact bytes, and a refusal by its status and a piece of its message. The last two tests chain
 * steps: a made payload is read back, and freshly painted images are scanned.
 */
#include <Tarvik/Barcode>

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

struct Run
{
    // Stays -1 when the tool does not start, crashes or runs out of time; the tests expect 0, 1 or
    // 2, so such a run fails their status check.
    int status = -1;
    QByteArray output;
    QByteArray error;
};

Run runTool(const QStringList &arguments, const QByteArray &input = {})
{
    QProcess process;
    // TARVIK_TOOL has to be a string literal set by the build, since QStringLiteral works on
    // literals alone.
    process.start(QStringLiteral(TARVIK_TOOL), arguments);
    if (!process.waitForStarted())
        return {};
    process.write(input);
    // Marks the end of the input, even when it is empty; a tool that reads standard input to its
    // end would otherwise wait until the timeout below.
    process.closeWriteChannel();
    // Thirty seconds at most. The exit code means nothing after a crash, so that case is turned
    // into the default Run as well.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

QJsonObject jsonObject(const QByteArray &json)
{
    // Text that does not parse, or is not an object at the top, gives an empty object, which
    // differs from the expected objects here because they all have members.
    return QJsonDocument::fromJson(json).object();
}

} // namespace

class TestContentCommand : public QObject
{
    Q_OBJECT

private slots:
    void printsJson_data();
    void printsJson();
    void makes_data();
    void makes();
    void refuses_data();
    void refuses();
    void makeThenRead();
    void scanAddsContent();
};

void TestContentCommand::printsJson_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");

    // The backslash keeps the first semicolon inside the SSID, so My\;Net reads as My;Net, and the
    // next bare semicolon ends the field.
    QTest::newRow("wifi argument") << QStringList {uR"(WIFI:T:WPA;S:My\;Net;P:password;;)"_s} << QByteArray()
                                   << QByteArray(R"({"kind": "wifi", "ssid": "My;Net", "security": "WPA",
                                                    "password": "password"})");
    // QJsonObject comparison is strict about types: a latitude printed as the string "52.5163"
    // would fail.
    QTest::newRow("geo numbers as numbers") << QStringList {u"geo:52.5163,13.3777,34"_s} << QByteArray()
                                            << QByteArray(R"({"kind": "geo", "latitude": 52.5163,
                                                             "longitude": 13.3777, "altitude": 34})");
    // With no argument after "content" the payload comes from standard input. The two TEL lines
    // become one array in their order.
    QTest::newRow("vCard on standard input")
        << QStringList()
        << QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Anna\r\nTEL:1\r\nTEL:2\r\nEND:VCARD\r\n")
        << QByteArray(R"({"kind": "contact", "name": "Anna", "phones": ["1", "2"]})");
    QTest::newRow("text") << QStringList {u"hello"_s} << QByteArray()
                          << QByteArray(R"({"kind": "text", "text": "hello"})");
    // Reading reports a wrong IBAN under "problems" and still exits with 0, while refuses_data has
    // the same IBAN turned down with status 1 when making.
    QTest::newRow("payment with problems")
        << QStringList {u"BCD\n002\n1\nSCT\n\nAnna\nDE34100205000001194700"_s} << QByteArray()
        << QByteArray(
               R"json({"kind": "payment", "version": "002", "name": "Anna", "iban": "DE34100205000001194700",
                         "problems": ["the IBAN is wrong: its check digits do not match (ISO 13616)"]})json");
}

void TestContentCommand::printsJson()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);
    const Run run = runTool(QStringList {u"content"_s} + arguments, input);
    QCOMPARE(run.status, 0);
    QCOMPARE(run.error, QByteArray());
    // Comparing objects leaves the tool free in its spacing and key order.
    QCOMPARE(jsonObject(run.output), jsonObject(expected));
}

void TestContentCommand::makes_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("payload");

    // The output order is the format's own: ssid is given first, yet T: leads. The semicolon and
    // the colon inside values gain a backslash.
    QTest::newRow("wifi") << QStringList {u"wifi"_s, u"ssid=Café;1"_s, u"security=WPA"_s,
                                          u"password=a:bcdefgh"_s, u"hidden=true"_s}
                          << QByteArray(R"(WIFI:T:WPA;S:Café\;1;P:a\:bcdefgh;H:true;;)");
    // N puts the family name first, while FN is built from the same two fields as "Anna Smith".
    QTest::newRow("contact, repeated phone and email")
        << QStringList {u"contact"_s, u"names.family=Smith"_s, u"names.given=Anna"_s, u"phone=1"_s,
                        u"phone=2"_s, u"email=a@b.c"_s}
        << QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nN:Smith;Anna;;;\r\nFN:Anna Smith\r\nTEL:1\r\nTEL:2\r\n"
                      "EMAIL:a@b.c\r\nEND:VCARD");
    QTest::newRow("email, repeated to")
        << QStringList {u"email"_s, u"to=a@b.c"_s, u"to=d@e.f"_s, u"subject=Hi"_s}
        << QByteArray("mailto:a@b.c,d@e.f?subject=Hi");
    QTest::newRow("geo") << QStringList {u"geo"_s, u"latitude=52.5"_s, u"longitude=13.25"_s}
                         << QByteArray("geo:52.5,13.25");
    QTest::newRow("sms, number in the singular")
        << QStringList {u"sms"_s, u"number=123"_s, u"body=hi"_s} << QByteArray("SMSTO:123:hi");
    // The amount is written with two decimals behind its currency, so 12.5 becomes EUR12.50.
    QTest::newRow("payment") << QStringList {u"payment"_s, u"name=Anna"_s, u"iban=DE33100205000001194700"_s,
                                             u"amount=12.5"_s}
                             << QByteArray("BCD\n002\n1\nSCT\n\nAnna\nDE33100205000001194700\nEUR12.50");
    // The kind is matched without regard to case. In the number the plus sign stays and the space
    // becomes %20.
    QTest::newRow("kind in capitals")
        << QStringList {u"PHONE"_s, u"number=+1 555"_s} << QByteArray("tel:+1%20555");
}

void TestContentCommand::makes()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, payload);
    const Run run = runTool(QStringList {u"content"_s, u"--make"_s} + arguments);
    QCOMPARE(run.error, QByteArray());
    QCOMPARE(run.status, 0);
    // The tool ends its output with one newline that is not part of the payload.
    QCOMPARE(run.output, payload + '\n');
}

void TestContentCommand::refuses_data()
{
    QTest::addColumn<QStringList>("arguments");
    // 1 when the kind is known but its fields are refused, 2 when the kind or the KEY=VALUE form
    // is wrong.
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("reason");

    QTest::newRow("wrong IBAN") << QStringList {u"payment"_s, u"name=Anna"_s,
                                                u"iban=DE34100205000001194700"_s}
                                << 1 << QByteArray("IBAN is wrong");
    // 33 ASCII letters are 33 bytes, one above the limit.
    QTest::newRow("long SSID") << QStringList {u"wifi"_s, u"ssid=%1"_s.arg(QString(33, u'x'))} << 1
                               << QByteArray("32 bytes");
    QTest::newRow("unknown field") << QStringList {u"wifi"_s, u"ssid=x"_s, u"colour=red"_s} << 1
                                   << QByteArray("wifi has no field colour");
    QTest::newRow("repeated single field")
        << QStringList {u"wifi"_s, u"ssid=x"_s, u"ssid=y"_s} << 1 << QByteArray("ssid takes a text");
    QTest::newRow("unknown kind") << QStringList {u"fax"_s, u"number=1"_s} << 2 << QByteArray("needs a kind");
    QTest::newRow("unknown kind named") << QStringList {u"Fax"_s} << 2 << QByteArray("unknown kind 'Fax'");
    QTest::newRow("no kind") << QStringList() << 2 << QByteArray("needs a kind");
    QTest::newRow("not KEY=VALUE") << QStringList {u"wifi"_s, u"ssid"_s} << 2 << QByteArray("KEY=VALUE");
}

void TestContentCommand::refuses()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QByteArray, reason);
    const Run run = runTool(QStringList {u"content"_s, u"--make"_s} + arguments);
    QCOMPARE(run.status, status);
    // A refusal prints nothing on standard output, so a script cannot mistake it for a payload.
    QCOMPARE(run.output, QByteArray());
    QVERIFY2(run.error.startsWith("tarvik content: ") && run.error.contains(reason), run.error.constData());
}

// The payload printed by --make, given back on standard input, reads as the fields.
void TestContentCommand::makeThenRead()
{
    const Run made = runTool({u"content"_s, u"--make"_s, u"event"_s, u"summary=Launch, party"_s,
                              u"start=2027-01-15T09:00:00Z"_s, u"end=2027-01-15T10:00:00Z"_s});
    QCOMPARE(made.status, 0);
    // The input still carries the newline added by --make, which reading has to tolerate. The
    // comma in the summary must survive both ways, and allDay is reported although it was not
    // given.
    const Run read = runTool({u"content"_s}, made.output);
    QCOMPARE(read.status, 0);
    QCOMPARE(jsonObject(read.output),
             jsonObject(R"({"kind": "event", "summary": "Launch, party", "start": "2027-01-15T09:00:00Z",
                           "end": "2027-01-15T10:00:00Z", "allDay": false})"));
}

void TestContentCommand::scanAddsContent()
{
    // The images live until this object is destroyed at the end of the test, after the tool has
    // finished with them.
    QTemporaryDir dir;
    const auto write = [&](const QString &name, const QString &text) {
        std::optional<Tarvik::Barcode> barcode = Tarvik::Barcode::create(Tarvik::QRCode);
        barcode->setData(text);
        return barcode->toImage(barcode->preferredSize(1.0).toSize()).save(dir.filePath(name));
    };
    QVERIFY(write(u"wifi.png"_s, uR"(WIFI:T:WPA;S:Home;P:se\;cret12;;)"_s));
    QVERIFY(write(u"plain.png"_s, u"hello"_s));
    const Run run
        = runTool({u"scan"_s, u"--json"_s, dir.filePath(u"wifi.png"_s), dir.filePath(u"plain.png"_s)});
    QCOMPARE(run.status, 0);
    // One JSON object a line, in the order of the files. Without trimmed() the final newline would
    // add an empty third part.
    const QList<QByteArray> lines = run.output.trimmed().split('\n');
    // Has to come before lines[0] and lines[1] are used, as QCOMPARE leaves the test on a
    // mismatch.
    QCOMPARE(lines.size(), 2);
    QCOMPARE(jsonObject(lines[0]).value(u"content"_s).toObject(),
             jsonObject(R"({"kind": "wifi", "ssid": "Home", "security": "WPA", "password": "se;cret12"})"));
    QVERIFY(jsonObject(lines[0]).contains(u"text"_s));
    // Plain text gets no "content" key in a scan, although the content command itself prints kind
    // "text" for the same word.
    QVERIFY(!jsonObject(lines[1]).contains(u"content"_s));
}

QTEST_GUILESS_MAIN(TestContentCommand)

#include "tst_contentcommand.moc"
