/*
 * Tests the Code 93 encoder first by its symbol IDs, that is data, shift characters and the two
 * check characters C and K, and then by the painted image, measured pixel by pixel or decoded by a
 * reader. Unlike Code 39, full ASCII needs no option here: a byte without a character of its own
 * becomes a shift ID and a letter ID. Bytes from 128 up and payloads over the length limit are
 * refused as a whole, with an empty ID list and a null image.
 */
#include "barcode.h"
#include "code93barcode_p.h"

#include "asciiroundtrip.h"
#include "code39barcode_p.h"
#include "symbolreader.h"

#include <QRandomGenerator>
#include <QTest>

#include <optional>

#include <limits>

using Tarvik::Code93Barcode;

namespace {

constexpr int quietZone = 10;

// The IDs of the four shift characters. They are distinct from the characters $, %, / and + as
// data, which have the IDs 39, 42, 40 and 41.
enum Shift { Dollar = 43, Percent = 44, Slash = 45, Plus = 46 };

QImage paint(const QVariant &payload, const QColor &foreground = Qt::black,
             const QColor &background = Qt::white)
{
    std::optional<Tarvik::Barcode> barcode = Tarvik::Barcode::create(Tarvik::Code93);
    if (payload.typeId() == QMetaType::QString)
        barcode->setData(payload.toString());
    else
        barcode->setData(payload.toByteArray());
    barcode->setForegroundColor(foreground);
    barcode->setBackgroundColor(background);
    // At the minimum size a module is one pixel wide and the image one pixel high; a refused
    // payload gives a null image.
    return barcode->toImage(barcode->minimumSize());
}

QByteArray byteRange(int first, int last)
{
    QByteArray bytes;
    // The range includes `last`. Counting in an int lets it end at 127, which a signed char could
    // not step past.
    for (int byte = first; byte <= last; ++byte)
        bytes.append(char(byte));
    return bytes;
}

// The IDs of each of `letters`, each preceded by `shift`.
QList<int> shifted(Shift shift, const char *letters)
{
    QList<int> ids;
    // Letters have the IDs 10 to 35, and the addition binds tighter than the stream operator:
    // shifted(Plus, "A") gives 46, 10.
    for (const char *letter = letters; *letter; ++letter)
        ids << shift << 10 + (*letter - 'A');
    return ids;
}

QList<int> plain(int first, int last)
{
    QList<int> ids;
    for (int id = first; id <= last; ++id)
        ids << id;
    return ids;
}

QList<int> withoutChecks(QList<int> ids)
{
    // C and K are the last two IDs. A refused payload gives an empty list, and the lower bound
    // keeps the new size from going negative.
    ids.resize(std::max<qsizetype>(0, ids.size() - 2));
    return ids;
}

QByteArray randomPayload(QRandomGenerator &random)
{
    // One to 40 bytes, left uninitialised because the loop overwrites each of them.
    QByteArray payload(random.bounded(1, 41), Qt::Uninitialized);
    for (char &byte : payload)
        byte = char(random.bounded(128));
    return payload;
}

} // namespace

class TestCode93 : public QObject
{
    Q_OBJECT

private slots:
    void fullAscii_data();
    void fullAscii();
    void checkCharacters_data();
    void checkCharacters();
    void checkCharactersOfLongPayload();
    void refused_data();
    void refused();
    void refusesHighBytes_data();
    void refusesHighBytes();
    void image();
    void colours();
    void sequenceForID();
    void roundTrip_data();
    void roundTrip();
};

