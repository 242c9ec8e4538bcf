/*
 * Checks the Aztec encoder in stages: payload to bits, bits to stuffed words, words to a symbol
 * with its size and check words, and symbol to modules. The early stages are compared with bit
 * strings written out or derived here, while the painter is driven directly with streams of ones
 * or single bits, so that a wrong module points to a position. The last tests go through the
 * public barcode class and read the image back with ZXing. Small helpers restate the capacity,
 * word size and symbol size rules independently of the encoder, so expected values do not come
 * from the code under test.
 */
#include "aztec/aztecbarcode_p.h"
#include "aztec/aztecpainter_p.h"
#include "barcode.h"
#include "gridrenderer_p.h"
#include "symbolreader.h"

#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QTest>

using namespace Tarvik;

namespace {

// Characters other than 0 and 1 are skipped, so expected strings can be grouped with spaces:
// "00010 00011" gives ten bits.
BitVector bitsFrom(const QString &text)
{
    BitVector bits;
    for (QChar c : text) {
        if (c == u'0' || c == u'1')
            bits.appendBit(c == u'1');
    }
    return bits;
}

// A negative count runs to the end of the vector. With a count given, the range is not clamped, so
// from + count must not exceed bits.size().
QString bitsText(const BitVector &bits, int from = 0, int count = -1)
{
    QString text;
    const int end = count < 0 ? bits.size() : from + count;
    for (int i = from; i < end; ++i)
        text += bits.at(i) ? u'1' : u'0';
    return text;
}

// The symbol's layer stream as one sequence: padding, data words, check words.
BitVector layerStream(const AztecSymbol &symbol)
{
    BitVector stream;
    // The padding goes in front of the data, because the capacity need not be a multiple of the
    // word size: 104 bits in words of 6 leave 2 bits over.
    stream.appendMSB(0, symbol.padding);
    stream.append(symbol.data);
    stream.append(symbol.check);
    return stream;
}

// Bits in the layers together, without the core or the reference grid. Compact with 1 layer gives
// (88 + 16) * 1 = 104, full with 4 layers (112 + 64) * 4 = 704, and full with 32 layers 19968.
int capacity(bool compact, int layers)
{
    return ((compact ? 88 : 112) + 16 * layers) * layers;
}

// The word size depends on the layer count alone, not on the form. It changes after 2, 8 and 22
// layers, so 4 layers use 8-bit words in compact and full symbols alike.
int wordSize(int layers)
{
    return layers <= 2 ? 6 : layers <= 8 ? 8 : layers <= 22 ? 10 : 12;
}

// The largest stream that leaves 23 % of a configuration's capacity for check words.
int largestStream(bool compact, int layers)
{
    // Subtracting 1 before the division keeps the result strictly below 77 %. Full with 18 layers
    // has 7200 bits, of which 77 % is exactly 5544, and the result is 5543. Compact with 1 layer
    // gives 8007 / 100 = 80.
    return (77 * capacity(compact, layers) - 1) / 100;
}

// Modules per side. A compact symbol grows by 4 per layer, while the full sizes grow by 6 where
// new reference grid lines come in, as from 31 to 37 and from 61 to 67. Layers count from 1, and
// the table ends at 32.
int symbolSize(bool compact, int layers)
{
    static constexpr int full[]
        = {19, 23, 27, 31,  37,  41,  45,  49,  53,  57,  61,  67,  71,  75,  79,  83,
           87, 91, 95, 101, 105, 109, 113, 117, 121, 125, 131, 135, 139, 143, 147, 151};
    return compact ? 11 + 4 * layers : full[layers - 1];
}

// Renders at the minimum size, which is one pixel per module, so pixel coordinates in the tests
// are module coordinates. Text and bytes take different setData overloads, hence the switch on the
// type. A refused payload comes back as a null image.
QImage aztecImage(const QVariant &payload, const QColor &foreground = Qt::black,
                  const QColor &background = Qt::white)
{
    std::optional<Tarvik::Barcode> barcode = Tarvik::Barcode::create(Tarvik::Aztec);
    if (payload.typeId() == QMetaType::QString)
        barcode->setData(payload.toString());
    else
        barcode->setData(payload.toByteArray());
    barcode->setForegroundColor(foreground);
    barcode->setBackgroundColor(background);
    return barcode->toImage(barcode->minimumSize());
}

// Taking int values allows bytes of 0x80 and above without a cast at each call, and a zero byte
// without a string literal ending there.
QByteArray bytesOf(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (int value : values)
        bytes.append(char(value));
    return bytes;
}

QString configurationName(bool compact, int layers)
{
    return QStringLiteral("%1 %2").arg(compact ? u"compact" : u"full").arg(layers);
}

// Decodes the symbol of `payload` with the ZXing reader and compares the bytes.
void verifyRoundTrip(const QByteArray &payload)
{
    const QImage image = aztecImage(payload);
    // A failing check returns from this helper, not from the test that called it. A caller that
    // loops has to ask QTest::currentTestFailed() itself.
    QVERIFY(!image.isNull());
    const TestSupport::ReaderResult result = TestSupport::readSymbol(image, ZXing::BarcodeFormat::Aztec);
    QVERIFY2(result.isValid(),
             qPrintable(QStringLiteral("no Aztec symbol read from %1 bytes, %2 x %2 modules")
                            .arg(payload.size())
                            .arg(image.width())));
    QCOMPARE(result.format(), ZXing::BarcodeFormat::Aztec);
    const QByteArray decoded = TestSupport::resultBytes(result);
    // ZXing 1.4 reads symbols of 23 layers and more (105 modules and up), whose final
    // padding happens to form a binary-shift code, as the payload followed by junk
    // bytes; newer readers read those symbols exactly. There the decoded bytes need
    // only begin with the whole payload.
    if (image.width() >= 105 && decoded.size() > payload.size()) {
        // Only extra bytes at the end are tolerated here. A changed byte within the payload still
        // fails.
        QVERIFY2(decoded.startsWith(payload), "decoded bytes do not begin with the payload");
        return;
    }
    // Smaller symbols get here, and so do large ones whose result is no longer than the payload,
    // so a shortened result fails at any size.
    QCOMPARE(decoded, payload);
}

// Deterministic payload material of one kind.
QByteArray material(const QByteArray &alphabet, int length, quint32 seed)
{
    // The seed fixes the sequence, so a data row has the same payload in each run. The alphabet
    // must not be empty, and a character that occurs twice in it is drawn twice as often.
    QRandomGenerator random(seed);
    QByteArray bytes(length, Qt::Uninitialized);
    for (char &byte : bytes)
        byte = alphabet.at(random.bounded(int(alphabet.size())));
    return bytes;
}

// Byte i has the value i, so callers can cut ranges by position: mid(128) is the upper half and
// mid(32, 95) runs from the space to the tilde.
QByteArray allBytes()
{
    QByteArray bytes(256, Qt::Uninitialized);
    for (int i = 0; i < 256; ++i)
        bytes[i] = char(i);
    return bytes;
}

} // namespace

