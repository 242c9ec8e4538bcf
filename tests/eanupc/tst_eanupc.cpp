/*
 * Checks the EAN and UPC encoders in four ways: against module strings from Zint, by reading the
 * rendered symbols back with ZXing and zbar, by the exact refusals of bad payloads, and by
 * measuring pixels of the finished images. Most slots take their rows from the slot of the same
 * name ending in _data, which runs first and builds the table. The payload checks call the encoder
 * functions directly through encode(), while the quiet zone and text layout checks go through
 * Barcode, where margins and text are added to the bare modules.
 */
#include "eanupc_p.h"
#include "gridrenderer_p.h"
#include "symbologies_p.h"
#include "symbolreader.h"
#include "zbarreader.h"

#include <QPainter>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace Tarvik;

namespace {

// Turns the symbology column of a row into an encoder. A name other than the three compared here
// falls through to UPC-E, so a misspelt name in a row shows up as a wrong symbol or message and
// not as an unknown name.
EncodeFunction encoderNamed(const QString &name)
{
    if (name == u"ean13")
        return &encodeEan13;
    if (name == u"ean8")
        return &encodeEan8;
    if (name == u"upca")
        return &encodeUpcA;
    return &encodeUpcE;
}

// Calls the encoder with default options and returns its result as it is, refused or not. Callers
// look at isRefused() before they use the grid.
Encoded encode(const QString &symbology, const QString &payload)
{
    return encoderNamed(symbology)(payload, SymbolOptions());
}

// The grid's one row as '1' for dark and '0' for light modules, quiet zone left out.
QString modules(const ModuleGrid &grid)
{
    // Reads row 0 alone, which is enough for a linear symbol: the bars' height is not part of the
    // grid. The result has one character per module, 67 of them for an EAN-8.
    QString row;
    for (int x = 0; x < grid.width(); ++x)
        row += grid.isDark(x, 0) ? u'1' : u'0';
    return row;
}

// Fixes black on white, so the readers' results do not depend on default colours.
QImage image(const Encoded &encoded)
{
    return renderImage(encoded.grid, Qt::black, Qt::white);
}

// Makes a comparison that ignores the order of the lines, since zbar reports a symbol and its
// add-on on separate lines. "96385074\n12" and "12\n96385074" both come out as "12\n96385074".
QByteArray sortedLines(QByteArray lines)
{
    QList<QByteArray> split = lines.split('\n');
    std::sort(split.begin(), split.end());
    return split.join('\n');
}

} // namespace

// Qt Test runs a slot once for each row that its _data partner adds. The fetched column names and
// types must match the ones added there, or the row fails at run time.
class TestEanUpc : public QObject
{
    Q_OBJECT

private slots:
    void checkDigit_data();
    void checkDigit();
    void upcEForms_data();
    void upcEForms();
    void upcEExpansionRoundTrip();
    void sameAsZint_data();
    void sameAsZint();
    void readBack_data();
    void readBack();
    void quietZones_data();
    void quietZones();
    void bytesAsText();
    void text_data();
    void text();
    void refused_data();
    void refused();
    void textLayout_data();
    void textLayout();
};

// The digits are given without their check digit, and in lengths from 7 to 13. The weights 3 and 1
// alternate from the right, so an even and an odd length start with different weights on the left.
void TestEanUpc::checkDigit_data()
{
    QTest::addColumn<QString>("digits");
    QTest::addColumn<int>("check");

    // From the right, with weights 3, 1, 3 and so on: 9+9+9+3+9+1+24+3+18+0+0+4 = 89, and 1 more
    // makes 90.
    QTest::newRow("EAN-13 400638133393") << u"400638133393"_s << 1;
    // 21+0+15+8+9+6+27 = 86, and 4 more makes 90.
    QTest::newRow("EAN-8 9638507") << u"9638507"_s << 4;
    QTest::newRow("UPC-A 03600029145") << u"03600029145"_s << 2;
    QTest::newRow("ITF-14 1234567890123") << u"1234567890123"_s << 1;
    // A sum that is already a multiple of ten must give 0, where a plain "ten minus the remainder"
    // would give 10.
    QTest::newRow("all zeros") << u"0000000"_s << 0;
}

