/*
 * Checks how symbol options steer the encoder, by making symbols and reading them back with
 * independent readers. Most tests take rows that hold options, a payload and either the expected
 * size or the exact refusal; encode() turns these into an image and an error string. A refusal
 * must give a null image and its message, while a success must have the right measurements and
 * return the payload through ZXing, and for some GS1 symbols through zbar as well. Since encode()
 * draws one pixel per module, image sizes can be compared directly with sizes in modules.
 */
#include "readerexpectations.h"
#include "symbolreader.h"
#include "zbarreader.h"

#include <Tarvik/Barcode>
#include <Tarvik/SymbolOptions>

#include <QTest>

using Tarvik::SymbolOptions;

namespace {

// What encode() hands to the tests. The rows expect an empty error string with an image and a null
// image with a reason.
struct Symbol
{
    QImage image; // one pixel per module, quiet zone included
    QString errorString;
};

// Options go in before the data. The braces evaluate from left to right, so the error string is
// taken after the image has been asked for. Drawing at minimumSize() is what gives one pixel per
// module.
Symbol encode(Tarvik::BarcodeType type, const QString &payload, const SymbolOptions &options)
{
    std::optional<Tarvik::Barcode> barcode = Tarvik::Barcode::create(type);
    barcode->setOptions(options);
    barcode->setData(payload);
    return {barcode->toImage(barcode->minimumSize()), barcode->errorString()};
}

// Names the reader's format for a type, for tests whose rows mix symbologies. A type without a
// case falls to Code 128, so a further type used with it needs a case of its own.
ZXing::BarcodeFormat readerFormat(Tarvik::BarcodeType type)
{
    switch (type) {
    case Tarvik::QRCode:
        return ZXing::BarcodeFormat::QRCode;
    case Tarvik::DataMatrix:
        return ZXing::BarcodeFormat::DataMatrix;
    case Tarvik::Aztec:
        return ZXing::BarcodeFormat::Aztec;
    case Tarvik::PDF417:
        return ZXing::BarcodeFormat::PDF417;
    default:
        return ZXing::BarcodeFormat::Code128;
    }
}

// A level of -1 and a version of 0 mean unset, so a test can fix one and leave the other to the
// encoder.
SymbolOptions qrOptions(int level, int version)
{
    SymbolOptions options;
    options.setErrorCorrectionLevel(level);
    options.setVersion(version);
    return options;
}

} // namespace

// QTest runs a slot ending in _data before the test of the same name, then calls the test once per
// row. valueType() and qrCodeLevelIsAMinimum() have no such slot and run once.
class TestSymbolOptions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void valueType();
    void qrCodeVersions_data();
    void qrCodeVersions();
    void qrCodeLevelIsAMinimum();
    void dataMatrixSizes_data();
    void dataMatrixSizes();
    void pdf417Options_data();
    void pdf417Options();
    void aztecOptions_data();
    void aztecOptions();
    void refusals_data();
    void refusals();
    void gs1RoundTrip_data();
    void gs1RoundTrip();
};

void TestSymbolOptions::valueType()
{
    SymbolOptions options;
    QVERIFY(options.isDefault());
    // Unset is -1 rather than 0, because 0 is a real level: L for QR Code, and the lowest of
    // PDF417.
    QCOMPARE(options.errorCorrectionLevel(), -1);
    QCOMPARE(options.form(), SymbolOptions::AnyForm);

    SymbolOptions copy = options;
    copy.setColumns(5);
    QCOMPARE(options.columns(), 0); // the copy detached
    QVERIFY(copy != options);
    QVERIFY(!copy.isDefault());
    // Writing the default back makes the two equal again: comparison goes by the values, not by
    // whether a setter was called.
    copy.setColumns(0);
    QVERIFY(copy == options);

    // A barcode keeps its options, and unset options leave the symbol as it was.
    std::optional<Tarvik::Barcode> barcode = Tarvik::Barcode::create(Tarvik::QRCode);
    barcode->setData(QStringLiteral("HELLO"));
    const QImage plain = barcode->toImage(barcode->minimumSize());
    barcode->setOptions(qrOptions(SymbolOptions::LevelH, 2));
    QCOMPARE(barcode->options(), qrOptions(SymbolOptions::LevelH, 2));
    // Version 2 has 17 + 4 × 2 = 25 modules a side, and four modules of quiet zone on either side
    // make 33. HELLO would fit version 1, so the size shows that the version was obeyed.
    QCOMPARE(barcode->minimumSize(), QSizeF(33, 33));
    // Default options must undo the version and level set before; the image has to equal the first
    // one pixel for pixel.
    barcode->setOptions(SymbolOptions());
    QCOMPARE(barcode->toImage(barcode->minimumSize()), plain);
}