// Qt Test runs the private slots in the order declared here and calls each function once per row
// of the _data slot with the matching name. A new test needs its slot in this list to run at all.
class TestAztec : public QObject
{
    Q_OBJECT

private slots:
    void encode_data();
    void encode();
    void encodeTraces();

    void stuffBits_data();
    void stuffBits();

    void configuration_data();
    void configuration();
    void symbolDetails();
    void compactFallsBackToFull();

    void symbolAB();
    void modulesArePartitioned_data();
    void modulesArePartitioned();
    void firstBitsTopLeftOfOutermostLayer();
    void modeMessageRing_data();
    void modeMessageRing();
    void referenceGrid();
    void colours();

    void facade();
    void textOutsideLatin1();
    void tooLarge();

    void roundTripConfigurations_data();
    void roundTripConfigurations();
    void roundTripContent_data();
    void roundTripContent();
    void roundTripRandom();
};

// Expected bits are grouped one code per group. Codes have 5 bits, except for 4 in digit mode, 8
// for a byte in a binary run and 11 for a long length field. The same group can mean different
// things in different modes, so a row has to be read from the left.
void TestAztec::encode_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QString>("bits");

    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("AB: upper") << QByteArray("AB") << "00010 00011";
    QTest::newRow("a: latch to lower") << QByteArray("a") << "11100 00010";
    QTest::newRow("Ab") << QByteArray("Ab") << "00010 11100 00011";
    // The full stop and the space share the single code 00011 after the punctuation shift 00000.
    // The mode stays upper, so B follows without a latch.
    QTest::newRow("A. B: pair with punct shift") << QByteArray("A. B") << "00010 00000 00011 00011";
    QTest::newRow("a!b: punct shift in lower") << QByteArray("a!b") << "11100 00010 00000 00110 00011";
    // Punctuation is reached by way of mixed: 11101 leaves upper, 11110 leaves mixed, and then
    // come the two characters.
    QTest::newRow("!?: upper to mixed to punct") << QByteArray("!?") << "11101 11110 00110 11010";
    // The space is written as 0001 within digit mode, so no mode change interrupts the run: 5 + 5
    // * 4 = 25 bits.
    QTest::newRow("12 34: space resolved forward into digit")
        << QByteArray("12 34") << "11110 0011 0100 0001 0101 0110";
    QTest::newRow("1.: full stop resolved by look-ahead") << QByteArray("1.") << "11110 0011 1101";
    // The binary shift 11111 is followed by the length 00001 and one byte. Afterwards the encoder
    // is back in lower mode, so y needs no latch.
    QTest::newRow("x NUL y: binary shift from lower")
        << bytesOf({'x', 0, 'y'}) << "11100 11001 11111 00001 00000000 11010";
    // A length of 00000 announces the long form, whose 11 bits hold the count minus 31: 40 - 31 =
    // 9, or 00000001001. The total is 5 + 5 + 11 + 320 = 341 bits.
    QTest::newRow("40 zero bytes: long binary run")
        << QByteArray(40, '\0') << QStringLiteral("11111 00000 00000001001") + QString(320, u'0');
    // The comma and space become the pair code 00100 after the latches to mixed and punctuation,
    // and 11111 then leads from punctuation to upper. The exclamation mark takes a shift instead.
    // The 18 codes make 90 bits, a length symbolDetails() relies on.
    QTest::newRow("Hello, World!") << QByteArray("Hello, World!")
                                   << "01001 11100 00110 01101 01101 10000 11101 11110 00100 11111 11000 "
                                      "11100 10000 10011 01101 00101 00000 00110";
    // Derived from the code set tables of ISO/IEC 24778.
    QTest::newRow("CR LF alone: one punct code") << QByteArray("\r\n") << "00000 00010";
    QTest::newRow("CR LF in lower") << QByteArray("a\r\nb") << "11100 00010 00000 00010 00011";
    // In digit mode the shift itself has 4 bits, 0000, but the punctuation code after it has 5.
    // The next digit is again a 4-bit code.
    QTest::newRow("CR LF in digit") << QByteArray("1\r\n2") << "11110 0011 0000 00010 0100";
    // 11100 appears twice with different effects: in upper it latches to lower, and in lower it
    // shifts to upper for one character, so c needs no return code.
    QTest::newRow("aBc: upper shift in lower") << QByteArray("aBc") << "11100 00010 11100 00011 00100";
    QTest::newRow("1A2: upper shift in digit") << QByteArray("1A2") << "11110 0011 1111 00010 0100";
    QTest::newRow("@: latch to mixed") << QByteArray("@") << "11101 10100";
    QTest::newRow("LF: mixed 11") << QByteArray("\n") << "11101 01011";
    // The carriage return waits for the character after it. As '@' needs mixed mode anyway, the
    // latch comes first and the return is written there as 01110, without a shift of its own.
    QTest::newRow("A CR @: CR resolved backwards into mixed")
        << QByteArray("A\r@") << "00010 11101 01110 10100";
    QTest::newRow("byte 0x80 after upper") << bytesOf({'A', 0x80}) << "00010 11111 00001 10000000";
    // 11111 stands twice in a row: in punctuation it is the latch to upper, and in upper it opens
    // the binary run.
    QTest::newRow("binary from punct latches to upper first")
        << bytesOf({'!', '!', 0x80}) << "11101 11110 00110 00110 11111 11111 00001 10000000";
    QTest::newRow("binary from digit latches to upper first")
        << bytesOf({'1', 0x80}) << "11110 0011 1110 11111 00001 10000000";
    // 31 is the largest count the 5-bit field can hold. The next row, with 32 bytes, has to use
    // the long form and stores 32 - 31 = 1.
    QTest::newRow("31 bytes: short length field")
        << QByteArray(31, '\xFF') << QStringLiteral("11111 11111") + QString(31 * 8, u'1');
    QTest::newRow("32 bytes: long length field")
        << QByteArray(32, '\xFF') << QStringLiteral("11111 00000 00000000001") + QString(32 * 8, u'1');
}