void TestEanUpc::checkDigit()
{
    QFETCH(QString, digits);
    QFETCH(int, check);
    QCOMPARE(EanUpc::checkDigit(digits), check);
}

// Both columns leave out the check digit: 11 digits of UPC-A against the number system and six
// digits of UPC-E. A null upcE says that the number has no such form.
void TestEanUpc::upcEForms_data()
{
    QTest::addColumn<QString>("upcA");
    QTest::addColumn<QString>("upcE");

    // The four zero-suppression rules, by the last digit of the UPC-E form.
    QTest::newRow("manufacturer x0000 ... 0-2") << u"01200000345"_s << u"0123450"_s;
    // Manufacturer 12200 and product 00345: the form holds 12, then 345, then the manufacturer's
    // third digit, 2, which also selects the rule.
    QTest::newRow("manufacturer ending 200") << u"01220000345"_s << u"0123452"_s;
    // Manufacturer 12300 and product 00045: the form holds 123, then 45, and ends in 3 to mark the
    // rule.
    QTest::newRow("manufacturer ending 00, product 000xx") << u"01230000045"_s << u"0123453"_s;
    QTest::newRow("manufacturer ending 0, product 0000x") << u"01234000005"_s << u"0123454"_s;
    QTest::newRow("product 0000 and 5-9") << u"01234500007"_s << u"0123457"_s;
    // The number system digit stays in front and takes no part in the rules: 23456 and 00008
    // shorten to 234568 just as they would behind a 0.
    QTest::newRow("number system 1") << u"12345600008"_s << u"1234568"_s;
    // Manufacturer 12000 and product 00045 suit two rules, which would give 0120450 and 0120453.
    // Both expand to the same number, and the first rule has to win so that a number has a single
    // form.
    QTest::newRow("rule 1 before rule 3") << u"01200000045"_s << u"0120450"_s;
    QTest::newRow("number system 3") << u"31234500007"_s << QString();
    QTest::newRow("no run of zeros") << u"03600029145"_s << QString();
    // The product digit becomes the last digit of the form, and 3 there already selects another
    // rule: 0123453 would expand to 01230000045, a different number.
    QTest::newRow("product 0000 and 1-4") << u"01234500003"_s << QString();
}

void TestEanUpc::upcEForms()
{
    QFETCH(QString, upcA);
    QFETCH(QString, upcE);
    const std::optional<QString> compressed = EanUpc::compressUpcA(upcA);
    // A missing form becomes a null string, so one comparison covers the rows with a form and the
    // rows without.
    QCOMPARE(compressed.value_or(QString()), upcE);
    // The way back shows that the form stands for the number it came from, not just that it
    // matches the table.
    if (compressed)
        QCOMPARE(EanUpc::expandUpcE(*compressed), upcA);
}

// Every UPC-E form of number system 0 expands to a UPC-A number whose own UPC-E
// form stands for the same number.
void TestEanUpc::upcEExpansionRoundTrip()
{
    // A step of 7 shares no factor with 10, so the last digit runs through all ten values and
    // reaches each zero-suppression rule, with 142858 numbers tried in place of a million.
    for (int digits = 0; digits < 1000000; digits += 7) {
        const QString upcE = u'0' + QString::number(digits).rightJustified(6, u'0');
        const QString upcA = EanUpc::expandUpcE(upcE);
        const std::optional<QString> compressed = EanUpc::compressUpcA(upcA);
        QVERIFY2(compressed, qPrintable(upcE));
        // The expansions are compared and not the forms, because two forms can stand for one
        // number. 0120043 expands to 01200000004, which shortens to 0120040.
        QCOMPARE(EanUpc::expandUpcE(*compressed), upcA);
    }
}