// Byte-mode capacities from ISO/IEC 18004, table 7: lower-case text is written in
// 8-bit mode, so a run of 'a' of the capacity just fits and one more needs the next
// version.
void TestSymbolOptions::qrCodeVersions_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("version"); // the smallest that holds the payload at the level
    QTest::addColumn<bool>("full"); // the payload fills the version at the level

    // The enum is cast to int because QTest checks at run time that a value's type is the column's
    // type, and the column holds int.
    QTest::newRow("L, 17 bytes: version 1") << int(SymbolOptions::LevelL) << 17 << 1 << true;
    // Not full: version 2 takes 20 bytes at Q, so 18 bytes asked for at L may come out at Q.
    QTest::newRow("L, 18 bytes: version 2") << int(SymbolOptions::LevelL) << 18 << 2 << false;
    QTest::newRow("M, 14 bytes: version 1") << int(SymbolOptions::LevelM) << 14 << 1 << true;
    QTest::newRow("M, 15 bytes: version 2") << int(SymbolOptions::LevelM) << 15 << 2 << false;
    QTest::newRow("Q, 11 bytes: version 1") << int(SymbolOptions::LevelQ) << 11 << 1 << true;
    QTest::newRow("Q, 12 bytes: version 2") << int(SymbolOptions::LevelQ) << 12 << 2 << false;
    QTest::newRow("H, 7 bytes: version 1") << int(SymbolOptions::LevelH) << 7 << 1 << true;
    QTest::newRow("H, 44 bytes: version 5") << int(SymbolOptions::LevelH) << 44 << 5 << true;
    QTest::newRow("H, 45 bytes: version 6") << int(SymbolOptions::LevelH) << 45 << 6 << false;
    // From version 10 the byte count takes 16 bits instead of 8. The 216 data codewords give 1728
    // bits: 4 for the mode, 16 for the count and 213 × 8 = 1704 make 1724, and one more byte would
    // need 1732.
    QTest::newRow("M, 213 bytes: version 10") << int(SymbolOptions::LevelM) << 213 << 10 << true;
    QTest::newRow("L, 2953 bytes: version 40") << int(SymbolOptions::LevelL) << 2953 << 40 << true;
}

void TestSymbolOptions::qrCodeVersions()
{
    QFETCH(int, level);
    QFETCH(int, length);
    QFETCH(int, version);
    QFETCH(bool, full);
    const QString payload(length, u'a');
    // 17 + 4 × version modules and four of quiet zone on both sides: 29 for version 1, 185 for
    // version 40.
    const int side = 17 + 4 * version + 8;

    // Without a version the level alone picks the smallest symbol.
    QCOMPARE(encode(Tarvik::QRCode, payload, qrOptions(level, 0)).image.size(), QSize(side, side));

    // The same version, now asked for by number, must give the same size, so naming the smallest
    // version that fits is accepted.
    const Symbol fitting = encode(Tarvik::QRCode, payload, qrOptions(level, version));
    QVERIFY2(!fitting.image.isNull(), qPrintable(fitting.errorString));
    QCOMPARE(fitting.image.size(), QSize(side, side));
    const TestSupport::ReaderResult result
        = TestSupport::readSymbol(fitting.image, ZXing::BarcodeFormat::QRCode);
    QCOMPARE(TestSupport::resultText(result), payload);
    // The level asked for is a minimum: a payload that fills the version leaves no
    // room for a higher one, a smaller one may get it.
    const qsizetype read = QStringLiteral("LMQH").indexOf(QString::fromStdString(result.ecLevel()));
    if (full)
        QCOMPARE(read, level);
    else
        QVERIFY(read >= level);

    // There is no version below 1 to try. Elsewhere one version less must be refused with both
    // versions and the level named: 18 bytes at L give "version 1 is too small: this payload needs
    // version 2 at level L".
    if (version > 1) {
        const Symbol small = encode(Tarvik::QRCode, payload, qrOptions(level, version - 1));
        QVERIFY(small.image.isNull());
        QCOMPARE(small.errorString,
                 QStringLiteral("version %1 is too small: this payload needs version %2 at level %3")
                     .arg(version - 1)
                     .arg(version)
                     .arg(QChar(u"LMQH"[level])));
    }
}