// The expected text also goes through bitsFrom(), which drops its spaces. Comparing strings
// instead of vectors makes a failure show the bits.
void TestAztec::encode()
{
    QFETCH(QByteArray, payload);
    QFETCH(QString, bits);
    QCOMPARE(bitsText(AztecBarcode::encode(payload)), bitsText(bitsFrom(bits)));
}

void TestAztec::encodeTraces()
{
    // A message handler is a plain function pointer, so the lambda cannot capture. The list is
    // static to be reachable from it, and is cleared because it outlives a single run of the test.
    static QStringList messages;
    messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext &context, const QString &message) {
            // Messages of other categories and types are swallowed while the handler is installed,
            // as it does not pass them on to the previous one.
            if (type == QtDebugMsg && qstrcmp(context.category, "vx.tarvik") == 0)
                messages.append(message);
        });
    QLoggingCategory::setFilterRules(QStringLiteral("vx.tarvik.debug=true"));
    // The mixture takes the encoder through a latch, a shift, a binary run and both ways of
    // resolving a special character, since each leaves its own words in the log.
    const QByteArray payload = bytesOf({'A', '\r', '@', ' ', '1', ' ', '2', 'a', 'B', 'c', 0x80, 0x81, '!'});
    const BitVector traced = AztecBarcode::encode(payload);
    // Rules and handler are restored before the first check. A failing check returns at once and
    // would otherwise leave both in force for the tests after this one.
    QLoggingCategory::setFilterRules(QString());
    qInstallMessageHandler(previous);

    const QString log = messages.join(u'\n');
    for (const char *words : {"binary length", "binary data", "shift", "latch",
                              "special resolved to current mode by forward search",
                              "special resolved by backward search", "true", "false"}) {
        QVERIFY2(log.contains(QLatin1String(words)), words);
    }
    // The second encoding runs without tracing, so this shows that writing the log does not alter
    // the bits.
    QCOMPARE(bitsText(traced), bitsText(AztecBarcode::encode(payload)));
}

// If all bits of a word but the last are equal, the last becomes their opposite and the displaced
// bit opens the next word. An incomplete final word is filled with ones and then obeys the same
// rule.
void TestAztec::stuffBits_data()
{
    QTest::addColumn<QString>("stream");
    QTest::addColumn<int>("wordSize");
    QTest::addColumn<QString>("stuffed");

    QTest::newRow("empty") << QString() << 6 << QString();
    // Five zeros get a 1, and the sixth zero starts the second word, where five ones fill it up to
    // 011111.
    QTest::newRow("zeros get a 1") << "000000" << 6 << "000001 011111";
    // The fill would give 111111, so the last bit turns to 0.
    QTest::newRow("short ones: last bit 0") << "11111" << 6 << "111110";
    QTest::newRow("ones get a 0") << "111111" << 6 << "111110 111110";
    QTest::newRow("AB") << "0001000011" << 6 << "000100 001111";
    // Each word takes only seven of the zeros. The 1 that completes the second word leaves no bit
    // over, so there is no third.
    QTest::newRow("fourteen zeros, 8 bits") << QString(14, u'0') << 8 << "00000001 00000001";
    QTest::newRow("ordinary word kept whole") << "10101010 1" << 8 << "10101010 11111110";
    // The twelfth bit is already 0, yet a 0 is still inserted after eleven ones, and the payload's
    // own 0 moves to the second word.
    QTest::newRow("12-bit words") << QString(11, u'1') + "0" << 12 << "111111111110 011111111111";
}

