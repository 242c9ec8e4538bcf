/*
 * Tests Gs1ElementString in both directions: from parenthesised text to the bytes a symbol carries
 * after FNC1, and from such bytes back to elements. Each test slot has a _data slot whose rows
 * fill its QFETCH variables, so Qt Test runs the slot once per row. Valid texts are encoded,
 * compared and split again; invalid texts are matched against the start of the error message;
 * reader data is judged separately for completeness and validity. The slots share no state, so
 * rows can be added or run singly.
 */
#include "gs1elementstring_p.h"

#include <QTest>

using Tarvik::Gs1ElementString;

class TestGs1 : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void validElementStrings_data();
    void validElementStrings();
    void invalidElementStrings_data();
    void invalidElementStrings();
    void encodedData_data();
    void encodedData();
};

// Element strings from the GS1 General Specifications' examples and the keys'
// check digits computed by hand (mod 10, weights 3 and 1 from the right).
void TestGs1::validElementStrings_data()
{
    // QFETCH finds columns by name at run time, so each name and type here has to match its QFETCH
    // line in the test.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("encoded"); // as it follows FNC1 in first position
    QTest::addColumn<QString>("parenthesised");

    // (01) is known to take 14 characters and (17) six, so a reader can tell where each ends. The
    // batch has no fixed length but comes last, where the end of the data closes it.
    QTest::newRow("GTIN, expiry, batch: predefined lengths need no separator")
        << "(01)09506000134352(17)201225(10)ABC123"
        << QByteArray("010950600013435217201225"
                      "10ABC123")
        << "(01)09506000134352(17)201225(10)ABC123";
    // A batch may have up to 20 characters, so the byte 0x1D has to mark its end before (17). The
    // literal is split after \x1D because a hex escape takes in every hex digit that follows, here
    // the 17201225.
    QTest::newRow("batch before expiry: separator after the batch") << "(10)ABC123(17)201225"
                                                                    << QByteArray("10ABC123\x1D"
                                                                                  "17201225")
                                                                    << "(10)ABC123(17)201225";
    QTest::newRow("no separator after the last element")
        << "(21)12345" << QByteArray("2112345") << "(21)12345";
    // Worked check digit: the weighted sum of 10614141234567890 is 132, and 8 more make 140.
    QTest::newRow("SSCC") << "(00)106141412345678908" << QByteArray("00106141412345678908")
                          << "(00)106141412345678908";
    // The last digit of 3103 gives the number of decimals, so 000185 stands for 0.185 kg. The
    // length is predefined, hence no separator before 21.
    QTest::newRow("net weight with decimal point: 310n") << "(3103)000185(21)X"
                                                         << QByteArray("3103000185"
                                                                       "21X")
                                                         << "(3103)000185(21)X";
    // Three digits are always taken here, yet 422 is not among the prefixes whose length a reader
    // may assume, so it is separated like a variable field.
    QTest::newRow("fixed length but not predefined: (422) takes a separator") << "(422)250(10)A1"
                                                                              << QByteArray("422250\x1D"
                                                                                            "10A1")
                                                                              << "(422)250(10)A1";
    QTest::newRow("GLN check digit") << "(414)9521321000018" << QByteArray("4149521321000018")
                                     << "(414)9521321000018";
    // Whether day 00 passes depends on the identifier: (15) takes it, while the (7006) row among
    // the invalid strings refuses it.
    QTest::newRow("day 00 allowed for best before") << "(15)210200" << QByteArray("15210200") << "(15)210200";
    QTest::newRow("29 February of a leap year") << "(17)240229" << QByteArray("17240229") << "(17)240229";
    // The backslashes exist only in the input. Neither the encoded bytes nor the parenthesised
    // output carries them, so this output would not parse back into the same two elements.
    QTest::newRow("escaped parentheses in data") << R"((10)A\(1\)B(21)7)"
                                                 << QByteArray("10A(1)B\x1D"
                                                               "217")
                                                 << "(10)A(1)B(21)7";
    QTest::newRow("set 82 punctuation")
        << "(21)a-b/c.d_e%f\"g" << QByteArray("21a-b/c.d_e%f\"g") << "(21)a-b/c.d_e%f\"g";
    QTest::newRow("optional serial of a GDTI absent")
        << "(253)9521321000018" << QByteArray("2539521321000018") << "(253)9521321000018";
    // The last digit of 3912 gives two decimals and the data begins with the three-digit currency
    // code: 978 and 123456 mean 1234.56 euros.
    QTest::newRow("amount with currency")
        << "(3912)978123456" << QByteArray("3912978123456") << "(3912)978123456";
    QTest::newRow("internal AI, 90 characters")
        << "(91)" + QString(90, u'Z') << "91" + QByteArray(90, 'Z') << "(91)" + QString(90, u'Z');
}