// The payloads come with and without their check digit, so both ways of giving a number must lead
// to the same modules. With an add-on the string holds the symbol, 9 light modules of gap, then 20
// or 47 modules: EAN-8 with two digits has 67 + 9 + 20 = 96.
void TestEanUpc::sameAsZint_data()
{
    QTest::addColumn<QString>("symbology");
    QTest::addColumn<QString>("payload");
    QTest::addColumn<QString>("zintModules");

    // Zint 2.11.1, `zint -b <type> --addongap=9 --dump -d <payload>` (13 EAN-13 and
    // EAN-8, 34 UPC-A, 37 UPC-E), the trailing padding of its last hexadecimal digit cut.
    QTest::newRow("EAN-8") << u"ean8"_s << u"9638507"_s
                           << u"1010001011010111101111010110111010101001110111001010001001011100101"_s;
    QTest::newRow("EAN-8 +12") << u"ean8"_s << u"96385074+12"_s
                               << u"10100010110101111011110101101110101010011101110010100010010111001010"
                                  "0000000010110011001010010011"_s;
    QTest::newRow("EAN-8 +51995") << u"ean8"_s << u"55123457+51995"_s
                                  << u"10101100010110001001100100100110101010000101011100100111010001001010"
                                     "000000001011011000101011001101000101101001011101011000"
                                     "1"_s;
    QTest::newRow("UPC-A") << u"upca"_s << u"03600029145"_s
                           << u"10100011010111101010111100011010001101000110101010110110011101001100"
                              "110101110010011101101100101"_s;
    QTest::newRow("UPC-A +12") << u"upca"_s << u"036000291452+12"_s
                               << u"10100011010111101010111100011010001101000110101010110110011101001100"
                                  "110101110010011101101100101000000000101100110010100100"
                                  "11"_s;
    QTest::newRow("UPC-A +51995") << u"upca"_s << u"725272730706+51995"_s
                                  << u"10101110110010011011000100100110111011001001101010100010010000101110"
                                     "010100010011100101010000101000000000101101100010101100110100010110100"
                                     "101110101100"
                                     "01"_s;
    QTest::newRow("UPC-E") << u"upce"_s << u"0123456"_s
                           << u"101011001100100110111101001110101110010101111010101"_s;
    QTest::newRow("UPC-E +51995") << u"upce"_s << u"01234565+51995"_s
                                  << u"10101100110010011011110100111010111001010111101010100000000010110110"
                                     "001010110011010001011010010111010110001"_s;
    // Number system 1 is not written as a digit of its own; it swaps the parities of the six
    // digits, so this row covers patterns that the number system 0 rows do not.
    QTest::newRow("UPC-E number system 1 +12")
        << u"upce"_s << u"12345670+12"_s
        << u"10100100110111101010001101110010000101001000101010100000000010"
           "110011001010010011"_s;
    QTest::newRow("EAN-13 +12") << u"ean13"_s << u"4006381333931+12"_s
                                << u"10100011010100111010111101111010001001011001101010100001010000101000"
                                   "010111010010000101100110101000000000101100110010100100"
                                   "11"_s;
    QTest::newRow("EAN-13 +51995") << u"ean13"_s << u"9780306406157+51995"_s
                                   << u"10101110110001001010011101111010100111010111101010101110011100101010"
                                      "000110011010011101000100101000000000101101100010101100110100010110100"
                                      "101110101100"
                                      "01"_s;
}

void TestEanUpc::sameAsZint()
{
    QFETCH(QString, symbology);
    QFETCH(QString, payload);
    QFETCH(QString, zintModules);
    const Encoded encoded = encode(symbology, payload);
    // Checked before the grid, so that a refusal is reported with the encoder's own reason and not
    // as a difference between module strings.
    QVERIFY2(!encoded.isRefused(), qPrintable(encoded.errorString));
    QCOMPARE(modules(encoded.grid), zintModules);
}