void TestAztec::stuffBits()
{
    QFETCH(QString, stream);
    QFETCH(int, wordSize);
    QFETCH(QString, stuffed);
    QCOMPARE(bitsText(AztecBarcode::stuffBits(bitsFrom(stream), wordSize)), bitsText(bitsFrom(stuffed)));
}

void TestAztec::configuration_data()
{
    QTest::addColumn<int>("streamBits");
    QTest::addColumn<bool>("compact");
    QTest::addColumn<int>("layers");

    // Each configuration's largest stream, and one bit more for the next: compact
    // 1 to 4 layers, then full 4 to 32 (full 1 to 3 are covered by compact symbols).
    QList<std::pair<bool, int>> configurations;
    for (int layers = 1; layers <= 4; ++layers)
        configurations.append({true, layers});
    for (int layers = 4; layers <= 32; ++layers)
        configurations.append({false, layers});
    for (qsizetype i = 0; i < configurations.size(); ++i) {
        const auto [compact, layers] = configurations.at(i);
        const int largest = largestStream(compact, layers);
        QTest::addRow("%d bits: %s", largest, qPrintable(configurationName(compact, layers)))
            << largest << compact << layers;
        // The last configuration has no successor. Its upper limit is checked by the separate row
        // after the loop.
        if (i + 1 < configurations.size()) {
            const auto [nextCompact, nextLayers] = configurations.at(i + 1);
            QTest::addRow("%d bits: %s", largest + 1, qPrintable(configurationName(nextCompact, nextLayers)))
                << largest + 1 << nextCompact << nextLayers;
        }
    }
    // Layers of 0 mark a stream that must give no symbol. Full with 32 layers takes (77 * 19968 -
    // 1) / 100 = 15375 bits, so 15376 is the first length refused.
    QTest::newRow("15376 bits: too large") << 15376 << false << 0;
}

void TestAztec::configuration()
{
    QFETCH(int, streamBits);
    QFETCH(bool, compact);
    QFETCH(int, layers);

    // Alternating bits never need stuffing.
    BitVector stream;
    for (int i = 0; i < streamBits; ++i)
        stream.appendBit(i % 2);
    const std::optional<AztecSymbol> symbol = AztecBarcode::buildSymbol(stream);
    if (layers == 0) {
        QVERIFY(!symbol);
        return;
    }
    QVERIFY(symbol);
    QCOMPARE(symbol->compact, compact);
    QCOMPARE(symbol->layers, layers);

    const int bits = capacity(compact, layers);
    const int word = wordSize(layers);
    QCOMPARE(layerStream(*symbol).size(), bits);
    QCOMPARE(symbol->modeMessage.size(), compact ? 28 : 40);
    // Rounds up to whole words: 80 bits in words of 6 give (80 + 5) / 6 = 14. Of the 104 / 6 = 17
    // words in compact with 1 layer, 3 are left for checking.
    QCOMPARE(symbol->dataWords, (streamBits + word - 1) / word);
    QVERIFY(bits / word - symbol->dataWords >= 1);
    const int padding = bits % word;
    QCOMPARE(symbol->padding, padding);
    QCOMPARE(bitsText(layerStream(*symbol), 0, padding), QString(padding, u'0'));
    // The comparison stops at streamBits, because the ones that fill the last word belong to the
    // data but not to the stream.
    QCOMPARE(bitsText(layerStream(*symbol), padding, streamBits), bitsText(stream));
}

void TestAztec::symbolDetails()
{
    const std::optional<AztecSymbol> ab = AztecBarcode::buildSymbol(AztecBarcode::encode("AB"));
    QVERIFY(ab);
    QVERIFY(ab->compact);
    QCOMPARE(ab->layers, 1);
    // The 10 bits of AB fill two words of 6. With 17 words in the layer, 15 remain for checking,
    // and 2 + 12 + 90 = 104 bits.
    QCOMPARE(ab->dataWords, 2);
    QCOMPARE(ab->padding, 2);
    QCOMPARE(ab->check.size(), 15 * 6);
    QCOMPARE(layerStream(*ab).size(), 104);
    QCOMPARE(bitsText(layerStream(*ab), 0, 14), QStringLiteral("00000100001111"));
    // The compact message holds the layers minus 1 in 2 bits (00) and the data words minus 1 in 6
    // bits (000001), followed by five check words of 4 bits.
    QCOMPARE(bitsText(ab->modeMessage), bitsText(bitsFrom("00 000001 1011 0100 0110 0010 0001")));

    const std::optional<AztecSymbol> hello = AztecBarcode::buildSymbol(AztecBarcode::encode("Hello, World!"));
    QVERIFY(hello);
    QVERIFY(hello->compact);
    // 90 bits exceed the 80 that one compact layer accepts. Two layers have 240 bits, or 40 words
    // without a remainder, so there is no padding and 40 - 15 = 25 words check.
    QCOMPARE(hello->layers, 2);
    QCOMPARE(hello->dataWords, 15);
    QCOMPARE(hello->padding, 0);
    QCOMPARE(hello->check.size(), 25 * 6);
    // Holds only because no word of this stream needs stuffing and its 90 bits end on a word
    // boundary.
    QCOMPARE(bitsText(layerStream(*hello), 0, 90), bitsText(AztecBarcode::encode("Hello, World!")));

    const std::optional<AztecSymbol> zeros
        = AztecBarcode::buildSymbol(AztecBarcode::encode(QByteArray(50, '\0')));
    QVERIFY(zeros);
    QVERIFY(zeros->compact);
    // The first three words take 23 bits of the stream. The 398 zeros left go in at seven per
    // word, which makes 57 more and 60 in total.
    QCOMPARE(zeros->layers, 4);
    QCOMPARE(zeros->dataWords, 60); // 421 bits stuffed into 480; 76 words in all
    QCOMPARE(zeros->check.size(), 16 * 8);
    QCOMPARE(layerStream(*zeros).size(), 608);
}

