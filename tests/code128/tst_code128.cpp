/*
 * Checks the Code 128 encoder at three depths: the list of symbol values with its check symbol,
 * the string of modules made from it, and the painted image, which a separate reader decodes
 * again. Expected values are partly literals and partly computed here in a second, simpler way, as
 * for the look-ahead counts and the number of symbols that the rules alone would write. Random
 * payloads come from generators with fixed seeds, so a failing row recurs on the next run. A
 * refused payload has to give no symbol values and a null image.
 */
#include "barcode.h"
#include "code128barcode_p.h"
#include "code128codesets_p.h"

#include "asciiroundtrip.h"
#include "symbolreader.h"

#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QTest>

#include <optional>

#include <limits>

using Tarvik::Code128Barcode;

namespace {

// Light modules on each side of the symbol. encode() leaves them out and the painted image has
// them, so the two widths differ by twice this number.
constexpr int quietZone = 10;

// Paints at the minimum size, which gives one pixel per module in a single row, so tests can
// address a module by its x coordinate. The size is asked for last because it depends on the data.
// A refused payload comes back as a null image.
QImage paint(const QVariant &payload, const QColor &foreground = Qt::black,
             const QColor &background = Qt::white)
{
    std::optional<Tarvik::Barcode> barcode = Tarvik::Barcode::create(Tarvik::Code128);
    // Text goes in as a QString, so that characters beyond Latin-1 reach the barcode unconverted;
    // anything else goes in as bytes.
    if (payload.typeId() == QMetaType::QString)
        barcode->setData(payload.toString());
    else
        barcode->setData(payload.toByteArray());
    barcode->setForegroundColor(foreground);
    barcode->setBackgroundColor(background);
    return barcode->toImage(barcode->minimumSize());
}

QByteArray moduleString(const QByteArray &payload)
{
    const Tarvik::BitVector modules = Code128Barcode::encode(payload);
    QByteArray string;
    for (const bool module : modules)
        string.append(module ? '1' : '0');
    return string;
}

// The number of digits a symbol writes in code set C, read off its symbol values.
int digitsInCodeSetC(const QList<int> &symbols)
{
    // Five digits written as 105, 12, 34, 100, 21, 54 count as 4: the start symbol opens code set
    // C, 12 and 34 add two digits each, 100 leaves the set, and 21 is the digit 5 written in B.
    bool inC = false;
    int digits = 0;
    // A check symbol is a remainder of 103, so its value can look like a digit pair or a code-set
    // operation and has to stay out of the count.
    for (qsizetype i = 0; i + 1 < symbols.size(); ++i) { // the last is the check symbol
        const int value = symbols[i];
        if (value == Code128Barcode::StartC || value == Code128Barcode::CodeC)
            inC = true;
        else if (value == Code128Barcode::CodeA || value == Code128Barcode::CodeB
                 || value == Code128Barcode::StartA || value == Code128Barcode::StartB)
            inC = false;
        else if (inC)
            digits += 2;
    }
    return digits;
}

// Payloads over bytes 0 to 127, built from runs that steer the code-set choice:
// digit runs of every length, control characters, lower case and anything else.
QByteArray randomPayload(QRandomGenerator &random)
{
    QByteArray payload;
    // The upper bound of bounded() is exclusive: one to six runs of one to eight bytes, so a
    // payload is never empty and has at most 48 bytes.
    const int runs = random.bounded(1, 7);
    for (int run = 0; run < runs; ++run) {
        const int length = random.bounded(1, 9);
        // Drawn once per run, not per byte, so that runs grow long enough to make a change of code
        // set pay. Control characters exist only in code set A, bytes 96 to 127 only in B, and
        // bytes 32 to 95 in both.
        const int kind = random.bounded(5);
        for (int i = 0; i < length; ++i) {
            switch (kind) {
            case 0:
                payload.append(char('0' + random.bounded(10)));
                break;
            case 1:
                payload.append(char(random.bounded(32)));
                break;
            case 2:
                payload.append(char(random.bounded(96, 128)));
                break;
            case 3:
                payload.append(char(random.bounded(32, 96)));
                break;
            default:
                payload.append(char(random.bounded(128)));
                break;
            }
        }
    }
    return payload;
}

// The run lengths the look-ahead promises, counted directly from `position` on.
qsizetype countFrom(const QByteArray &payload, qsizetype position, bool (*holds)(uchar))
{
    qsizetype count = 0;
    // The cast matters where char is signed: a byte from 128 up would turn negative and pass the
    // condition for code set A. A position at the end of the payload gives 0.
    while (position + count < payload.size() && holds(uchar(payload[position + count])))
        ++count;
    return count;
}

} // namespace