// The payload is what the encoder gets and decoded is what a reader should find, check digit
// included. The expected text for ZXing is still adapted in readBack(), while the zbar column is
// compared as it stands.
void TestEanUpc::readBack_data()
{
    QTest::addColumn<QString>("symbology");
    QTest::addColumn<QString>("payload");
    QTest::addColumn<ZXing::BarcodeFormat>("format");
    QTest::addColumn<QString>("decoded");
    // UPC as zbar reports it, as EAN-13; null where zbar reads none, not even zint's.
    QTest::addColumn<QByteArray>("zbarDecoded");

    using F = ZXing::BarcodeFormat;
    QTest::newRow("EAN-8") << u"ean8"_s << u"9638507"_s << F::EAN8 << u"96385074"_s << "96385074"_ba;
    QTest::newRow("EAN-8 zeros") << u"ean8"_s << u"00000000"_s << F::EAN8 << u"00000000"_s << "00000000"_ba;
    QTest::newRow("UPC-A") << u"upca"_s << u"03600029145"_s << F::UPCA << u"036000291452"_s
                           << "0036000291452"_ba;
    QTest::newRow("UPC-A 725272730706")
        << u"upca"_s << u"725272730706"_s << F::UPCA << u"725272730706"_s << "0725272730706"_ba;
    // zbar expands UPC-E: 0123456 stands for 01234500006 with check digit 5, and the 0 that makes
    // UPC-A an EAN-13 goes in front.
    QTest::newRow("UPC-E") << u"upce"_s << u"0123456"_s << F::UPCE << u"01234565"_s << "0012345000065"_ba;
    QTest::newRow("UPC-E from UPC-A")
        << u"upce"_s << u"012345000065"_s << F::UPCE << u"01234565"_s << "0012345000065"_ba;
    QTest::newRow("UPC-E number system 1")
        << u"upce"_s << u"1234567"_s << F::UPCE << u"12345670"_s << QByteArray();
    for (int last = 0; last < 10; ++last) {
        // Each last digit selects another zero-suppression rule and parity.
        const QString upcE = u"065432"_s + QChar(u'0' + last);
        const QString upcA = EanUpc::expandUpcE(upcE);
        const QString check = QString::number(EanUpc::checkDigit(upcA));
        // For last = 3 the form 0654323 expands to 06540000032 with check digit 6. ZXing should
        // then find 06543236 and zbar 0065400000326.
        QTest::addRow("UPC-E %s", qPrintable(upcE))
            << u"upce"_s << upcE << F::UPCE << upcE + check << (u'0' + upcA + check).toLatin1();
    }
}

// Reads the symbol alone first, with ZXing and then zbar, and after that once more with each of
// four add-ons. The plain reading has to come first because the add-on results are built from the
// same expected texts.
void TestEanUpc::readBack()
{
    QFETCH(QString, symbology);
    QFETCH(QString, payload);
    QFETCH(ZXing::BarcodeFormat, format);
    QFETCH(QString, decoded);
    QFETCH(QByteArray, zbarDecoded);
    const Encoded encoded = encode(symbology, payload);
    QVERIFY2(!encoded.isRefused(), qPrintable(encoded.errorString));
    const QImage symbol = image(encoded);
    const TestSupport::ReaderResult result = TestSupport::readSymbol(symbol, format);
    QVERIFY(result.isValid());
    const bool upc = format == ZXing::BarcodeFormat::UPCA || format == ZXing::BarcodeFormat::UPCE;
    // UPC texts pass through upcReaderText() for the form in which the ZXing in use reports them;
    // EAN texts are compared unchanged.
    const QString readerText = upc ? TestSupport::upcReaderText(decoded) : decoded;
    QCOMPARE(TestSupport::resultText(result), readerText);
    // Within its own quiet zones only.
    const std::optional<QByteArray> zbarRead
        = TestSupport::readWithZbar(symbol.scaled(3 * symbol.width(), 80));
    // An unread symbol gives an empty array, which equals the null expected in rows that zbar
    // cannot read. Such a row would therefore fail if zbar did find something.
    QCOMPARE(zbarRead.value_or(QByteArray()), zbarDecoded);

    // With each add-on, which zbar reports as a symbol of its own.
    for (const QString &addOn : {u"07"_s, u"12"_s, u"51995"_s, u"90000"_s}) {
        // A two-digit and a five-digit add-on follow after a plus sign. 07 has a leading zero that
        // must survive.
        const Encoded withAddOn = encode(symbology, payload + u'+' + addOn);
        QVERIFY2(!withAddOn.isRefused(), qPrintable(withAddOn.errorString));
        const QImage both = image(withAddOn);
        // With Require the reader accepts the symbol only together with its add-on, so a valid
        // result shows that both parts were found.
        const TestSupport::ReaderResult read = TestSupport::readSymbol(
            both, format, TestSupport::ReaderOptions().setEanAddOnSymbol(ZXing::EanAddOnSymbol::Require));
        QVERIFY2(read.isValid(), qPrintable(addOn));
        QCOMPARE(TestSupport::resultText(read), TestSupport::addOnReaderText(readerText, addOn));
        // Where zbar cannot read the symbol by itself there is no pair of lines to compare, so the
        // zbar half is left out for these rows.
        if (zbarDecoded.isNull())
            continue;
        // The two extra settings switch on zbar's add-on decoders, one for two digits and one for
        // five.
        const std::optional<QByteArray> zbar = TestSupport::readWithZbar(
            both.scaled(3 * both.width(), 80), {u"-Sean2.enable"_s, u"-Sean5.enable"_s});
        QCOMPARE(sortedLines(zbar.value_or(QByteArray())),
                 sortedLines(zbarDecoded + '\n' + addOn.toLatin1()));
    }
}