// 55 zero bytes make a 461-bit stream that fits 4 compact layers, but stuffed into
// 66 words, more than a compact mode message can count.
void TestAztec::compactFallsBackToFull()
{
    // 5 + 5 + 11 + 440 = 461 bits stay within the 468 that compact with 4 layers accepts, so the
    // length alone would choose the compact form. Its 6-bit count ends at 64 words.
    const BitVector stream = AztecBarcode::encode(QByteArray(55, '\0'));
    QCOMPARE(stream.size(), 461);
    const std::optional<AztecSymbol> symbol = AztecBarcode::buildSymbol(stream);
    QVERIFY(symbol);
    QVERIFY(!symbol->compact);
    QCOMPARE(symbol->layers, 4);
    QCOMPARE(symbol->dataWords, 66);
    QCOMPARE(symbol->check.size(), 22 * 8); // 88 words of 8 bits in all
    QCOMPARE(layerStream(*symbol).size(), 704);
    // The full message has 5 bits for the layers minus 1 (00011), 11 for the data words minus 1
    // (65 is 00001000001) and six check words of 4 bits, 40 bits in all.
    QCOMPARE(bitsText(symbol->modeMessage),
             bitsText(bitsFrom("0001 1000 0100 0001 1000 0111 1010 0010 0101 0011")));
    QCOMPARE(aztecImage(QByteArray(55, '\0')).size(), QSize(31, 31));
}

void TestAztec::symbolAB()
{
    // The two left columns carry the start of the stream, two bits per row from the top. 00 is the
    // padding, and 000100 001111 then gives the rows "..", ".X", "..", "..", "XX" and "XX" at the
    // edge.
    const QStringList rows {
        ".....XXX..XXXX.", "..X.X..X.X.X...", ".XXX........X.X", "..XXXXXXXXXXXX.", "..XX.......XX.X",
        "XX.X.XXXXX.XXXX", "XX.X.X...X.X.X.", "X..X.X.X.X.XXXX", "XX.X.X...X.XXXX", "..XX.XXXXX.X...",
        "X..X.......XXX.", "XX.XXXXXXXXXXX.", "X.....XX......X", ".X..XX..XXXX.XX", "X.XX.X.X.XX.X.X",
    };
    const QImage image = aztecImage(QStringLiteral("AB"));
    QCOMPARE(image.size(), QSize(15, 15));
    QCOMPARE(image.format(), QImage::Format_ARGB32);
    for (int y = 0; y < 15; ++y) {
        QString row;
        for (int x = 0; x < 15; ++x)
            row += image.pixel(x, y) == qRgb(0, 0, 0) ? u'X' : u'.';
        QCOMPARE(row, rows.at(y));
    }
}

// Full symbols start at 1 layer here, although configuration() expects none below 4 from the
// encoder. The painter accepts form and layers directly.
void TestAztec::modulesArePartitioned_data()
{
    QTest::addColumn<bool>("compact");
    QTest::addColumn<int>("layers");
    for (int layers = 1; layers <= 4; ++layers)
        QTest::addRow("compact %d", layers) << true << layers;
    for (int layers = 1; layers <= 32; ++layers)
        QTest::addRow("full %d", layers) << false << layers;
}

// Layers painted from a stream of ones darken every data position exactly once and
// nothing in the core or on the reference grid.
void TestAztec::modulesArePartitioned()
{
    QFETCH(bool, compact);
    QFETCH(int, layers);

    const int bits = capacity(compact, layers);
    BitVector ones;
    for (int i = 0; i < bits; ++i)
        ones.appendBit(true);
    AztecPainter painter(compact, layers);
    // The whole capacity is passed as data, with no padding and no check words, so each data
    // position receives a one.
    painter.paintLayers(0, ones, BitVector());

    // The painter's origin is the centre module. Sizes are odd, so the coordinates run from -r to
    // r.
    const int r = symbolSize(compact, layers) / 2;
    const int core = compact ? 5 : 7;
    int dark = 0;
    int dataPositions = 0;
    for (int y = -r; y <= r; ++y) {
        for (int x = -r; x <= r; ++x) {
            const bool inCore = std::max(std::abs(x), std::abs(y)) <= core;
            const bool onGrid = !compact && (x % 16 == 0 || y % 16 == 0);
            const bool data = !inCore && !onGrid;
            dataPositions += data;
            if (painter.isDark(x, y)) {
                QVERIFY2(data, qPrintable(QStringLiteral("data bit at (%1, %2)").arg(x).arg(y)));
                ++dark;
            }
        }
    }
    // First confirms the geometry itself: compact with 1 layer has 15 * 15 - 11 * 11 = 104 data
    // positions. As many bits were painted as modules are dark, so no two bits can have landed on
    // the same module.
    QCOMPARE(dataPositions, bits);
    QCOMPARE(dark, bits);
}