// Qt Test runs the private slots in the order of their declaration. A slot ending in _data fills
// the table for the slot it is named after, which then runs once for each row.
class TestCode128 : public QObject
{
    Q_OBJECT

private slots:
    void symbols_data();
    void symbols();
    void gs1Symbols_data();
    void gs1Symbols();
    void gs1Text();
    void gs1DataLimit_data();
    void gs1DataLimit();
    void checkSymbolOfLongPayload();
    void modules_data();
    void modules();
    void digitRuns_data();
    void digitRuns();
    void lookAhead_data();
    void lookAhead();
    void fewestSymbols();
    void refused_data();
    void refused();
    void refusesHighBytes_data();
    void refusesHighBytes();
    void image();
    void debugTrace();
    void roundTrip_data();
    void roundTrip();
};

void TestCode128::symbols_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QList<int>>("symbols"); // start, operations and data, check

    // The check symbol is the start value plus each later value times its position, modulo 103.
    // Here 105 + 1 * 12 = 117, which leaves 14.
    QTest::newRow("two digits: start C") << QByteArray("12") << QList<int> {105, 12, 14};
    // Code set C would need 12, a switch to B and the 3, which is three symbols, the same as three
    // digits in B.
    QTest::newRow("three digits: tie goes to B") << QByteArray("123") << QList<int> {104, 17, 18, 19, 8};
    QTest::newRow("four digits") << QByteArray("1234") << QList<int> {105, 12, 34, 82};
    // In code set B a value is the byte less 32, so the last digit '5', byte 53, becomes 21 after
    // the switch (100).
    QTest::newRow("five digits: odd one in B")
        << QByteArray("12345") << QList<int> {105, 12, 34, 100, 21, 54};
    QTest::newRow("nine digits") << QByteArray("123456789") << QList<int> {105, 12, 34, 56, 78, 100, 25, 79};
    // Switching to C and back costs two symbols, and pairing four digits saves two, so nothing is
    // gained by leaving B.
    QTest::newRow("four digits inside stay in B")
        << QByteArray("a1234b") << QList<int> {104, 65, 17, 18, 19, 20, 66, 5};
    // The look-ahead rules would switch to C for 12 and 34 and back to B for the 5:
    // one symbol more than writing the 1 in B before the switch.
    QTest::newRow("trailing odd digit run: first digit in B, then C")
        << QByteArray("x12345") << QList<int> {104, 88, 17, 99, 23, 45, 16};
    QTest::newRow("three digits inside")
        << QByteArray("PJJ123C") << QList<int> {104, 48, 42, 42, 17, 18, 19, 35, 55};
    QTest::newRow("upper case: tie goes to B") << QByteArray("AB") << QList<int> {104, 33, 34, 102};
    // A start in B would need an extra operation for the line feed. Code set A writes a control
    // character as its byte plus 64, so 10 becomes 74.
    QTest::newRow("control ahead: start A") << QByteArray("A\n") << QList<int> {103, 33, 74, 78};
    // The shift (98) holds for one symbol only: 65 is \x01 in A, and 68 is 'd' in B again. The
    // literal is split because 'd' is a hexadecimal digit and would otherwise extend the escape.
    QTest::newRow("shift to A for one control") << QByteArray("abc\x01"
                                                              "d")
                                                << QList<int> {104, 65, 66, 67, 98, 65, 68, 82};
    QTest::newRow("controls stay in A")
        << QByteArray("ABC\x01\x02") << QList<int> {103, 33, 34, 35, 65, 66, 75};
    // The value 65 occurs here with two meanings, as \x01 in code set A and as 'a' right after the
    // shift.
    QTest::newRow("shift to B for one lower-case letter") << QByteArray("\x01\x02"
                                                                        "a\x03\x04")
                                                          << QList<int> {103, 65, 66, 98, 65, 67, 68, 52};
    // Shifting for each of the two letters would cost two extra symbols; the switch costs one, as
    // nothing after them calls for A again.
    QTest::newRow("switch to B for a lower-case run") << QByteArray("\x01"
                                                                    "ab")
                                                      << QList<int> {103, 65, 100, 65, 66, 3};
    QTest::newRow("switch to A for a control run")
        << QByteArray("a\x01\x02\x03") << QList<int> {104, 65, 101, 65, 66, 67, 32};
}