void TestEanUpc::quietZones_data()
{
    QTest::addColumn<QString>("symbology");
    QTest::addColumn<QString>("payload");
    QTest::addColumn<QMargins>("quietZone");
    QTest::addColumn<int>("width"); // the modules between the quiet zones

    // GS1 General Specifications, figure 5.2.3.4-1; 5 modules right of an add-on.
    QTest::newRow("EAN-13") << u"ean13"_s << u"4006381333931"_s << QMargins(11, 0, 7, 0) << 95;
    QTest::newRow("EAN-8") << u"ean8"_s << u"9638507"_s << QMargins(7, 0, 7, 0) << 67;
    QTest::newRow("UPC-A") << u"upca"_s << u"03600029145"_s << QMargins(9, 0, 9, 0) << 95;
    QTest::newRow("UPC-E") << u"upce"_s << u"0123456"_s << QMargins(9, 0, 7, 0) << 51;
    // With an add-on the symbol's own right margin gives way to the 9-module gap, and the 5
    // modules follow the add-on: 7 + 96 + 5 = 108 modules in all.
    QTest::newRow("EAN-8 +12") << u"ean8"_s << u"9638507+12"_s << QMargins(7, 0, 5, 0) << 67 + 9 + 20;
    QTest::newRow("UPC-E +51995") << u"upce"_s << u"0123456+51995"_s << QMargins(9, 0, 5, 0) << 51 + 9 + 47;
}

// Goes through Barcode and not encode(), as the minimum size and the margins around the modules
// are what is measured here.
void TestEanUpc::quietZones()
{
    QFETCH(QString, symbology);
    QFETCH(QString, payload);
    QFETCH(QMargins, quietZone);
    QFETCH(int, width);
    std::optional<Barcode> barcode = Barcode::create(*Barcode::typeFromName(symbology));
    barcode->setData(payload);
    QCOMPARE(barcode->minimumSize(), QSizeF(quietZone.left() + width + quietZone.right(), 1));
    // At the minimum size one module is one pixel, so x below counts modules from the left edge of
    // the margin.
    const QImage image = barcode->toImage(barcode->minimumSize());
    for (int x = 0; x < image.width(); ++x) {
        // For EAN-8 with two add-on digits the image is 108 pixels wide, and x from 0 to 6 and
        // from 103 to 107 must be white.
        const bool quiet = x < quietZone.left() || x >= image.width() - quietZone.right();
        if (quiet)
            QCOMPARE(image.pixel(x, 0), qRgb(255, 255, 255));
    }
    // The guard bars open the symbol and the add-on or the end guard closes it.
    QCOMPARE(image.pixel(quietZone.left(), 0), qRgb(0, 0, 0));
    // The last dark module lies just inside the right margin. Together with the check on the left
    // this shows that the margins are no wider than expected, which white pixels alone could not.
    QCOMPARE(image.pixel(image.width() - quietZone.right() - 1, 0), qRgb(0, 0, 0));
}