void TestAztec::firstBitsTopLeftOfOutermostLayer()
{
    struct Case
    {
        bool compact;
        int layers;
        int step; // from the outer column to the inner one, and from the first row to the second
    };
    // In 12 layers the inner column and the second row would fall on the grid line at 32.
    for (const Case &c : {Case {true, 3, 1}, Case {false, 11, 1}, Case {false, 12, 2}}) {
        // For full with 12 layers r is 67 / 2 = 33, and the neighbouring line at 32 belongs to the
        // grid. The inner column is therefore at 31, two steps away.
        const int r = symbolSize(c.compact, c.layers) / 2;
        // A stream with a single one shows where that bit goes. Bits 0 to 3 belong at (-r, -r),
        // (-r + step, -r), (-r, -r + step) and (-r + step, -r + step).
        for (int first = 0; first < 4; ++first) {
            BitVector stream;
            for (int i = 0; i < capacity(c.compact, c.layers); ++i)
                stream.appendBit(i == first);
            AztecPainter painter(c.compact, c.layers);
            painter.paintLayers(0, stream, BitVector());
            // Outer column first, then the inner one, row by row from the top.
            const int x = first % 2 == 0 ? -r : -r + c.step;
            const int y = first < 2 ? -r : -r + c.step;
            QVERIFY2(painter.isDark(x, y), qPrintable(configurationName(c.compact, c.layers)));
        }
    }
}

void TestAztec::modeMessageRing_data()
{
    QTest::addColumn<bool>("compact");
    QTest::newRow("compact") << true;
    QTest::newRow("full") << false;
}

// With a mode message of ones, the ring round the core holds exactly the message
// positions and the orientation marks.
void TestAztec::modeMessageRing()
{
    QFETCH(bool, compact);
    const int d = compact ? 5 : 7;
    BitVector ones;
    for (int i = 0; i < (compact ? 28 : 40); ++i)
        ones.appendBit(true);
    AztecPainter painter(compact, 1);
    painter.paintModeMessage(ones);
    // A second painter draws the core alone, so message and marks can be checked apart although
    // they share a ring.
    AztecPainter core(compact, 1);
    core.paintCore();

    // Three marks sit at the top left, two at the top right, one at the bottom right and none at
    // the bottom left, so no rotation maps the pattern onto itself.
    const QList<QPoint> marks {{-d, -d}, {-d + 1, -d}, {-d, -d + 1}, {d, -d}, {d, -d + 1}, {d, d - 1}};
    for (int y = -d; y <= d; ++y) {
        for (int x = -d; x <= d; ++x) {
            if (std::max(std::abs(x), std::abs(y)) != d)
                continue;
            const bool corner = std::abs(x) == d && std::abs(y) == d;
            const int along = std::abs(y) == d ? x : y;
            // Compact has positions -3 to 3 on each side, 4 * 7 = 28. Full has -5 to 5 without the
            // middle, which belongs to the reference grid, 4 * 10 = 40.
            const bool message = !corner && std::abs(along) <= (compact ? 3 : 5) && (compact || along != 0);
            const bool mark = marks.contains(QPoint(x, y));
            QVERIFY(!(message && mark));
            QCOMPARE(painter.isDark(x, y), message);
            QCOMPARE(core.isDark(x, y), mark);
        }
    }
    // The bullseye: dark at even distances, light at odd ones inside the ring.
    for (int y = -(d - 1); y <= d - 1; ++y) {
        for (int x = -(d - 1); x <= d - 1; ++x)
            QCOMPARE(core.isDark(x, y), std::max(std::abs(x), std::abs(y)) % 2 == 0);
    }
}

void TestAztec::referenceGrid()
{
    // 4 layers (31 x 31) hold only the lines through the centre.
    AztecPainter four(false, 4);
    four.paintCore();
    QCOMPARE(four.radius(), 15);
    for (int t = -15; t <= 15; ++t) {
        // Up to distance 7 the core covers the lines, so the alternating pattern can be expected
        // only further out.
        if (std::abs(t) > 7) {
            QCOMPARE(four.isDark(0, t), t % 2 == 0);
            QCOMPARE(four.isDark(t, 0), t % 2 == 0);
        }
        // Row 9 lies on no grid line. Outside the columns -7 to 7 a dark module could therefore
        // come only from the crossing vertical line.
        QVERIFY(!four.isDark(t, 9) || std::abs(t) <= 7 || t == 0);
    }

    // From 5 layers (37 x 37) on, the lines at +-16 appear; layer 5 lies beyond them.
    AztecPainter five(false, 5);
    five.paintCore();
    QCOMPARE(five.radius(), 18);
    for (int t = -18; t <= 18; ++t) {
        QCOMPARE(five.isDark(16, t), t % 2 == 0);
        QCOMPARE(five.isDark(-16, t), t % 2 == 0);
        QCOMPARE(five.isDark(t, -16), t % 2 == 0);
        QCOMPARE(five.isDark(t, 16), t % 2 == 0);
        QVERIFY(!five.isDark(17, t) || t % 16 == 0);
    }
    const QImage image = renderImage(five.grid(), Qt::black, Qt::white);
    QCOMPARE(image.size(), QSize(37, 37));
    // Pixel coordinates are module coordinates plus the radius of 18. Row 0 is y = -18, an even
    // position and therefore dark.
    QCOMPARE(image.pixel(18 + 16, 0), qRgb(0, 0, 0)); // the line x = 16 reaches the edge
}

