/*
 * Feeds MeCard records to MeCard::parse() and checks the outcome three ways: a table of texts with
 * their expected header and fields, direct lookups by key, and the lifetime of the text behind a
 * card. QTest runs parse() once per row of parse_data(), while the other tests build their own
 * records. The lifetime tests take heap-allocated text from makeRecord(), then drop, overwrite or
 * move what they hold and read the card again.
 */
#include <Tarvik/MeCard>

#include <QTest>

using namespace Qt::StringLiterals;
using Tarvik::MeCard;

namespace {

// A record built at run time, so that its characters live on the heap and die
// with the returned string's last reference.
QString makeRecord(const QString &name)
{
    return u"MECARD:N:%1;TEL:5550100;;"_s.arg(name);
}

} // namespace

class TestMeCard : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void lookups();
    void variantMap();
    void manyFields();
    void parsedFromTemporary();
    void callerChangesText();
    void moves();
};

void TestMeCard::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("header"); // null when the text is rejected
    QTest::addColumn<QVariantMap>("fields");

    // A default-constructed QString is null, which parse() reads as "must be rejected"; an empty
    // but non-null header would mean acceptance.
    const QString rejected;
    QTest::newRow("name and phone") << u"MECARD:N:Smith,Anna;TEL:5550100;;"_s << u"MECARD"_s
                                    << QVariantMap {{u"N"_s, u"Smith,Anna"_s}, {u"TEL"_s, u"5550100"_s}};
    QTest::newRow("repeated key") << u"MECARD:TEL:1;TEL:2;;"_s << u"MECARD"_s
                                  << QVariantMap {{u"TEL"_s, QStringList {u"1"_s, u"2"_s}}};
    // C++ halves the backslashes, so the record holds a\;b: the escaped semicolon stays in the
    // value and the next bare one ends it.
    QTest::newRow("escaped semicolon")
        << u"MECARD:N:a\\;b;;"_s << u"MECARD"_s << QVariantMap {{u"N"_s, u"a;b"_s}};
    QTest::newRow("escaped quote") << u"MECARD:N:\\\"q;;"_s << u"MECARD"_s
                                   << QVariantMap {{u"N"_s, u"\"q"_s}};
    QTest::newRow("escaped backslash")
        << u"MECARD:N:\\\\;;"_s << u"MECARD"_s << QVariantMap {{u"N"_s, u"\\"_s}};
    QTest::newRow("escaped colon") << u"MECARD:N:a\\:b;;"_s << u"MECARD"_s
                                   << QVariantMap {{u"N"_s, u"a:b"_s}};
    QTest::newRow("inner quote kept")
        << u"MECARD:N:\"x\"y\";;"_s << u"MECARD"_s << QVariantMap {{u"N"_s, u"x\"y"_s}};
    QTest::newRow("quoted, then more fields") << u"MECARD:N:\"Smith\";TEL:5550100;;"_s << u"MECARD"_s
                                              << QVariantMap {{u"N"_s, u"Smith"_s}, {u"TEL"_s, u"5550100"_s}};
    // Quotes don't protect a semicolon. The value ends after "a, its opening quote is dropped, and
    // the rest, b";;, has no colon and so adds no field.
    QTest::newRow("semicolon ends a quoted value")
        << u"MECARD:N:\"a;b\";;"_s << u"MECARD"_s << QVariantMap {{u"N"_s, u"a"_s}};
    QTest::newRow("one closing semicolon")
        << u"MECARD:N:abc;"_s << u"MECARD"_s << QVariantMap {{u"N"_s, u"abc"_s}};
    QTest::newRow("empty value") << u"MECARD:N:;;"_s << u"MECARD"_s << QVariantMap {{u"N"_s, u""_s}};
    QTest::newRow("any header, keys case-sensitive")
        << u"X:n:1;N:2;;"_s << u"X"_s << QVariantMap {{u"N"_s, u"2"_s}, {u"n"_s, u"1"_s}};
    // After N the next key runs up to the next colon, so XYZ;TEL becomes the key as a whole.
    QTest::newRow("segment without a colon joins the next key")
        << u"MECARD:N:ab;XYZ;TEL:1;;"_s << u"MECARD"_s
        << QVariantMap {{u"N"_s, u"ab"_s}, {u"XYZ;TEL"_s, u"1"_s}};
    // The segment :x has an empty key. Reading ends there, so TEL is missing from the map although
    // it is well formed, and the card is still valid.
    QTest::newRow("stops at a malformed segment, keeps what was read")
        << u"MECARD:N:ab;:x;TEL:1;;"_s << u"MECARD"_s << QVariantMap {{u"N"_s, u"ab"_s}};
    // An unterminated last field keeps its last character.
    QTest::newRow("unterminated last field")
        << u"MECARD:N:abc"_s << u"MECARD"_s << QVariantMap {{u"N"_s, u"abc"_s}};
    QTest::newRow("unterminated, two characters")
        << u"MECARD:N:ab"_s << u"MECARD"_s << QVariantMap {{u"N"_s, u"ab"_s}};
    QTest::newRow("unterminated after a field")
        << u"MECARD:N:a;TEL:123"_s << u"MECARD"_s << QVariantMap {{u"N"_s, u"a"_s}, {u"TEL"_s, u"123"_s}};
    // The final semicolon is escaped, so it belongs to the value and the record counts as
    // unterminated.
    QTest::newRow("unterminated, escape at the end")
        << u"MECARD:N:ab\\;"_s << u"MECARD"_s << QVariantMap {{u"N"_s, u"ab;"_s}};
    QTest::newRow("unterminated, lone backslash at the end")
        << u"MECARD:N:ab\\"_s << u"MECARD"_s << QVariantMap {{u"N"_s, u"ab"_s}};
    QTest::newRow("unterminated, quoted")
        << u"MECARD:N:\"Smith\""_s << u"MECARD"_s << QVariantMap {{u"N"_s, u"Smith"_s}};
    QTest::newRow("no fields: one semicolon") << u"MECARD:N:;"_s << rejected << QVariantMap();
    QTest::newRow("nothing after the header") << u"MECARD:"_s << rejected << QVariantMap();
    QTest::newRow("key without colon") << u"MECARD:N"_s << rejected << QVariantMap();
    QTest::newRow("key without value") << u"MECARD:N:"_s << rejected << QVariantMap();
    // In these rows the first field needs two characters after its colon: N:ab and N:;; are
    // accepted, N:a and N:; are not.
    QTest::newRow("one character after the key") << u"MECARD:N:a"_s << rejected << QVariantMap();
    QTest::newRow("empty header") << u":N:a;;"_s << rejected << QVariantMap();
    QTest::newRow("no colon") << u"MECARD"_s << rejected << QVariantMap();
    QTest::newRow("empty text") << QString() << rejected << QVariantMap();
}