void TestSymbolOptions::qrCodeLevelIsAMinimum()
{
    // HELLO fits version 1 even at H, so asking for L gives H; without a level the
    // encoder keeps its own choice of Q.
    const Symbol raised
        = encode(Tarvik::QRCode, QStringLiteral("HELLO"), qrOptions(SymbolOptions::LevelL, 0));
    // 21 modules and 8 of quiet zone: the level rises only within version 1 and does not enlarge
    // the symbol.
    QCOMPARE(raised.image.size(), QSize(29, 29));
    QCOMPARE(TestSupport::readSymbol(raised.image, ZXing::BarcodeFormat::QRCode).ecLevel(), "H");
    const Symbol plain = encode(Tarvik::QRCode, QStringLiteral("HELLO"), SymbolOptions());
    QCOMPARE(TestSupport::readSymbol(plain.image, ZXing::BarcodeFormat::QRCode).ecLevel(), "Q");

    // A version without a level keeps Q, M, L in turn, at that version.
    const Symbol fixed = encode(Tarvik::QRCode, QString(20, u'a'), qrOptions(-1, 2));
    QCOMPARE(fixed.image.size(), QSize(33, 33));
    QCOMPARE(TestSupport::readSymbol(fixed.image, ZXing::BarcodeFormat::QRCode).ecLevel(), "Q");
}

// Sizes and capacities from ISO/IEC 16022, table 7 (ASCII encodation: one data
// codeword per character, two per digit pair).
void TestSymbolOptions::dataMatrixSizes_data()
{
    // QSize takes columns first, while the row names and error messages put rows first: "8 × 18"
    // is QSize(18, 8).
    QTest::addColumn<int>("form");
    QTest::addColumn<QSize>("matrixSize"); // columns × rows
    QTest::addColumn<QString>("payload");
    QTest::addColumn<QSize>("symbol"); // columns × rows of the symbol made
    QTest::addColumn<QString>("reason");

    // String literals go into the QString columns directly, since QTest stores a char pointer as a
    // QString. An empty reason marks a symbol that must be made.
    QTest::newRow("rectangular: 5 letters fit 8 × 18")
        << int(SymbolOptions::RectangularForm) << QSize() << "Hello" << QSize(18, 8) << "";
    // Each letter takes one codeword. The 8 × 18 symbol holds 5, so a sixth letter moves to 8 × 32
    // with 10, and eleven letters to 12 × 26 with 16.
    QTest::newRow("rectangular: 6 letters need 8 × 32")
        << int(SymbolOptions::RectangularForm) << QSize() << "Hellos" << QSize(32, 8) << "";
    QTest::newRow("rectangular: 11 letters need 12 × 26")
        << int(SymbolOptions::RectangularForm) << QSize() << "Hello world" << QSize(26, 12) << "";
    QTest::newRow("square is the default form")
        << int(SymbolOptions::SquareForm) << QSize() << "Hello" << QSize(12, 12) << "";
    QTest::newRow("16 × 48 holds 49 data codewords")
        << int(SymbolOptions::AnyForm) << QSize(48, 16) << QString(49, u'a') << QSize(48, 16) << "";
    // One codeword of data in a symbol with room for 62: the encoder has to pad the rest and keep
    // the size asked for.
    QTest::newRow("a small payload in a large fixed symbol")
        << int(SymbolOptions::AnyForm) << QSize(32, 32) << "A" << QSize(32, 32) << "";
    QTest::newRow("12 × 12 holds 5 codewords, not 6")
        << int(SymbolOptions::AnyForm) << QSize(12, 12) << "abcdef" << QSize()
        << "the payload does not fit a 12 × 12 Data Matrix symbol; it needs 14 × 14";
    // One letter more than the 49 of the largest rectangle. With this form set the encoder must
    // refuse rather than turn to a square.
    QTest::newRow("too much for any rectangle")
        << int(SymbolOptions::RectangularForm) << QSize() << QString(50, u'a') << QSize()
        << "the payload does not fit the largest rectangular Data Matrix symbol (16 × 48)";
    QTest::newRow("no such size") << int(SymbolOptions::AnyForm) << QSize(11, 11) << "A" << QSize()
                                  << "Data Matrix has no 11 × 11 symbol (rows × columns)";
    // The size exists and would hold the payload; it is refused because the form contradicts it.
    QTest::newRow("a square size is not rectangular")
        << int(SymbolOptions::RectangularForm) << QSize(12, 12) << "A" << QSize()
        << "a 12 × 12 symbol is not rectangular";
    QTest::newRow("Aztec's forms")
        << int(SymbolOptions::CompactForm) << QSize() << "A" << QSize()
        << "Data Matrix symbols are square or rectangular, neither compact nor full-range";
}