// The encoders take bytes as well as text. Equal digits must give equal modules, and a letter
// among the bytes must be refused as a wrong character just as it is in text.
void TestEanUpc::bytesAsText()
{
    const Encoded bytes = encodeUpcA(QByteArray("036000291452+12"), SymbolOptions());
    QCOMPARE(modules(bytes.grid), modules(encode(u"upca"_s, u"036000291452+12"_s).grid));
    QCOMPARE(encodeUpcE(QByteArray("0123A56"), SymbolOptions()).error, Barcode::InvalidCharacterError);
}

// The text is what gets printed under the bars, so a missing check digit has to be filled in: a
// payload of 01234500006 becomes 0123456 with check digit 5.
void TestEanUpc::text_data()
{
    QTest::addColumn<QString>("symbology");
    QTest::addColumn<QString>("payload");
    QTest::addColumn<QString>("text");

    // The digits the layouts place: check digit included, UPC-E in its own form.
    QTest::newRow("EAN-13, check digit added") << u"ean13"_s << u"400638133393"_s << u"4006381333931"_s;
    QTest::newRow("EAN-8") << u"ean8"_s << u"9638507"_s << u"96385074"_s;
    QTest::newRow("UPC-A +12") << u"upca"_s << u"03600029145+12"_s << u"036000291452+12"_s;
    QTest::newRow("UPC-E from UPC-A") << u"upce"_s << u"01234500006"_s << u"01234565"_s;
}

void TestEanUpc::text()
{
    QFETCH(QString, symbology);
    QFETCH(QString, payload);
    QFETCH(QString, text);
    QCOMPARE(encode(symbology, payload).text.text, text);
}

// InvalidCharacterError stands for something that is not a digit where a digit belongs,
// InvalidDataError for digits in the wrong number or with the wrong meaning. The reasons are
// compared whole, so a change of wording in the encoders has to be repeated here.
void TestEanUpc::refused_data()
{
    QTest::addColumn<QString>("symbology");
    QTest::addColumn<QString>("payload");
    QTest::addColumn<Barcode::Error>("error");
    QTest::addColumn<QString>("reason");

    // These two sentences open several reasons, and some rows add what the right check digit would
    // have been.
    const QString ean8Takes = u"EAN-8 takes 7 digits, or 8 with a correct check digit"_s;
    const QString upcETakes = u"UPC-E takes number system 0 or 1 and six digits, with or without the check "
                              "digit, or a UPC-A number of 11 or 12 digits that has a UPC-E form"_s;
    QTest::newRow("EAN-8 wrong check digit") << u"ean8"_s << u"96385075"_s << Barcode::InvalidDataError
                                             << ean8Takes + u"; the check digit of 9638507 is 4"_s;
    QTest::newRow("EAN-8 too long") << u"ean8"_s << u"963850745"_s << Barcode::InvalidDataError << ean8Takes;
    QTest::newRow("EAN-8 too short") << u"ean8"_s << u"963850"_s << Barcode::InvalidDataError << ean8Takes;
    QTest::newRow("EAN-8 a letter") << u"ean8"_s << u"96385O7"_s << Barcode::InvalidCharacterError
                                    << ean8Takes;
    QTest::newRow("UPC-E a space") << u"upce"_s << u"0123 456"_s << Barcode::InvalidCharacterError
                                   << upcETakes;
    QTest::newRow("UPC-A wrong check digit")
        << u"upca"_s << u"036000291453"_s << Barcode::InvalidDataError
        << u"UPC-A takes 11 digits, or 12 with a correct check digit; the check digit of 03600029145 is 2"_s;
    QTest::newRow("UPC-A 13 digits") << u"upca"_s << u"0036000291452"_s << Barcode::InvalidDataError
                                     << u"UPC-A takes 11 digits, or 12 with a correct check digit"_s;
    // The check digit is right here, so the refusal must be about the missing short form and not
    // about the digits.
    QTest::newRow("UPC-E of a UPC-A number without a form")
        << u"upce"_s << u"036000291452"_s << Barcode::InvalidDataError
        << u"the UPC-A number 036000291452 has no UPC-E form: UPC-E holds only numbers of number system 0 "
           "or 1 whose manufacturer and product codes leave out a run of zeros"_s;
    QTest::newRow("UPC-E of a UPC-A number, wrong check digit")
        << u"upce"_s << u"012345000066"_s << Barcode::InvalidDataError
        << upcETakes + u"; the check digit of 01234500006 is 5"_s;
    // The reason names the UPC-A number as well, because the check digit of a UPC-E form is worked
    // out from its expansion.
    QTest::newRow("UPC-E wrong check digit")
        << u"upce"_s << u"01234566"_s << Barcode::InvalidDataError
        << upcETakes + u"; the check digit of 0123456 (UPC-A 01234500006) is 5"_s;
    QTest::newRow("UPC-E number system 2") << u"upce"_s << u"2123456"_s << Barcode::InvalidDataError
                                           << u"UPC-E takes number system 0 or 1, not 2"_s;
    QTest::newRow("UPC-E six digits") << u"upce"_s << u"123456"_s << Barcode::InvalidDataError << upcETakes;
    QTest::newRow("add-on of 3 digits") << u"ean13"_s << u"4006381333931+123"_s << Barcode::InvalidDataError
                                        << u"an add-on after '+' takes 2 or 5 digits, not 3"_s;
    // A plus sign promises an add-on, so nothing after it is a length of 0 and not a plain EAN-8.
    QTest::newRow("empty add-on") << u"ean8"_s << u"9638507+"_s << Barcode::InvalidDataError
                                  << u"an add-on after '+' takes 2 or 5 digits, not 0"_s;
    // The second plus sign counts as a character inside the add-on that is no digit, which is why
    // the error differs from the one for a wrong length.
    QTest::newRow("two add-ons") << u"upca"_s << u"03600029145+12+34"_s << Barcode::InvalidCharacterError
                                 << u"an add-on after '+' takes 2 or 5 digits"_s;
    QTest::newRow("letter in add-on") << u"ean13"_s << u"4006381333931+1x"_s << Barcode::InvalidCharacterError
                                      << u"an add-on after '+' takes 2 or 5 digits"_s;
    // Nothing stands before the plus sign, so the complaint is about the main number's length
    // although the add-on itself is fine.
    QTest::newRow("add-on alone") << u"ean13"_s << u"+12"_s << Barcode::InvalidDataError
                                  << u"EAN-13 takes 12 digits, or 13 with a correct check digit"_s;
}