void TestMeCard::parse()
{
    QFETCH(QString, text);
    QFETCH(QString, header);
    QFETCH(QVariantMap, fields);

    const std::optional<MeCard> card = MeCard::parse(text);
    QCOMPARE(card.has_value(), !header.isNull());
    // Rows with a null header stop here: there is no card to read, and their fields column is not
    // compared.
    if (!card)
        return;
    QCOMPARE(card->header(), header);
    QCOMPARE(card->headerView(), header);
    QCOMPARE(card->toVariantMap(), fields);
}

void TestMeCard::lookups()
{
    const std::optional<MeCard> card = MeCard::parse(u"MECARD:N:Smith;TEL:1;TEL:2;NOTE:;;"_s);
    QVERIFY(card);
    QCOMPARE(card->value(u"N"), u"Smith"_s);
    QCOMPARE(card->values(u"N"), QStringList {u"Smith"_s});

    // value() gives null for a repeated key rather than picking one of its values, so a caller has
    // to use values() to tell it from an absent key.
    QVERIFY(card->value(u"TEL").isNull());
    QCOMPARE(card->values(u"TEL"), (QStringList {u"1"_s, u"2"_s}));

    QVERIFY(card->value(u"tel").isNull());
    QVERIFY(card->values(u"tel").isEmpty());
    QVERIFY(card->value(u"ADR").isNull());
    QVERIFY(card->values(u"ADR").isEmpty());
    QVERIFY(card->value(u"").isNull());

    // An empty value is present, unlike an absent key.
    QVERIFY(card->value(u"NOTE").isEmpty());
    QVERIFY(!card->value(u"NOTE").isNull());
}