void TestSymbolOptions::dataMatrixSizes()
{
    QFETCH(int, form);
    QFETCH(QSize, matrixSize);
    QFETCH(QString, payload);
    QFETCH(QSize, symbol);
    QFETCH(QString, reason);

    SymbolOptions options;
    options.setForm(SymbolOptions::SymbolForm(form));
    // An invalid size, as QSize() gives, leaves the choice to the encoder within the form set
    // above.
    options.setMatrixSize(matrixSize);
    const Symbol made = encode(Tarvik::DataMatrix, payload, options);
    // Compared before the image, so that an unexpected refusal shows its message in the test's
    // output.
    QCOMPARE(made.errorString, reason);
    // An invalid expected size marks a row that must be refused.
    if (!symbol.isValid()) {
        QVERIFY(made.image.isNull());
        return;
    }
    QCOMPARE(made.image.size(), symbol + QSize(4, 4)); // two modules of quiet zone a side
    QCOMPARE(TestSupport::resultText(TestSupport::readSymbol(made.image, ZXing::BarcodeFormat::DataMatrix)),
             payload);
}

void TestSymbolOptions::pdf417Options_data()
{
    // In these rows -1 leaves the level and 0 leaves the columns to the encoder.
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QString>("payload");
    QTest::addColumn<QString>("reason");

    const QString text = QStringLiteral("PDF417 with fixed columns 0123456789");
    QTest::newRow("one column, upright") << -1 << 1 << text << "";
    QTest::newRow("four columns") << -1 << 4 << text << "";
    // Level 8 adds 2^9 = 512 check codewords, so this row pairs the highest level with the widest
    // symbol.
    QTest::newRow("thirty columns, level 8") << 8 << 30 << QString(400, u'x') << "";
    QTest::newRow("level 0") << 0 << 0 << text << "";
    QTest::newRow("level 8 alone") << 8 << 0 << text << "";
    // PDF417 has at least three rows, so 30 columns give 90 codewords for one letter and padding
    // has to fill most of them.
    QTest::newRow("one letter in 30 columns") << -1 << 30 << "A"
                                              << "";
    // Two lower-case letters share a codeword, so 300 take about 150, while 90 rows of one column
    // hold only 90 before any check codewords.
    QTest::newRow("more than 90 rows of one column")
        << -1 << 1 << QString(300, u'x')
        << "this payload needs more than 90 rows of 1 columns: ask for more columns";
    QTest::newRow("31 columns") << -1 << 31 << text << "PDF417 has 1 to 30 data columns, not 31";
    QTest::newRow("level 9") << 9 << 0 << text
                             << "error-correction level 9 is out of range: PDF417 takes 0 to 8";
}