void TestEanUpc::refused()
{
    QFETCH(QString, symbology);
    QFETCH(QString, payload);
    QFETCH(Barcode::Error, error);
    QFETCH(QString, reason);
    const Encoded encoded = encode(symbology, payload);
    QVERIFY(encoded.isRefused());
    QCOMPARE(encoded.error, error);
    QCOMPARE(encoded.errorString, reason);
}

// The module numbers start after the left margin. EAN-8's 32 is the first bar of the centre guard,
// 3 + 28 modules and one light one in; UPC-E's 46 is the first bar of the end guard, after 3 + 42
// and one light one; 104 and 60 are the widths 95 and 51 plus the gap of 9.
void TestEanUpc::textLayout_data()
{
    QTest::addColumn<QString>("symbology");
    QTest::addColumn<QString>("payload");
    QTest::addColumn<int>("guardFirst"); // a bar, in modules past the quiet zone, that reaches down
    QTest::addColumn<int>("dataFirst"); // where a digit that does not reach down begins
    QTest::addColumn<int>("addOnFirst"); // the add-on's first module, or -1
    QTest::addColumn<bool>("painted"); // through paint() rather than toImage()

    // UPC-A's number-system digit (modules 3 to 9) reaches down like the guards, while
    // EAN-13's second digit in the same place does not.
    QTest::newRow("UPC-A") << u"upca"_s << u"036000291452"_s << 6 << 10 << -1 << false;
    QTest::newRow("EAN-13") << u"ean13"_s << u"4006381333931"_s << 0 << 3 << -1 << false;
    QTest::newRow("EAN-8") << u"ean8"_s << u"96385074"_s << 32 << 3 << -1 << true;
    QTest::newRow("UPC-E") << u"upce"_s << u"01234565"_s << 46 << 3 << -1 << false;
    QTest::newRow("EAN-13 +51995") << u"ean13"_s << u"4006381333931+51995"_s << 0 << 3 << 104 << false;
    QTest::newRow("UPC-E +12 painted") << u"upce"_s << u"01234565+12"_s << 0 << 3 << 60 << true;
}