void TestMeCard::variantMap()
{
    const std::optional<MeCard> card = MeCard::parse(u"MECARD:TEL:1;N:Smith;ADR:x;TEL:2;;"_s);
    QVERIFY(card);
    const QVariantMap map = card->toVariantMap();
    // QMap sorts its keys, so the order TEL, N, ADR of the record comes out as ADR, N, TEL.
    QCOMPARE(map.keys(), (QStringList {u"ADR"_s, u"N"_s, u"TEL"_s}));
    // The type depends on the number of occurrences: callers must be ready for a QString or a
    // QStringList.
    QCOMPARE(map.value(u"N"_s).typeId(), QMetaType::QString);
    QCOMPARE(map.value(u"TEL"_s).typeId(), QMetaType::QStringList);
    QCOMPARE(map.value(u"TEL"_s).toStringList(), (QStringList {u"1"_s, u"2"_s}));
}

// Tens of thousands of keys arriving in descending order, each key twice, the two
// values apart: every key is found and keeps its values in order of appearance.
void TestMeCard::manyFields()
{
    const int count = 50000;
    QString record = u"M:"_s;
    for (int pass = 0; pass < 2; ++pass) {
        // Zero-padding to six digits makes string order equal number order: 777 in the second pass
        // gives K000777:777-1; and K000001, appended last in each pass, sorts first.
        for (int i = count; i > 0; --i)
            record += u"K%1:%2-%3;"_s.arg(i, 6, 10, QLatin1Char('0')).arg(i).arg(pass);
    }
    record += u';';
    const std::optional<MeCard> card = MeCard::parse(record);
    QVERIFY(card);
    const QVariantMap map = card->toVariantMap();
    QCOMPARE(map.size(), count);
    QCOMPARE(map.firstKey(), u"K000001"_s);
    for (const int i : {1, 2, 777, count}) {
        const QString key = u"K%1"_s.arg(i, 6, 10, QLatin1Char('0'));
        QCOMPARE(card->values(key), (QStringList {u"%1-0"_s.arg(i), u"%1-1"_s.arg(i)}));
    }
}

// The card shares the parsed text, so views taken from it outlive the
// caller's string (AddressSanitizer runs of this test stay clean).
void TestMeCard::parsedFromTemporary()
{
    // The temporary argument is destroyed at the end of this statement, so from here on the card
    // must keep the characters alive by itself.
    const std::optional<MeCard> card = MeCard::parse(makeRecord(u"Smith,Anna"_s));
    QVERIFY(card);
    // Reuse the freed heap for other characters.
    const QStringList noise(64, u"########################################"_s);
    QCOMPARE(card->headerView(), u"MECARD");
    QCOMPARE(card->header(), u"MECARD"_s);
    QCOMPARE(card->toVariantMap().keys(), (QStringList {u"N"_s, u"TEL"_s}));
    QCOMPARE(card->value(u"N"), u"Smith,Anna"_s);
    QVERIFY(!noise.isEmpty());
}

void TestMeCard::callerChangesText()
{
    QString text = makeRecord(u"Smith"_s);
    const std::optional<MeCard> card = MeCard::parse(text);
    QVERIFY(card);
    // Both strings share one buffer at this point. fill() detaches the caller's string before
    // writing, so the card keeps the old characters.
    text.fill(u'#');
    text.clear();
    QCOMPARE(card->headerView(), u"MECARD");
    QCOMPARE(card->toVariantMap().keys(), (QStringList {u"N"_s, u"TEL"_s}));
}

void TestMeCard::moves()
{
    std::optional<MeCard> parsed = MeCard::parse(makeRecord(u"Smith"_s));
    QVERIFY(parsed);
    // The address is compared after the move: an equal pointer shows that the characters were not
    // copied to a new buffer.
    const QChar *headerCharacters = parsed->headerView().data();

    MeCard card(std::move(*parsed));
    parsed.reset(); // a moved-from card may be destroyed
    QCOMPARE(card.headerView().data(), headerCharacters);
    QCOMPARE(card.value(u"N"), u"Smith"_s);

    // Move assignment swaps, so the source now holds the target's old card.
    MeCard other;
    QVERIFY(other.header().isEmpty());
    QVERIFY(other.toVariantMap().isEmpty());
    other = std::move(card);
    QCOMPARE(other.header(), u"MECARD"_s);
    QCOMPARE(other.value(u"TEL"), u"5550100"_s);
    QVERIFY(card.toVariantMap().isEmpty());

    // A moved-from card may be assigned to.
    MeCard target(std::move(other));
    // Assigning to other must leave target alone, which took over the Smith record one statement
    // earlier.
    other = *MeCard::parse(u"X:K:v;;"_s);
    QCOMPARE(other.value(u"K"), u"v"_s);
    QCOMPARE(target.value(u"N"), u"Smith"_s);
}

// The output of moc has to be included here because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestMeCard)
#include "tst_mecard.moc"