void TestSymbolOptions::pdf417Options()
{
    QFETCH(int, level);
    QFETCH(int, columns);
    QFETCH(QString, payload);
    QFETCH(QString, reason);

    SymbolOptions options;
    options.setErrorCorrectionLevel(level);
    // With 0 columns the width is the encoder's choice, so it is checked only for a fixed count:
    // one column must give 17 × 5 + 1 + 4 = 90 pixels.
    options.setColumns(columns);
    const Symbol made = encode(Tarvik::PDF417, payload, options);
    QCOMPARE(made.errorString, reason);
    if (!reason.isEmpty()) {
        QVERIFY(made.image.isNull());
        return;
    }
    // ISO/IEC 15438: start, left row indicator, the data columns, right row indicator
    // of 17 modules each and the stop pattern of 18, and the two-module margins.
    if (columns != 0)
        QCOMPARE(made.image.width(), 17 * (columns + 4) + 1 + 4);
    const TestSupport::ReaderResult result
        = TestSupport::readSymbol(made.image, ZXing::BarcodeFormat::PDF417);
    QCOMPARE(TestSupport::resultText(result), payload);
    // Without a level asked for there is none to compare; the text read back is the whole check.
    if (level == -1)
        return;
    const QString reported = QString::fromStdString(result.ecLevel());
    // The reader reports either the level's number or a percentage, and the expectation table says
    // which. A percentage cannot be matched to the level here, so only its form is checked.
    if (TestSupport::expectedOfReader("PDF417 level reported as the level").toBool())
        QCOMPARE(reported, QString::number(level));
    else
        QVERIFY2(reported.endsWith(u'%'), qPrintable(reported));
}

void TestSymbolOptions::aztecOptions_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("form");
    QTest::addColumn<int>("layers");
    QTest::addColumn<QString>("payload");
    QTest::addColumn<int>("side"); // modules, ISO/IEC 24778 table 1; 0 when refused
    QTest::addColumn<QString>("reason");

    // Compact symbols measure 11 + 4 × layers: 15 for one layer and 27 for four. With any form
    // allowed, one to four layers come out compact here.
    QTest::newRow("compact, 1 layer") << -1 << int(SymbolOptions::AnyForm) << 1 << "A" << 15 << "";
    QTest::newRow("compact, 4 layers for little data")
        << -1 << int(SymbolOptions::AnyForm) << 4 << "A" << 27 << "";
    // Full-range symbols measure 15 + 4 × layers up to four layers, so 19 here. At five layers the
    // reference grid adds two modules: 15 + 20 + 2 = 37.
    QTest::newRow("full range, 1 layer") << -1 << int(SymbolOptions::FullRangeForm) << 1 << "A" << 19 << "";
    QTest::newRow("5 layers are full range, with a reference grid")
        << -1 << int(SymbolOptions::AnyForm) << 5 << "A" << 37 << "";
    QTest::newRow("full range, the fewest layers")
        << -1 << int(SymbolOptions::FullRangeForm) << 0 << "Hello, World!" << 19 << "";
    // 30 bits of data: at 95 % only the 88 words of 4 full-range layers keep 4 for data.
    QTest::newRow("95 % check words") << 95 << int(SymbolOptions::AnyForm) << 0 << "Hello" << 31 << "";
    // The text that fits one full-range layer above does not fit one compact layer: that has 17
    // words of six bits where the full-range layer has 21. The 23 % in the message is the level
    // used when none is set.
    QTest::newRow("1 layer is too few")
        << -1 << int(SymbolOptions::CompactForm) << 1 << "Hello, World!" << 0
        << "1 layers are too few: this payload needs 2 compact layers at 23 % error correction";
    QTest::newRow("5 layers are not compact") << -1 << int(SymbolOptions::CompactForm) << 5 << "A" << 0
                                              << "compact Aztec symbols have 1 to 4 layers, not 5";
    QTest::newRow("level 4 %")
        << 4 << int(SymbolOptions::AnyForm) << 0 << "A" << 0
        << "error-correction level 4 is out of range: Aztec (percent of check words) takes 5 to 95";
    QTest::newRow("not rectangular")
        << -1 << int(SymbolOptions::RectangularForm) << 0 << "A" << 0
        << "Aztec symbols are compact or full-range, neither square nor rectangular";
}