void TestCode128::symbols()
{
    QFETCH(const QByteArray, payload);
    QFETCH(const QList<int>, symbols);
    QCOMPARE(Code128Barcode::symbolValues(payload), symbols);
}

// GS1-128 (GS1 General Specifications, 5.4.3): FNC1 (102) right after the start
// symbol and in place of each separator, in whichever code set is current, and
// counted in the check symbol like any other.
void TestCode128::gs1Symbols_data()
{
    QTest::addColumn<QByteArray>("data"); // as it follows FNC1 in first position
    QTest::addColumn<QList<int>>("symbols");

    // FNC1 takes weight 1, which moves the first digit pair to weight 2. The sum is 1639, and
    // modulo 103 that leaves 94.
    QTest::newRow("GTIN: start C, FNC1, digit pairs")
        << QByteArray("0109506000134352") << QList<int> {105, 102, 1, 9, 50, 60, 0, 13, 43, 52, 94};
    // The byte 0x1D only marks the place of the separator: 102 is written there, not 93, which is
    // that control character in code set A. FNC1 counts with its weight of 6.
    QTest::newRow("separator as FNC1 in code set A")
        << QByteArray("10AB\x1D"
                      "211")
        << QList<int> {103, 102, 17, 16, 33, 34, 102, 18, 17, 17, 71};
}

void TestCode128::gs1Symbols()
{
    QFETCH(const QByteArray, data);
    QFETCH(const QList<int>, symbols);
    QCOMPARE(Code128Barcode::symbolValues(data, true), symbols);
    // Without GS1 the same bytes start without FNC1 and write the separator as GS.
    QVERIFY(Code128Barcode::symbolValues(data).at(1) != Code128Barcode::Fnc1);
}

// Text under a GS1-128 symbol is the parenthesised form, escapes resolved.
void TestCode128::gs1Text()
{
    Tarvik::SymbolOptions options;
    options.setGs1(true);
    // The escaped parentheses belong to the value of (10), which is "A(1)"; the bare ones enclose
    // application identifiers. The backslashes must not reach the text.
    const Tarvik::Encoded encoded = Tarvik::encodeCode128(QStringLiteral(R"((10)A\(1\)(21)7)"), options);
    QCOMPARE(encoded.text.text, QStringLiteral("(10)A(1)(21)7"));
}

// GS1 General Specifications, 5.4.1: at most 48 data characters in one symbol,
// application identifiers included, separators (FNC1) not.
void TestCode128::gs1DataLimit_data()
{
    QTest::addColumn<QString>("payload");
    QTest::addColumn<int>("dataCharacters"); // 0 where the symbol is made

    // 2 + 14 + 2 + 6 + 2 + 20 characters, one separator.
    const QString fortySix = QStringLiteral("(01)09506000134352(17)201225(10)") + QString(20, u'A');
    QTest::newRow("46 characters") << fortySix << 0;
    // The identifiers, the date and the serial number make 2 + 6 + 2 + 2 + 20 = 32 characters, so
    // a batch of 16 reaches 48 exactly and one of 17 exceeds it. Counting the separator after the
    // batch would already refuse the first.
    const auto expiryBatchSerial = [](int batch) {
        return QStringLiteral("(17)201225(10)") + QString(batch, u'A') + QStringLiteral("(21)")
            + QString(20, u'S');
    };
    QTest::newRow("48 characters, separator not counted") << expiryBatchSerial(16) << 0;
    QTest::newRow("49 characters") << expiryBatchSerial(17) << 49;
    QTest::newRow("internal AI of 90 characters") << QStringLiteral("(91)") + QString(90, u'X') << 92;
    QTest::newRow("GTIN, batch and serial, 60 characters") << QStringLiteral("(01)09506000134352(10)")
            + QString(20, u'B') + QStringLiteral("(21)")
            + QString(20, u'S') << 60;
}