void TestGs1::validElementStrings()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, encoded);
    QFETCH(QString, parenthesised);

    const Gs1ElementString parsed = Gs1ElementString::fromParenthesised(text);
    QVERIFY2(parsed.isValid(), qPrintable(parsed.errorString()));
    QCOMPARE(parsed.encodedData(), encoded);
    QCOMPARE(parsed.toParenthesised(), parenthesised);

    // What a reader returns after FNC1 splits back into the same elements.
    const Gs1ElementString read = Gs1ElementString::fromEncodedData(encoded);
    QVERIFY2(read.isValid(), qPrintable(read.errorString()));
    // Complete means that the split used up the data; valid, checked above, means that the
    // elements also pass their checks.
    QVERIFY(read.isComplete());
    QCOMPARE(read.elements(), parsed.elements());
}

void TestGs1::invalidElementStrings_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reason");

    QTest::newRow("empty") << ""
                           << "no element strings";
    // Positions in messages count from 1.
    QTest::newRow("no parenthesis") << "0109506000134352"
                                    << "expected '(' and an application identifier at position 1";
    QTest::newRow("unknown AI") << "(23)123"
                                << "(23) is not a GS1 application identifier";
    QTest::newRow("AI with too many digits") << "(0101)09506000134352"
                                             << "(0101) is not a GS1 application identifier";
    QTest::newRow("AI of one digit") << "(1)23"
                                     << "no application identifier at position 1";
    QTest::newRow("unclosed AI") << "(01"
                                 << "no application identifier at position 1";
    QTest::newRow("letters in an AI") << "(0A)1"
                                      << "no application identifier at position 1";
    // This position counts through the whole text: (10) fills 1 to 4, A and B are 5 and 6, and the
    // stray parenthesis is 7.
    QTest::newRow("unescaped parenthesis in data") << "(10)AB(C"
                                                   << "no application identifier at position 7";
    // The weighted sum of 0950600013435 is 78, so the check digit has to be 2.
    QTest::newRow("GTIN check digit") << "(01)09506000134353"
                                      << "(01): check digit is 3, expected 2";
    // The length is reported ahead of the check digit, which could not be judged on 13 characters.
    QTest::newRow("GTIN too short") << "(01)0950600013435"
                                    << "(01) takes 14 characters, not 13";
    // Here the position counts within the element's own data, not from the start of the text.
    QTest::newRow("GTIN with a letter") << "(01)0950600013435A"
                                        << "(01) takes digits at position 14: 'A' is not allowed";
    QTest::newRow("SSCC check digit") << "(00)106141412345678909"
                                      << "(00): check digit is 9, expected 8";
    QTest::newRow("month 13") << "(17)201325"
                              << "(17): '201325' is no date (YYMMDD)";
    QTest::newRow("31 April") << "(11)210431"
                              << "(11): '210431' is no date (YYMMDD)";
    QTest::newRow("29 February of a common year") << "(17)230229"
                                                  << "(17): '230229' is no date (YYMMDD)";
    QTest::newRow("day 00 where a day is required") << "(7006)210400"
                                                    << "(7006): '210400' is no date (YYMMDD)";
    // The first six digits, 210401, are a sound date, so the message has to single out the hour.
    QTest::newRow("hour 24") << "(8008)21040124"
                             << "(8008): '24' is no time of day";
    QTest::newRow("batch too long") << "(10)" + QString(21, u'A')
                                    << "(10) takes at most 20 characters, not 21";
    QTest::newRow("empty data") << "(10)(21)1"
                                << "(10) has no data";
    QTest::newRow("character outside set 82")
        << "(10)AB#C"
        << "(10) takes GS1's 82 characters at position 3: '#' is not allowed";
    // A space would be hard to see between quotes, so the message gives the byte value.
    QTest::newRow("space") << "(21)A B"
                           << "(21) takes GS1's 82 characters at position 2: byte 0x20 is not allowed";
    // Once read past the end of the text to show the character.
    QTest::newRow("lone high surrogate at the end")
        << QStringLiteral("(10)A") + QChar(0xD800) << "(10) cannot hold";
    // A character that is not ASCII is placed within the whole text: four characters of (10), then
    // c, a, f, and é as the eighth.
    QTest::newRow("beyond ASCII") << "(10)café"
                                  << "(10) cannot hold 'é' (position 8): GS1 data is ASCII";
    // Three characters hold the currency code alone; at least one digit of amount must follow,
    // hence the minimum of four.
    QTest::newRow("currency code missing its amount") << "(3912)978"
                                                      << "(3912) takes 4 to 18 characters, not 3";
    // The GTIN ahead of it passes, so the message has to name the element that fails, not the
    // first one.
    QTest::newRow("second fault is not reported first") << "(01)09506000134352(17)201299"
                                                        << "(17): '201299' is no date (YYMMDD)";
}