void TestAztec::colours()
{
    const QImage image = aztecImage(QStringLiteral("Tarvik"), Qt::red, Qt::blue);
    const QImage reference = aztecImage(QStringLiteral("Tarvik"));
    QCOMPARE(image.size(), reference.size());
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The black-on-white image decides which modules are dark, so the test depends on no
            // fixed symbol.
            const bool dark = reference.pixel(x, y) == qRgb(0, 0, 0);
            QCOMPARE(image.pixel(x, y), dark ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
        }
    }
}

void TestAztec::facade()
{
    std::optional<Barcode> barcode = Barcode::create(Aztec);
    QVERIFY(barcode);
    QCOMPARE(barcode->format(), Aztec);
    QCOMPARE(barcode->dimensions(), Barcode::TwoDimensions);
    barcode->setData(QStringLiteral("AB"));
    QCOMPARE(barcode->minimumSize(), QSizeF(15, 15));
    // Four units per module at ratio 1.0, 15 * 4 = 60. The image below takes whole factors
    // instead: 50 / 15 gives 3, hence 45 pixels. Its corner is white because the first padding bit
    // lies there.
    QCOMPARE(barcode->preferredSize(1.0), QSizeF(60, 60));
    const QImage image = barcode->toImage(QSizeF(50, 50));
    QCOMPARE(image.size(), QSize(45, 45));
    QCOMPARE(image.pixel(0, 0), qRgb(255, 255, 255));
}

void TestAztec::textOutsideLatin1()
{
    // U+0416 has no Latin-1 byte, so the whole text is refused, including the letters that could
    // be encoded.
    QVERIFY(aztecImage(QStringLiteral("Tarvik \u0416")).isNull());
    // Latin-1 text travels as its Latin-1 bytes.
    const QImage image = aztecImage(QStringLiteral("caf\u00E9"));
    QVERIFY(!image.isNull());
    QCOMPARE(TestSupport::resultBytes(TestSupport::readSymbol(image, ZXing::BarcodeFormat::Aztec)),
             QByteArray("caf\xE9"));
}

void TestAztec::tooLarge()
{
    // One binary run: 5 + 5 + 11 bits of header and 8 bits a byte.
    QByteArray fits(1919, '\x80'); // 15373 bits
    // One byte more than the run that fits: 21 + 1920 * 8 = 15381 bits against a limit of 15375.
    QByteArray tooLarge(1920, '\x80'); // 15381 bits
    QCOMPARE(aztecImage(fits).size(), QSize(151, 151));
    // The expectation has to be registered before the call that warns. The test also fails if the
    // warning does not come.
    QTest::ignoreMessage(QtWarningMsg, "data too large for Aztec code 15381");
    QVERIFY(aztecImage(tooLarge).isNull());

    // A run longer than the length field holds is too large as well.
    QTest::ignoreMessage(QtWarningMsg, "data too large for Aztec code 24021");
    // The length field reaches 2047 + 31 = 2078 bytes. The warning still counts the full stream,
    // 21 + 3000 * 8 = 24021 bits.
    QVERIFY(aztecImage(QByteArray(3000, '\xAA')).isNull());
}

void TestAztec::roundTripConfigurations_data()
{
    QTest::addColumn<QByteArray>("payload");

    // For each configuration, the longest prefix of some material that the encoder
    // puts into it, so that the symbol has the fewest check words it can have.
    const QList<std::pair<const char *, QByteArray>> kinds {
        {"upper", material("ABCDEFGHIJKLMNOPQRSTUVWXYZ", 4000, 1)},
        {"digits", material("0123456789", 4000, 2)},
        {"bytes", material(allBytes(), 2000, 3)},
        {"text", material("The quick brown fox, 12 jumps. Over: the lazy dog!\r\n", 4000, 4)},
    };
    QList<std::pair<bool, int>> configurations;
    for (int layers = 1; layers <= 4; ++layers)
        configurations.append({true, layers});
    for (int layers = 4; layers <= 32; ++layers)
        configurations.append({false, layers});

    for (qsizetype i = 0; i < configurations.size(); ++i) {
        const auto [compact, layers] = configurations.at(i);
        // The kinds take turns, so neighbouring configurations get different material. Each source
        // must outlast its limit: full with 32 layers draws upper-case letters, and 4000 of them
        // make 20000 bits against 15375.
        const auto &[kind, source] = kinds.at(i % kinds.size());
        const int limit = largestStream(compact, layers);
        int low = 0; // longest prefix known to fit
        int high = int(source.size());
        while (low < high) {
            // Rounding up is what lets the search end. With low 4 and high 5 the middle is 5,
            // whereas rounding down would give 4 and leave low where it is.
            const int middle = (low + high + 1) / 2;
            if (AztecBarcode::encode(source.left(middle)).size() <= limit)
                low = middle;
            else
                high = middle - 1;
        }
        // Stuffing may push a compact candidate into the full form: step back.
        for (; low > 0; --low) {
            // The search looked only at the unstuffed length. Building the symbol shows which form
            // and layer count the candidate really gets.
            const std::optional<AztecSymbol> symbol
                = AztecBarcode::buildSymbol(AztecBarcode::encode(source.left(low)));
            if (symbol && symbol->compact == compact && symbol->layers == layers)
                break;
        }
        // Reaching 0 means that no prefix lands in this configuration, and an empty payload would
        // test nothing.
        QVERIFY(low > 0);
        QTest::addRow("%s, %s", qPrintable(configurationName(compact, layers)), kind) << source.left(low);
    }
}