void TestCode128::gs1DataLimit()
{
    QFETCH(const QString, payload);
    QFETCH(const int, dataCharacters);
    std::optional<Tarvik::Barcode> barcode = Tarvik::Barcode::create(Tarvik::Code128);
    Tarvik::SymbolOptions options;
    options.setGs1(true);
    barcode->setOptions(options);
    barcode->setData(payload);
    // An empty minimum size is how a refusal shows. The error string is passed along so that an
    // unexpected refusal reports its reason.
    if (dataCharacters == 0) {
        QVERIFY2(!barcode->minimumSize().isEmpty(), qPrintable(barcode->errorString()));
        return;
    }
    QVERIFY(barcode->minimumSize().isEmpty());
    QCOMPARE(barcode->errorString(),
             QStringLiteral("the GS1 data has %1 characters; GS1-128 holds at most 48 in one symbol (GS1 "
                            "General Specifications, 5.4.1)")
                 .arg(dataCharacters));
}

// The weighted sum of 20000 letters exceeds the range of an int.
void TestCode128::checkSymbolOfLongPayload()
{
    const int length = 20000;
    const QList<int> symbols = Code128Barcode::symbolValues(QByteArray(length, 'A'));
    // Upper-case letters alone need no code-set operation, so only the start and check symbols are
    // added.
    QCOMPARE(symbols.size(), length + 2);
    QCOMPARE(symbols.first(), 104);
    // The weights 1 to n add up to n(n + 1) / 2. The sum is 6600330104, about three times the
    // largest 32-bit int, so the cast has to come before the multiplications.
    const qint64 sum = 104 + 33 * (qint64(length) * (length + 1) / 2);
    QVERIFY(sum > std::numeric_limits<int>::max());
    QCOMPARE(symbols.last(), int(sum % 103));
}

void TestCode128::modules_data()
{
    // Every symbol is 11 modules wide except the stop symbol, which has 13 because of its closing
    // bar. The row "12" thus has 3 * 11 + 13 = 46 modules.
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QByteArray>("modules"); // quiet zones excluded, 1 for a bar

    // Start C, 12, check 14, stop.
    QTest::newRow("12") << QByteArray("12")
                        << QByteArray("11010011100"
                                      "10110011100"
                                      "10011001110"
                                      "1100011101011");
    // Start A, 33 ("A"), 74 (line feed), check 78, stop.
    QTest::newRow("A, line feed") << QByteArray("A\n")
                                  << QByteArray("11010000100"
                                                "10100011000"
                                                "10000110010"
                                                "11000010100"
                                                "1100011101011");
    // Start B, 33 ("A"), check 34, stop.
    QTest::newRow("A") << QByteArray("A")
                       << QByteArray("11010010000"
                                     "10100011000"
                                     "10001011000"
                                     "1100011101011");
}

void TestCode128::modules()
{
    QFETCH(const QByteArray, payload);
    QFETCH(const QByteArray, modules);
    QCOMPARE(moduleString(payload), modules);
}