void TestSymbolOptions::aztecOptions()
{
    QFETCH(int, level);
    QFETCH(int, form);
    QFETCH(int, layers);
    QFETCH(QString, payload);
    QFETCH(int, side);
    QFETCH(QString, reason);

    SymbolOptions options;
    options.setErrorCorrectionLevel(level);
    options.setForm(SymbolOptions::SymbolForm(form));
    options.setLayers(layers);
    const Symbol made = encode(Tarvik::Aztec, payload, options);
    QCOMPARE(made.errorString, reason);
    // A side of 0 marks a refusal, as no symbol has that size.
    if (side == 0) {
        QVERIFY(made.image.isNull());
        return;
    }
    // Whatever quiet zone surrounds it, the symbol is centred in a square image.
    const std::optional<Tarvik::Barcode> plain = [] {
        // Measures the quiet zone rather than assuming it: the minimum size of a symbol known to
        // have 15 modules, less 15, is the margin of both sides together. The symbol under test
        // must have the same margin.
        std::optional<Tarvik::Barcode> barcode = Tarvik::Barcode::create(Tarvik::Aztec);
        barcode->setData(QStringLiteral("A")); // the 15-module compact symbol
        return barcode;
    }();
    QCOMPARE(made.image.width() - side, int(plain->minimumSize().width()) - 15);
    QCOMPARE(TestSupport::resultText(TestSupport::readSymbol(made.image, ZXing::BarcodeFormat::Aztec)),
             payload);
}

void TestSymbolOptions::refusals_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<SymbolOptions>("options");
    QTest::addColumn<QString>("reason");

    // These objects set one property each and keep the defaults elsewhere, so a refusal can come
    // only from that property.
    SymbolOptions level;
    level.setErrorCorrectionLevel(2);
    SymbolOptions version;
    version.setVersion(3);
    SymbolOptions columns;
    columns.setColumns(3);
    SymbolOptions gs1;
    gs1.setGs1(true);
    SymbolOptions layers;
    layers.setLayers(2);

    QTest::newRow("Data Matrix has no level")
        << int(Tarvik::DataMatrix) << level << "Data Matrix has no error-correction level to choose";
    QTest::newRow("Code 128 has no level")
        << int(Tarvik::Code128) << level << "Code 128 has no error-correction level to choose";
    QTest::newRow("a version for Aztec")
        << int(Tarvik::Aztec) << version << "a version applies to Micro QR Code and QR Code, not to Aztec";
    QTest::newRow("columns for QR Code")
        << int(Tarvik::QRCode) << columns << "columns apply to PDF417, not to QR Code";
    QTest::newRow("layers for PDF417")
        << int(Tarvik::PDF417) << layers << "layers apply to Aztec, not to PDF417";
    QTest::newRow("GS1 in Aztec") << int(Tarvik::Aztec) << gs1
                                  << "GS1 data is written in Code 128, Data Matrix and QR Code, not in Aztec";
    QTest::newRow("GS1 in EAN-13") << int(
        Tarvik::EAN13) << gs1 << "GS1 data is written in Code 128, Data Matrix and QR Code, not in EAN-13";
    // One past the end of the range, as is level 4 below, where L, M, Q and H are 0 to 3.
    QTest::newRow("QR Code version 41")
        << int(Tarvik::QRCode) << qrOptions(-1, 41) << "QR Code has versions 1 to 40, not 41";
    QTest::newRow("QR Code level 4")
        << int(Tarvik::QRCode) << qrOptions(4, 0)
        << "error-correction level 4 is out of range: QR Code (L, M, Q, H) takes 0 to 3";
}

void TestSymbolOptions::refusals()
{
    QFETCH(int, type);
    QFETCH(SymbolOptions, options);
    QFETCH(QString, reason);

    // The payload has to be valid, or the refusal could be about the data instead of the option.
    // EAN-13 needs its check digit: the weighted sum of 400638133393 is 89, so 1 completes it to
    // 90.
    const QString payload = type == Tarvik::EAN13 ? QStringLiteral("4006381333931") : QStringLiteral("12345");
    const Symbol made = encode(Tarvik::BarcodeType(type), payload, options);
    QVERIFY(made.image.isNull());
    QCOMPARE(made.errorString, reason);
}