void TestCode93::fullAscii_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<int>>("ids"); // check characters left out

    // AIM USS Code 93, full ASCII table, one row per run of the table.
    QTest::newRow("NUL") << byteRange(0, 0) << shifted(Percent, "U");
    QTest::newRow("SOH to SUB") << byteRange(1, 26) << shifted(Dollar, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    QTest::newRow("ESC to US") << byteRange(27, 31) << shifted(Percent, "ABCDE");
    QTest::newRow("space") << QByteArray(" ") << QList<int> {38};
    QTest::newRow("! \" #") << QByteArray("!\"#") << shifted(Slash, "ABC");
    QTest::newRow("$ %") << QByteArray("$%") << QList<int> {39, 42};
    QTest::newRow("& ' ( ) *") << QByteArray("&'()*") << shifted(Slash, "FGHIJ");
    QTest::newRow("+") << QByteArray("+") << QList<int> {41};
    QTest::newRow(",") << QByteArray(",") << shifted(Slash, "L");
    QTest::newRow("- . /") << QByteArray("-./") << QList<int> {36, 37, 40};
    QTest::newRow("digits") << byteRange('0', '9') << plain(0, 9);
    QTest::newRow(":") << QByteArray(":") << shifted(Slash, "Z");
    QTest::newRow("; < = > ?") << QByteArray(";<=>?") << shifted(Percent, "FGHIJ");
    QTest::newRow("@") << QByteArray("@") << shifted(Percent, "V");
    QTest::newRow("capitals") << byteRange('A', 'Z') << plain(10, 35);
    QTest::newRow("[ \\ ] ^ _") << QByteArray("[\\]^_") << shifted(Percent, "KLMNO");
    QTest::newRow("grave accent") << QByteArray("`") << shifted(Percent, "W");
    QTest::newRow("small letters") << byteRange('a', 'z') << shifted(Plus, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    QTest::newRow("{ | } ~") << QByteArray("{|}~") << shifted(Percent, "PQRS");
    QTest::newRow("DEL") << byteRange(127, 127) << shifted(Percent, "T");
}

void TestCode93::fullAscii()
{
    QFETCH(const QByteArray, bytes);
    QFETCH(const QList<int>, ids);
    // The check characters have their own test, so a failure here points to the mapping of bytes
    // alone.
    QCOMPARE(withoutChecks(Code93Barcode::symbolIDs(bytes)), ids);
}

void TestCode93::checkCharacters_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QList<int>>("ids"); // data, C, K
    QTest::addColumn<int>("width");

    // The width is 9 modules per data ID plus 57: start, C, K and stop at 9 each, the termination
    // bar and two quiet zones of 10. Six IDs give 54 + 57 = 111.
    QTest::newRow("TEST93") << QByteArray("TEST93") << QList<int> {29, 14, 28, 29, 9, 3, 41, 6} << 111;
    QTest::newRow("A") << QByteArray("A") << QList<int> {10, 10, 30} << 66;
    // C weighs the IDs from the right, 10 + 2 * 46 = 102, modulo 47 leaving 8. K includes C with
    // weight 1: 8 + 2 * 10 + 3 * 46 = 166, which leaves 25.
    QTest::newRow("a: shift and letter") << QByteArray("a") << QList<int> {46, 10, 8, 25} << 75;
    // 30 IDs: the weights of C wrap after 20 and those of K after 15.
    QList<int> longIds {12, 24, 13, 14, 9, 3, 38, 29, 14, 28, 29, 38, 25, 10, 34, 21, 24, 10, 13, 38};
    // The ten digits of the payload, then C and K. A check character can take any value up to 46,
    // so this 45 is a check value and not a shift.
    longIds << plain(1, 9) << 0 << 45 << 27;
    QTest::newRow("weights wrap") << QByteArray("CODE93 TEST PAYLOAD 1234567890") << longIds << 9 * 30 + 57;
}

void TestCode93::checkCharacters()
{
    QFETCH(const QByteArray, payload);
    QFETCH(const QList<int>, ids);
    QFETCH(const int, width);
    QCOMPARE(Code93Barcode::symbolIDs(payload), ids);
    QCOMPARE(paint(payload).width(), width);
}

// Six million letters: their weighted sums exceed the range of an int.
void TestCode93::checkCharactersOfLongPayload()
{
    // Each cycle of 20 weights adds up to 210, so the sum for C is 300000 * 210 * 35 = 2205000000,
    // just above the largest 32-bit int, and its remainder is 29.
    const int length = 6'000'000;
    const int z = 35;
    const QList<int> ids = Code93Barcode::symbolIDs(QByteArray(length, 'Z'));
    QCOMPARE(ids.size(), length + 2);
    // Weights from the rightmost ID leftwards, 1 to 20 for C and 1 to 15 for K.
    qint64 sumC = 0;
    for (int i = 0; i < length; ++i)
        sumC += (i % 20 + 1) * z;
    QVERIFY(sumC > std::numeric_limits<int>::max());
    const int c = int(sumC % 47);
    qint64 sumK = c;
    // C itself stands rightmost with weight 1, so the data starts at weight 2 and wraps to 1 at
    // the fifteenth letter.
    for (int i = 0; i < length; ++i)
        sumK += ((i + 1) % 15 + 1) * z;
    QCOMPARE(ids.at(length), c);
    QCOMPARE(ids.at(length + 1), int(sumK % 47));
}