void TestCode128::digitRuns_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<int>("digitsInC");

    // A run pays for code set C when it opens or closes the symbol with four digits or
    // more, or anywhere with six or more; an odd digit is left to A or B.
    const QByteArray run("1234567");
    // The lists are indexed by run length less one. Four digits at the start take two pairs and a
    // switch, three symbols instead of four. In the middle a switch into C is needed as well, so
    // four digits only tie, and six are the first to gain: five symbols instead of six.
    const QList<int> atStart {0, 0, 0, 4, 4, 6, 6};
    const QList<int> inMiddle {0, 0, 0, 0, 0, 6, 6};
    const QList<int> atEnd {0, 0, 0, 4, 4, 6, 6};
    for (int length = 1; length <= 7; ++length) {
        const QByteArray digits = run.left(length);
        QTest::addRow("start, %d", length) << digits + "xy" << atStart[length - 1];
        QTest::addRow("middle, %d", length) << "xy" + digits + "xy" << inMiddle[length - 1];
        QTest::addRow("end, %d", length) << "xy" + digits << atEnd[length - 1];
        // The line feeds put the symbol in code set A, where the same run lengths have to decide
        // as in B.
        QTest::addRow("middle in A, %d", length) << "\n" + digits + "\n" << inMiddle[length - 1];
    }
    QTest::newRow("alone, 1") << QByteArray("1") << 0;
    // With nothing after the digits no switch back is needed, so even two of them pay as a single
    // pair.
    QTest::newRow("alone, 2") << QByteArray("12") << 2;
    QTest::newRow("alone, 3") << QByteArray("123") << 0;
}

void TestCode128::digitRuns()
{
    QFETCH(const QByteArray, payload);
    QFETCH(const int, digitsInC);

    QCOMPARE(digitsInCodeSetC(Code128Barcode::symbolValues(payload)), digitsInC);
    // The count says nothing about which digits were paired or what the other symbols hold, so the
    // symbol is read back too.
    const TestSupport::ReaderResult result
        = TestSupport::readSymbol(paint(payload), ZXing::BarcodeFormat::Code128);
    QCOMPARE(TestSupport::resultBytes(result), payload);
}

void TestCode128::lookAhead_data()
{
    QTest::addColumn<QByteArray>("payload");

    QTest::newRow("one digit") << QByteArray("7");
    QTest::newRow("digits to the end") << QByteArray("ab123456");
    // An octal escape ends after three digits, so \1779 is the byte 127 followed by the digit 9,
    // and \0370 is the byte 31 followed by 0.
    QTest::newRow("runs of every kind") << QByteArray("12\n\001ABab~\1779\0370");
    QTest::newRow("high bytes") << QByteArray("1\2002\377\001A\351");
    QRandomGenerator random(1280);
    for (int row = 0; row < 50; ++row) {
        QByteArray payload = randomPayload(random);
        // Odd rows get one byte from 128 to 255. The bound of size plus one lets it land behind
        // the last byte too.
        if (row % 2)
            payload.insert(random.bounded(payload.size() + 1), char(random.bounded(128, 256)));
        QTest::addRow("random %d", row) << payload;
    }
}

// Every count at every position, the end included, as the code-set choice reads them.
void TestCode128::lookAhead()
{
    QFETCH(const QByteArray, payload);
    const Code128Barcode::LookAhead lookAhead(payload);
    for (qsizetype position = 0; position <= payload.size(); ++position) {
        QCOMPARE(lookAhead.digits(position),
                 countFrom(payload, position, [](uchar c) { return c >= '0' && c <= '9'; }));
        QCOMPARE(lookAhead.setA(position), countFrom(payload, position, [](uchar c) { return c <= 95; }));
        // This condition has no upper limit, so bytes from 128 up count towards code set B in the
        // look-ahead, although a payload holding one is refused.
        QCOMPARE(lookAhead.setB(position), countFrom(payload, position, [](uchar c) { return c >= 32; }));
    }
}