// The reader's symbology identifier tells GS1 data (ISO/IEC 15424: ]C1 for
// GS1-128, ]d2 for GS1 Data Matrix, ]Q3 for GS1 QR Code) and its content holds the
// group separator after each element string without a predefined length.
void TestSymbolOptions::gs1RoundTrip_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("elementString");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("identifier");

    // Combined with the strings below, three symbologies times five payloads, so a string added
    // there is tried in all three.
    const struct
    {
        Tarvik::BarcodeType type;
        const char *name;
        const char *identifier;
    } types[] = {{Tarvik::Code128, "GS1-128", "]C1"},
                 {Tarvik::DataMatrix, "GS1 Data Matrix", "]d2"},
                 {Tarvik::QRCode, "GS1 QR Code", "]Q3"}};
    const struct
    {
        const char *name;
        const char *elementString;
        // What the reader should return: the identifiers without brackets, and a separator only
        // where another element string follows one of variable length. A batch at the end has
        // none. The literals are split after \x1D because a hexadecimal escape takes in the digits
        // that follow it.
        QByteArray content;
    } strings[] = {
        {"GTIN, expiry, batch", "(01)09506000134352(17)201225(10)ABC123",
         QByteArray("010950600013435217201225"
                    "10ABC123")},
        {"batch, then expiry", "(10)ABC123(17)201225",
         QByteArray("10ABC123\x1D"
                    "17201225")},
        {"serial, batch, weight", "(21)abc(10)12345(3103)000185",
         QByteArray("21abc\x1D"
                    "1012345\x1D"
                    "3103000185")},
        {"SSCC", "(00)106141412345678908", QByteArray("00106141412345678908")},
        {"percent sign in alphanumeric data", "(10)AB%12", QByteArray("10AB%12")},
    };
    for (const auto &type : types) {
        for (const auto &string : strings) {
            QTest::addRow("%s: %s", type.name, string.name)
                << int(type.type) << QString::fromLatin1(string.elementString) << string.content
                << QString::fromLatin1(type.identifier);
        }
    }
}

void TestSymbolOptions::gs1RoundTrip()
{
    QFETCH(int, type);
    QFETCH(QString, elementString);
    QFETCH(QByteArray, content);
    QFETCH(QString, identifier);

    SymbolOptions options;
    options.setGs1(true);
    const Symbol made = encode(Tarvik::BarcodeType(type), elementString, options);
    // Checked first, so that a refusal shows the encoder's message instead of failing later in the
    // reader.
    QVERIFY2(!made.image.isNull(), qPrintable(made.errorString));
    const TestSupport::ReaderResult result
        = TestSupport::readSymbol(made.image, readerFormat(Tarvik::BarcodeType(type)));
    // This proves the leading FNC1 is there: without it the same data would be reported as ]C0,
    // ]d1 or ]Q1.
    QCOMPARE(QString::fromStdString(result.symbologyIdentifier()), identifier);
    // Only the row with AB%12 in a QR Code comes here. The image has one pixel per module, so it
    // is enlarged four times for zbar; scaled() repeats pixels by default and keeps the edges
    // sharp.
    if (type == Tarvik::QRCode && content.contains('%')) {
        // A percent sign is doubled in alphanumeric mode after FNC1 (ISO/IEC 18004, 7.4.8.1).
        QCOMPARE(TestSupport::readWithZbar(made.image.scaled(made.image.size() * 4)), content);
        // Reached after zbar has confirmed the content. QSKIP leaves the function, so the rest of
        // the test does not run for this row.
        if (TestSupport::resultBytes(result) != content)
            QSKIP("ZXing 1.4 reads \"%%\" after FNC1 as '%' and drops the rest");
    }
    QCOMPARE(TestSupport::resultBytes(result), content);
    // zbar reads GS1-128 as well, leaving out the leading FNC1 as the standard asks.
    if (type == Tarvik::Code128)
        QCOMPARE(TestSupport::readWithZbar(made.image.scaled(3 * made.image.width(), 80)), content);

    // Bad data gives no symbol, whichever the symbology.
    const Symbol refused = encode(Tarvik::BarcodeType(type), QStringLiteral("(01)09506000134353"), options);
    // The weighted sum of 0950600013435 is 78, so the check digit must be 2, as in the GTIN of the
    // rows; the 3 here has to be refused. The message names the element string at fault by its
    // identifier.
    QVERIFY(refused.image.isNull());
    QCOMPARE(refused.errorString, QStringLiteral("(01): check digit is 3, expected 2"));
}

QTEST_MAIN(TestSymbolOptions)
#include "tst_symboloptions.moc"