void TestAztec::roundTripConfigurations()
{
    QFETCH(QByteArray, payload);
    verifyRoundTrip(payload);
}

void TestAztec::roundTripContent_data()
{
    QTest::addColumn<QByteArray>("payload");

    QTest::newRow("upper") << QByteArray("TARVIK BARCODE TOOLKIT");
    QTest::newRow("lower") << QByteArray("tarvik barcode toolkit");
    QTest::newRow("mixed set") << QByteArray("@\\^_`|~\x7F\x01\x02\x0C\x1B\x1F\n");
    QTest::newRow("punctuation") << QByteArray("!\"#$%&'()*+,-./:;<=>?[]{}");
    QTest::newRow("digits") << QByteArray("0123456789 3.14, 2.71");
    // Characters with codes in several modes, singly and doubled, so the encoder has to resolve
    // them without a letter or digit to settle the mode.
    QTest::newRow("specials") << QByteArray(" \r,. \r, . \r\r,,.. ");
    QTest::newRow("pairs") << QByteArray("a\r\nb. c, d: e\r\n. , : ");
    QTest::newRow("specials between modes") << QByteArray("A.b,1 \r@ !.X , 9.\r\ny");
    QTest::newRow("camel case") << QByteArray("aBcDeFgHiJkLmNoP");
    QTest::newRow("all 256 byte values") << allBytes();
    QTest::newRow("all 256 byte values reversed") << [] {
        QByteArray bytes = allBytes();
        std::reverse(bytes.begin(), bytes.end());
        return bytes;
    }();
    // The literal is split because a hexadecimal escape takes in as many hex digits as follow, and
    // c and d are such digits.
    QTest::newRow("binary run of 1") << QByteArray("ab\x80"
                                                   "cd");
    // 31 and 32 bytes lie on either side of the change from the short to the long length field,
    // here with text before and after that must survive it.
    QTest::newRow("binary run of 31") << QByteArray("AB") + QByteArray(31, '\xE9') + "CD";
    QTest::newRow("binary run of 32") << QByteArray("ab") + QByteArray(32, '\0') + "cd";
    QTest::newRow("binary run of 300") << material(allBytes().mid(128), 300, 5);
    // Each binary byte follows a character of another set, so the run is entered from each mode
    // and the encoder has to find its way on from there.
    QTest::newRow("binary runs after every mode") << QByteArray("A\x80"
                                                                "a\x81"
                                                                "@\x82"
                                                                "!\x83"
                                                                "1\x84"
                                                                "!!\x85"
                                                                "12\x86");
    // The size is given because the first byte is zero and the constructor would otherwise stop
    // there. The mixture row below needs it for the same reason.
    QTest::newRow("control bytes") << QByteArray("\x00\x0E\x1A\x0D\x0A\x09", 6);
    QTest::newRow("Latin-1 text") << QByteArray("Gr\xFC\xDF"
                                                "e aus K\xF6ln, 5 \xA3.");
    QTest::newRow("mixture") << QByteArray(
        "Order #1234: 3x \"Widget\" @ $9.99\r\nTotal\t= 29.97;\x00\xFF done.", 56);
}

void TestAztec::roundTripContent()
{
    QFETCH(QByteArray, payload);
    verifyRoundTrip(payload);
}

void TestAztec::roundTripRandom()
{
    const QList<QByteArray> alphabets {
        allBytes(),
        material(allBytes().mid(32, 95), 95, 6), // printable ASCII, shuffled with repeats
        QByteArray(" \r\n.,:!aA1"),
        QByteArray("0123456789 .,"),
        QByteArray("abcdefghijklmnopqrstuvwxyz ABC"),
    };
    // The fixed seed makes a failing payload return on the next run.
    QRandomGenerator random(20240601);
    for (int n = 0; n < 300; ++n) {
        // Segments of different kinds, so that modes and runs alternate.
        QByteArray payload;
        const int segments = 1 + random.bounded(6);
        // About one payload in ten may grow to 1500 bytes, the others to 300. The budget is
        // divided among the segments, so six segments of a small payload have 1 to 50 bytes each.
        const int budget = random.bounded(10) == 0 ? 1500 : 300;
        for (int s = 0; s < segments; ++s) {
            const QByteArray &alphabet = alphabets.at(random.bounded(int(alphabets.size())));
            payload += material(alphabet, 1 + random.bounded(budget / segments), random.generate());
        }
        // A payload that no symbol can hold loses its last tenth and is tried again, so the round
        // trip receives only what can be built.
        while (!AztecBarcode::buildSymbol(AztecBarcode::encode(payload)))
            payload.chop(payload.size() / 10);
        verifyRoundTrip(payload);
        // A failure inside verifyRoundTrip() returns only to this loop. Without the check the
        // remaining payloads would run on, and the one that failed would not be printed.
        if (QTest::currentTestFailed()) {
            qWarning() << "payload" << n << payload.toHex();
            return;
        }
    }
}

// The class with Q_OBJECT is declared in a .cpp file, so its generated code has to be included
// after it.
QTEST_MAIN(TestAztec)
#include "tst_aztec.moc"