namespace {

// The symbols that the look-ahead rules alone write: start, operations, data, check.
qsizetype ruleSymbols(const QByteArray &payload)
{
    const Code128Barcode::LookAhead lookAhead(payload);
    // This first call only yields the code set to start in. The loop asks again at position 0 with
    // that set as the current one, so the start is not counted as an operation.
    Code128Barcode::CodeSet current
        = Code128Barcode::selectCodeSet(lookAhead, 0, Code128Barcode::CodeSet::Start).codeSet;
    // The start and check symbols, present whatever the payload. For "x12345" the rules add one
    // for x, two for the switch and 12, one for 34, and two for the switch back and 5: eight in
    // all, where the encoder writes seven.
    qsizetype symbols = 2;
    for (qsizetype position = 0; position < payload.size();) {
        const Code128Barcode::Selection selection
            = Code128Barcode::selectCodeSet(lookAhead, position, current);
        symbols += selection.operation == Code128Barcode::NoOperation ? 1 : 2;
        // A shift covers one character, so the current code set has to outlast it.
        if (selection.operation != Code128Barcode::Shift)
            current = selection.codeSet;
        position += current == Code128Barcode::CodeSet::C ? 2 : 1;
    }
    return symbols;
}

} // namespace

// Over random payloads: the symbols are never more than the rules write, fewer where
// the search finds a plan, and the search is skipped only where the rules cannot
// lose. Symbols from a plan read back.
void TestCode128::fewestSymbols()
{
    QRandomGenerator random(30);
    // Small alphabets make digit runs and changes of code set frequent, which is where the rules
    // and the search can differ.
    const QByteArray alphabets[] = {"0123456789a", "0123456789aA~ ",
                                    "01aA\x01\x02"
                                    "b",
                                    "1aA\x1f"};
    int planned = 0;
    for (const QByteArray &alphabet : alphabets) {
        for (int trial = 0; trial < 5000; ++trial) {
            QByteArray payload;
            // The target length, 1 to 16, is drawn once in the loop's initialiser; only the size
            // is compared again on each pass.
            for (int length = 1 + random.bounded(16); payload.size() < length;)
                payload.append(alphabet[random.bounded(int(alphabet.size()))]);
            const Code128Barcode::LookAhead lookAhead(payload);
            const bool plan = Tarvik::Code128CodeSetPlan::fewerThanRules(lookAhead, false).has_value();
            const qsizetype symbols = Code128Barcode::symbolValues(payload).size();
            // Checks both directions: with a plan the symbol must be strictly shorter than the
            // rules make it, and without one exactly as long.
            QVERIFY2(plan ? symbols < ruleSymbols(payload) : symbols == ruleSymbols(payload),
                     payload.toHex());
            // The quick test may say yes in vain, but a no where a plan exists would make the
            // encoder miss the shorter symbol.
            QVERIFY2(!plan || Tarvik::Code128CodeSetPlan::mayWriteFewer(lookAhead, false), payload.toHex());
            // Only the first 40 plans are painted and read, which bounds the running time; the
            // counter goes on for the check at the end.
            if (plan && ++planned <= 40)
                QCOMPARE(TestSupport::resultBytes(
                             TestSupport::readSymbol(paint(payload), ZXing::BarcodeFormat::Code128)),
                         payload);
        }
    }
    // Without a single plan, the checks above would pass without having tested the search.
    QVERIFY(planned > 0);
}

void TestCode128::refused_data()
{
    // QVariant keeps text and bytes apart, so both ways into the barcode are covered by one table.
    QTest::addColumn<QVariant>("payload");

    // One byte from 128 up refuses the whole payload, wherever it stands.
    QTest::newRow("high byte after a digit run") << QVariant(QByteArray("1234\xe9"
                                                                        "A"));
    QTest::newRow("high bytes around") << QVariant(QByteArray("\xff"
                                                              "A\x80"));
    QTest::newRow("Latin-1 letter last") << QVariant(QStringLiteral("café"));
    QTest::newRow("high bytes only") << QVariant(QByteArray("\x80\xe9\xff"));
    QTest::newRow("Latin-1 letters only") << QVariant(QStringLiteral("éü"));
    QTest::newRow("text beyond Latin-1") << QVariant(QStringLiteral("AB€"));
    // One byte above the limit, made of letters that are encodable themselves, so that length is
    // the only ground for refusal.
    QTest::newRow("too long") << QVariant(QByteArray(Code128Barcode::maximumPayload + 1, 'A'));
}