void TestGs1::invalidElementStrings()
{
    QFETCH(QString, text);
    QFETCH(QString, reason);

    const Gs1ElementString parsed = Gs1ElementString::fromParenthesised(text);
    QVERIFY(!parsed.isValid());
    // Only the beginning is compared, which lets a row such as the lone surrogate leave out the
    // rest of its message.
    QCOMPARE(parsed.errorString().left(reason.size()), reason);
}

// Data as readers return it: splitting needs the identifiers' lengths, and data
// that fails its checks still splits, so that a result can be shown.
void TestGs1::encodedData_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("complete");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("parenthesised");

    QTest::newRow("predefined lengths back to back")
        << QByteArray("0109506000134352"
                      "17201225"
                      "10ABC123")
        << true << true << "(01)09506000134352(17)201225(10)ABC123";
    // The superfluous separator is dropped in the split and does not become part of the GTIN's
    // data.
    QTest::newRow("separator after predefined length, as some printers write")
        << QByteArray("0109506000134352\x1D"
                      "10A")
        << true << true << "(01)09506000134352(10)A";
    QTest::newRow("wrong check digit still splits") << QByteArray("0109506000134353"
                                                                  "10A")
                                                    << true << false << "(01)09506000134353(10)A";
    // The element before the unknown identifier is kept. Splitting stops at 23, since without a
    // known identifier the length of its data is unknown.
    QTest::newRow("unknown identifier") << QByteArray("0109506000134352"
                                                      "23X")
                                        << false << false << "(01)09506000134352";
    // (01) needs 14 characters and only 12 follow, so not even a partial element is returned.
    QTest::newRow("cut short") << QByteArray("01095060001343") << false << false << "";
    QTest::newRow("not GS1 at all") << QByteArray("hello") << false << false << "";
}

void TestGs1::encodedData()
{
    QFETCH(QByteArray, data);
    QFETCH(bool, complete);
    QFETCH(bool, valid);
    QFETCH(QString, parenthesised);

    const Gs1ElementString read = Gs1ElementString::fromEncodedData(data);
    QCOMPARE(read.isComplete(), complete);
    QCOMPARE(read.isValid(), valid);
    QCOMPARE(read.toParenthesised(), parenthesised);
}

// The tests need no event loop or application object, so this main creates none.
QTEST_APPLESS_MAIN(TestGs1)
#include "tst_gs1.moc"