// The GS1 layouts: the guard bars reach below the others into the digits' band; an
// add-on's bars start below its digits; the symbol still reads with its text.
void TestEanUpc::textLayout()
{
    QFETCH(QString, symbology);
    QFETCH(QString, payload);
    QFETCH(int, guardFirst);
    QFETCH(int, dataFirst);
    QFETCH(int, addOnFirst);
    QFETCH(bool, painted);
    std::optional<Barcode> barcode = Barcode::create(*Barcode::typeFromName(symbology));
    barcode->setData(payload);
    barcode->setTextVisible(true);
    // Three pixels per module leave a middle pixel to sample, with a neighbour of the same module
    // on either side.
    const int scale = 3;
    const QSizeF size(barcode->minimumSize().width() * scale, 90);
    QImage image;
    if (painted) {
        image = QImage(size.toSize(), QImage::Format_ARGB32);
        QPainter painter(&image);
        barcode->paint(&painter, QRectF(QPointF(0, 0), size));
    } else {
        image = barcode->toImage(size);
    }
    QCOMPARE(image.size(), size.toSize());
    // A negative quietZone() means that the symbology's own margin is in use, and its left part
    // shifts the module numbers to image columns.
    const int left = barcode->quietZone() < 0 ? int(findSymbology(barcode->format())->quietZone.left()) : 0;
    // The first dark pixel from the top and the last of the bar that starts there.
    const auto bar = [&](int module) {
        // The middle pixel of the module. For UPC-A with a margin of 9, module 6 is sampled at (9
        // + 6) * 3 + 1 = 46, between 45 and 47.
        const int x = (left + module) * scale + 1;
        // A column with no dark pixel runs to the image height and gives an empty bar there, so
        // its top cannot be mistaken for 0.
        int top = 0;
        while (top < image.height() && qGray(image.pixel(x, top)) > 128)
            ++top;
        int bottom = top;
        while (bottom < image.height() && qGray(image.pixel(x, bottom)) < 128)
            ++bottom;
        return std::pair {top, bottom};
    };
    int dataBottom = -1;
    // Which of a digit's seven modules are dark depends on the digit, so the first column that is
    // dark from the top edge is taken. For a 0 starting at module 3 that is module 6.
    for (int module = dataFirst; module < dataFirst + 7 && dataBottom < 0; ++module) {
        if (bar(module).first == 0)
            dataBottom = bar(module).second;
    }
    QVERIFY(dataBottom > 0);
    QCOMPARE(bar(guardFirst).first, 0);
    // The guard has to end at least four modules, 12 pixels, below the data bars.
    QVERIFY(bar(guardFirst).second >= dataBottom + 4 * scale);
    if (addOnFirst >= 0) {
        // The add-on is the other way round: it starts more than 15 pixels down, leaving room for
        // its digits above, and ends level with the guard bars.
        QCOMPARE(bar(0).first, 0);
        QVERIFY(bar(addOnFirst).first > 5 * scale);
        QCOMPARE(bar(addOnFirst).second, bar(0).second);
    }
    // The image goes on a larger white page, so the reader gets 20 more light pixels on each side
    // than the symbol brings along.
    QImage page(image.width() + 40, image.height() + 40, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter(&page).drawImage(20, 20, image);
    const ZXing::BarcodeFormat format
        = ZXing::BarcodeFormatFromString(findSymbology(barcode->format())->readerFormat);
    const TestSupport::ReaderResult result = TestSupport::readImage(page, format);
    QVERIFY(result.isValid());
    // The reader is not asked for the add-on here, so the expected text is just the part before
    // the plus sign.
    const QString number = payload.section(u'+', 0, 0);
    const bool upc = format == ZXing::BarcodeFormat::UPCA || format == ZXing::BarcodeFormat::UPCE;
    QCOMPARE(TestSupport::resultText(result), upc ? TestSupport::upcReaderText(number) : number);
}

// A GUI application: the text is drawn with fonts.
QTEST_MAIN(TestEanUpc)
#include "tst_eanupc.moc"