void TestCode128::refused()
{
    QFETCH(const QVariant, payload);
    // Where the conversion yields no bytes, an empty array takes their place, so the next two
    // checks also require that an empty payload gives nothing.
    const QByteArray bytes = Tarvik::latin1Payload(payload).value_or(QByteArray());
    QVERIFY(Code128Barcode::symbolValues(bytes).isEmpty());
    QCOMPARE(Code128Barcode::encode(bytes).size(), 0);
    QVERIFY(paint(payload).isNull());
}

void TestCode128::refusesHighBytes_data()
{
    QRandomGenerator random(1280);
    TestSupport::addHighByteRows(random, randomPayload, 100);
}

void TestCode128::refusesHighBytes()
{
    QFETCH(const QByteArray, payload);
    QVERIFY(Code128Barcode::symbolValues(payload).isEmpty());
    QVERIFY(paint(payload).isNull());
}

void TestCode128::image()
{
    const QImage image = paint(QStringLiteral("Tarvik 128"));
    const int modules = Code128Barcode::encode("Tarvik 128").size();
    QCOMPARE(image.format(), QImage::Format_ARGB32);
    // The image is one pixel high; its width is the modules from encode() plus both quiet zones.
    QCOMPARE(image.size(), QSize(modules + 2 * quietZone, 1));
    for (int x = 0; x < quietZone; ++x) {
        QCOMPARE(image.pixel(x, 0), qRgb(255, 255, 255));
        QCOMPARE(image.pixel(image.width() - 1 - x, 0), qRgb(255, 255, 255));
    }
    QCOMPARE(image.pixel(quietZone, 0), qRgb(0, 0, 0));
    // Start, one pair and check at 11 modules each, 13 for the stop and 20 for the quiet zones
    // make 66. Three digits in B come out wider than four in C, 88 against 77.
    QCOMPARE(paint(QByteArray("12")).width(), 66);
    QCOMPARE(paint(QByteArray("123")).width(), 88);
    QCOMPARE(paint(QByteArray("1234")).width(), 77);
    QCOMPARE(paint(QByteArray("12345")).width(), 99);
}

void TestCode128::debugTrace()
{
    // The rule has to be in force before encode() runs. Expected messages are registered
    // beforehand as well, and Qt Test fails the function if one of them does not arrive.
    QLoggingCategory::setFilterRules(QStringLiteral("vx.tarvik.debug=true"));
    // The second number is the symbol's module pattern read as binary: 1692 is 11010011100, the
    // start symbol C.
    QTest::ignoreMessage(QtDebugMsg, "start symbol: 105 1692");
    QTest::ignoreMessage(QtDebugMsg, "data symbol: 12 1436");
    QTest::ignoreMessage(QtDebugMsg, "data symbol: 34 1112");
    QTest::ignoreMessage(QtDebugMsg, "op symbol: 100 1518");
    QTest::ignoreMessage(QtDebugMsg, "data symbol: 21 1764");
    // The sum is shown before the modulo: 105 + 12 + 2 * 34 + 3 * 100 + 4 * 21 = 569. The pattern
    // beside it belongs to the remainder, 54.
    QTest::ignoreMessage(QtDebugMsg, "checksum: 569 1880");
    Code128Barcode::encode("12345");
    // The filter rules apply to the whole process, so they are reset to keep the trace out of the
    // tests that follow.
    QLoggingCategory::setFilterRules({});
}

void TestCode128::roundTrip_data()
{
    QRandomGenerator random(128);
    TestSupport::addAsciiRoundTripRows(random, randomPayload, 300);
}

void TestCode128::roundTrip()
{
    QFETCH(const QByteArray, payload);
    QFETCH(const QByteArray, expected);

    const TestSupport::ReaderResult result
        = TestSupport::readSymbol(paint(payload), ZXing::BarcodeFormat::Code128);
    // Payloads may hold control characters, so a failure prints them in hexadecimal.
    QVERIFY2(result.isValid(), payload.toHex(' '));
    QCOMPARE(TestSupport::resultBytes(result), expected);
}

QTEST_GUILESS_MAIN(TestCode128)
#include "tst_code128.moc"