void TestCode93::refused_data()
{
    QTest::addColumn<QVariant>("payload");

    // One byte beyond full ASCII refuses the whole payload, wherever it stands.
    QTest::newRow("high bytes around") << QVariant(QByteArray("\x80"
                                                              "A\xe9"
                                                              "b\xff"));
    QTest::newRow("Latin-1 letter inside") << QVariant(QStringLiteral("Aéb"));
    QTest::newRow("high byte last") << QVariant(QByteArray("TEST93\x80"));
    QTest::newRow("high bytes only") << QVariant(QByteArray("\x80\xe9\xff"));
    QTest::newRow("Latin-1 letters only") << QVariant(QStringLiteral("éü"));
    QTest::newRow("text beyond Latin-1") << QVariant(QStringLiteral("AB€"));
    // The letters are encodable, so only the length, one above the limit, can cause the refusal.
    QTest::newRow("too long") << QVariant(QByteArray(Code93Barcode::maximumPayload + 1, 'A'));
}

void TestCode93::refused()
{
    QFETCH(const QVariant, payload);
    // Text that does not fit Latin-1 has no bytes to pass on; an empty array takes its place and
    // must give no IDs either.
    QVERIFY(Code93Barcode::symbolIDs(Tarvik::latin1Payload(payload).value_or(QByteArray())).isEmpty());
    QVERIFY(paint(payload).isNull());
}

void TestCode93::refusesHighBytes_data()
{
    QRandomGenerator random(930);
    // High bytes are added to the output of the same generator that the round trip uses, so
    // ordinary payloads surround them.
    TestSupport::addHighByteRows(random, randomPayload, 100);
}

void TestCode93::refusesHighBytes()
{
    QFETCH(const QByteArray, payload);
    QVERIFY(Code93Barcode::symbolIDs(payload).isEmpty());
    QVERIFY(paint(payload).isNull());
}

void TestCode93::image()
{
    const QImage image = paint(QByteArray("TEST93"));
    QCOMPARE(image.format(), QImage::Format_ARGB32);
    QCOMPARE(image.size(), QSize(111, 1));
    for (int x = 0; x < quietZone; ++x) {
        QCOMPARE(image.pixel(x, 0), qRgb(255, 255, 255));
        QCOMPARE(image.pixel(image.width() - 1 - x, 0), qRgb(255, 255, 255));
    }
    QCOMPARE(image.pixel(quietZone, 0), qRgb(0, 0, 0));
    // A single bar after the stop character closes the symbol. The stop pattern ends in a space,
    // so without this bar its end would merge into the quiet zone.
    QCOMPARE(image.pixel(image.width() - quietZone - 1, 0), qRgb(0, 0, 0)); // termination bar
    QCOMPARE(image.pixel(image.width() - quietZone - 2, 0), qRgb(255, 255, 255)); // end of the stop
}

void TestCode93::colours()
{
    // Both colours keep their alpha.
    const QImage image = paint(QByteArray("A"), QColor(200, 0, 0, 100), QColor(0, 0, 255, 50));
    // The start pattern begins 10, so its first two modules show the foreground and then the
    // background colour.
    QCOMPARE(image.pixel(quietZone, 0), qRgba(200, 0, 0, 100));
    QCOMPARE(image.pixel(quietZone + 1, 0), qRgba(0, 0, 255, 50));
}

void TestCode93::sequenceForID()
{
    // 47 is the highest known ID, the pattern that opens and closes a symbol; 48 and -1 lie just
    // outside the range.
    QCOMPARE(Code93Barcode::sequenceForID(47), Tarvik::sequenceFromPattern(u"101011110"));
    QCOMPARE(Code93Barcode::sequenceForID(0), Tarvik::sequenceFromPattern(u"100010100"));
    QCOMPARE(Code93Barcode::sequenceForID(44), Tarvik::sequenceFromPattern(u"111011010"));
    for (const int id : {48, -1}) {
        // Each registration covers one message, so it is repeated in the loop and comes before the
        // call that warns.
        QTest::ignoreMessage(QtWarningMsg, "Code93Barcode::sequenceForID called with unknown ID");
        QVERIFY(Code93Barcode::sequenceForID(id).isEmpty());
    }
}

void TestCode93::roundTrip_data()
{
    QRandomGenerator random(93);
    TestSupport::addAsciiRoundTripRows(random, randomPayload, 300);
}

void TestCode93::roundTrip()
{
    QFETCH(const QByteArray, payload);
    QFETCH(const QByteArray, expected);

    // The reader resolves full ASCII in Code 93 without being asked.
    const TestSupport::ReaderResult result
        = TestSupport::readSymbol(paint(payload), ZXing::BarcodeFormat::Code93);
    QVERIFY2(result.isValid(), payload.toHex(' '));
    // Compares bytes rather than text, so control characters and NUL count as well.
    QCOMPARE(TestSupport::resultBytes(result), expected);
}

QTEST_GUILESS_MAIN(TestCode93)
#include "tst_code93.moc"
