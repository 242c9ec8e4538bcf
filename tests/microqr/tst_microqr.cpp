/*
 * Checks the Micro QR encoder from two sides: the symbols it makes must be read back by ZXing with
 * the payload's bytes, and what it cannot encode must be refused with an exact error and reason.
 * Payloads go straight to encodeMicroQr first, where the grid or the error can be looked at. The
 * reading tests then build the symbol again through the public Barcode class and hand its image to
 * the reader. Expected sizes come from the standard's capacities and from zint's choices.
 */
#include "microqrbarcode_p.h"
#include "symbolreader.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace Tarvik;

namespace {

// Version and level pass through unchanged, so the tables' 0 and -1 reach the encoder as its marks
// for the smallest symbol and the default level.
SymbolOptions optionsOf(int version, int level)
{
    SymbolOptions options;
    options.setVersion(version);
    options.setErrorCorrectionLevel(level);
    return options;
}

// M1 to M4 are 11 to 17 modules a side.
int versionOf(const ModuleGrid &grid)
{
    // The grid's width leaves out the quiet zone: a side of 11 gives (11 - 9) / 2 = 1 and a side
    // of 17 gives 4. With the four quiet modules counted in, the result would be two too high.
    return (grid.width() - 9) / 2;
}

} // namespace

// Qt Test pairs each slot with the _data slot of the same name and runs it once for each row of
// that table, so the two must be renamed together.
class TestMicroQr : public QObject
{
    Q_OBJECT

private slots:
    void readBack_data();
    void readBack();
    void smallestAsZintChooses_data();
    void smallestAsZintChooses();
    void refused_data();
    void refused();
};

void TestMicroQr::readBack_data()
{
    // A QVariant lets text and raw bytes share one table; the type it holds decides later which
    // setData is called.
    QTest::addColumn<QVariant>("payload");
    QTest::addColumn<int>("version"); // asked for, 0 for the smallest
    QTest::addColumn<int>("level"); // asked for, -1 for the default
    QTest::addColumn<int>("symbolVersion");
    QTest::addColumn<QByteArray>("decoded");

    // ISO/IEC 18004, table 7: M1 holds 5 digits, M2-L 10 digits or 6 letters, M3-L
    // 23 digits or 9 bytes, M4-L 35 digits or 15 bytes.
    QTest::newRow("5 digits: M1") << QVariant(u"12345"_s) << 0 << -1 << 1 << "12345"_ba;
    QTest::newRow("6 digits: M2") << QVariant(u"123456"_s) << 0 << -1 << 2 << "123456"_ba;
    QTest::newRow("letters: M2") << QVariant(u"TARVIK"_s) << 0 << -1 << 2 << "TARVIK"_ba;
    QTest::newRow("lower case: M3") << QVariant(u"tarvik"_s) << 0 << -1 << 3 << "tarvik"_ba;
    // 3 * 10 + 5 = 35 digits, which fills M4 at level L; refused_data has the row with one digit
    // more.
    QTest::newRow("35 digits: M4") << QVariant(u"0123456789"_s.repeated(3) + u"01234"_s) << 0 << -1 << 4
                                   << "0123456789012345678901234567890123"
                                      "4"_ba;
    QTest::newRow("15 bytes: M4") << QVariant(u"Tarvik micro QR"_s) << 0 << -1 << 4 << "Tarvik micro QR"_ba;
    // The byte literal is split before the e because a hex escape takes in all the hex digits
    // after it, and the e would become part of the escape for 0xdf. The text literal needs no
    // split, as its escapes take exactly four digits.
    QTest::newRow("Latin-1 text") << QVariant(u"Gr\u00fc\u00dfe"_s) << 0 << -1 << 3
                                  << "Gr\xfc\xdf"
                                     "e"_ba;
    // The length is given because a QByteArray made from the bare literal would end at the NUL and
    // hold only "A".
    QTest::newRow("bytes with NUL") << QVariant(QByteArray("A\0B", 3)) << 0 << -1 << 3
                                    << QByteArray("A\0B", 3);
    // Five digits would fit M1, so a 4 here shows that a version asked for wins over the smallest.
    QTest::newRow("version 4 asked for") << QVariant(u"12345"_s) << 4 << -1 << 4 << "12345"_ba;
    // Three digits would fit M1, but M1 offers no level M, so the level alone moves the choice up
    // to M2.
    QTest::newRow("level M: from M2")
        << QVariant(u"123"_s) << 0 << int(SymbolOptions::LevelM) << 2 << "123"_ba;
    QTest::newRow("level Q: M4") << QVariant(u"123"_s) << 0 << int(SymbolOptions::LevelQ) << 4 << "123"_ba;
    QTest::newRow("M3 at level M") << QVariant(u"12345"_s) << 3 << int(SymbolOptions::LevelM) << 3
                                   << "12345"_ba;
}

void TestMicroQr::readBack()
{
    QFETCH(QVariant, payload);
    QFETCH(int, version);
    QFETCH(int, level);
    QFETCH(int, symbolVersion);
    QFETCH(QByteArray, decoded);
    const Encoded encoded = encodeMicroQr(payload, optionsOf(version, level));
    // On failure the encoder's own reason is printed, and the grid is not looked at after a
    // refusal.
    QVERIFY2(!encoded.isRefused(), qPrintable(encoded.errorString));
    QCOMPARE(versionOf(encoded.grid), symbolVersion);
    std::optional<Barcode> barcode = Barcode::create(MicroQRCode);
    barcode->setOptions(optionsOf(version, level));
    // Text and bytes must go in by their own overloads, or the row would not test the path it
    // names.
    if (payload.typeId() == QMetaType::QString)
        barcode->setData(payload.toString());
    else
        barcode->setData(payload.toByteArray());
    // A quiet zone of two modules.
    QCOMPARE(barcode->minimumSize(), QSizeF(encoded.grid.width() + 4, encoded.grid.height() + 4));
    const QImage symbol = barcode->toImage(barcode->minimumSize());
    const TestSupport::ReaderResult result
        = TestSupport::readSymbol(symbol, ZXing::BarcodeFormat::MicroQRCode);
    QVERIFY(result.isValid());
    // Raw bytes are compared, not text, so that a NUL or a Latin-1 byte such as 0xfc cannot be
    // lost or changed by a conversion.
    QCOMPARE(TestSupport::resultBytes(result), decoded);
}

// The side of the symbol that zint 2.11.1 chooses for the payload, M1 to M4 being 11
// to 17 modules: the rows of `zint -b 97 --dump -d DATA`. The mixed rows need a
// segment in each mode to fit the smaller symbol (libqrencode's own split, counting
// QR Code's longer segment headers, chose a version more for them).
void TestMicroQr::smallestAsZintChooses_data()
{
    QTest::addColumn<QString>("payload");
    QTest::addColumn<int>("zintSide");

    QTest::newRow("1 digit") << u"1"_s << 11;
    // The digit rows come in pairs around each limit: 5 and 6, 10 and 11, 23 and 24 digits, where
    // one more digit moves the symbol up a version.
    QTest::newRow("5 digits") << u"12345"_s << 11;
    QTest::newRow("6 digits") << u"123456"_s << 13;
    QTest::newRow("10 digits") << u"1234567890"_s << 13;
    QTest::newRow("11 digits") << u"12345678901"_s << 15;
    QTest::newRow("23 digits") << u"12345678901234567890123"_s << 15;
    QTest::newRow("24 digits") << u"123456789012345678901234"_s << 17;
    // M1 takes digits only, so even a single letter starts at M2, side 13.
    QTest::newRow("1 letter") << u"A"_s << 13;
    QTest::newRow("6 letters") << u"ABCDEF"_s << 13;
    QTest::newRow("7 letters") << u"ABCDEFG"_s << 15;
    QTest::newRow("14 letters") << u"ABCDEFGHIJKLMN"_s << 15;
    QTest::newRow("21 letters") << u"ABCDEFGHIJKLMNOPQRSTU"_s << 17;
    QTest::newRow("9 bytes") << u"abcdefghi"_s << 15;
    QTest::newRow("10 bytes") << u"abcdefghij"_s << 17;
    QTest::newRow("letters, digits") << u"ABC12345678"_s << 15;
    // Eight characters are more than the 6 letters M2 holds, so side 13 is reached only with the
    // letter and the digits in segments of their own.
    QTest::newRow("letter, 7 digits") << u"A1234567"_s << 13;
    QTest::newRow("digits, letters") << u"123AB"_s << 13;
    QTest::newRow("bytes, 2 digits") << u"Invoice 20"_s << 15;
    // As bytes alone this would be 11, more than the 9 that M3 holds; the four digits in a numeric
    // segment make it fit. The row "Invoice 2024" has the same four digits after 8 bytes instead
    // of 7 and needs M4.
    QTest::newRow("bytes, 4 digits") << u"Tarvik 2027"_s << 15;
    QTest::newRow("bytes, 12 digits") << u"abc123456789"_s << 15;
    QTest::newRow("8 bytes, 2 digits") << u"abcdefgh12"_s << 15;
    QTest::newRow("letters, 11 digits") << u"MQR 12345678901"_s << 15;
    QTest::newRow("letters, 9 digits") << u"ABCDEFGHIJ123456789"_s << 17;
    QTest::newRow("12 bytes, 2 digits") << u"Invoice 2024"_s << 17;
}

void TestMicroQr::smallestAsZintChooses()
{
    QFETCH(QString, payload);
    QFETCH(int, zintSide);
    const Encoded encoded = encodeMicroQr(payload, SymbolOptions());
    QVERIFY2(!encoded.isRefused(), qPrintable(encoded.errorString));
    // The side is compared first, then the symbol is read: a small symbol proves nothing if its
    // segments do not decode to the whole payload.
    QCOMPARE(encoded.grid.width(), zintSide);
    std::optional<Barcode> barcode = Barcode::create(MicroQRCode);
    barcode->setData(payload);
    const TestSupport::ReaderResult result = TestSupport::readSymbol(barcode->toImage(barcode->minimumSize()),
                                                                     ZXing::BarcodeFormat::MicroQRCode);
    QVERIFY(result.isValid());
    QCOMPARE(TestSupport::resultBytes(result), payload.toLatin1());
}

void TestMicroQr::refused_data()
{
    QTest::addColumn<QString>("payload");
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("level");
    QTest::addColumn<Barcode::Error>("error");
    QTest::addColumn<QString>("reason");

    // One digit more than M4 holds at level L, the lowest level, so no choice of version can help.
    QTest::newRow("36 digits") << u"1"_s.repeated(36) << 0 << -1 << Barcode::CapacityError
                               << u"the payload does not fit Micro QR Code: the largest symbol, M4, holds 35 "
                                  "digits, 21 letters and digits or 15 bytes at level L"_s;
    QTest::newRow("16 bytes") << u"tarvik micro qr!"_s << 0 << -1 << Barcode::CapacityError
                              << u"the payload does not fit Micro QR Code: the largest symbol, M4, holds 35 "
                                 "digits, 21 letters and digits or 15 bytes at level L"_s;
    // Ten bytes would fit M4 at level L, which holds 15; only the level asked for makes them too
    // many.
    QTest::newRow("10 bytes at level Q")
        << u"tarvik mqr"_s << 0 << int(SymbolOptions::LevelQ) << Barcode::CapacityError
        << u"the payload does not fit Micro QR Code: the largest symbol, M4, "
           "holds 21 digits, 13 letters and digits or 9 bytes at level Q"_s;
    QTest::newRow("6 digits in M1") << u"123456"_s << 1 << -1 << Barcode::CapacityError
                                    << u"the payload does not fit Micro QR Code M1 at level L"_s;
    // From here on the payload is a single digit, which leaves the options as the only ground for
    // a refusal.
    QTest::newRow("version 5") << u"1"_s << 5 << -1 << Barcode::UnsupportedOptionError
                               << u"Micro QR Code versions are 1 to 4 (M1 to M4), not 5"_s;
    // The message names the level by its number, 3, the value of LevelH.
    QTest::newRow("level H")
        << u"1"_s << 0 << int(SymbolOptions::LevelH) << Barcode::UnsupportedOptionError
        << u"error-correction level 3 is out of range: Micro QR Code (levels L, M and Q) "
           "takes 0 to 2"_s;
    QTest::newRow("M1 at level M") << u"1"_s << 1 << int(SymbolOptions::LevelM)
                                   << Barcode::UnsupportedOptionError
                                   << u"M1 has error detection only, no level M"_s;
    QTest::newRow("M3 at level Q") << u"1"_s << 3 << int(SymbolOptions::LevelQ)
                                   << Barcode::UnsupportedOptionError
                                   << u"level Q is for M4 only, not for M3"_s;
}

void TestMicroQr::refused()
{
    QFETCH(QString, payload);
    QFETCH(int, version);
    QFETCH(int, level);
    QFETCH(Barcode::Error, error);
    QFETCH(QString, reason);
    const Encoded encoded = encodeMicroQr(payload, optionsOf(version, level));
    QVERIFY(encoded.isRefused());
    QCOMPARE(encoded.error, error);
    // The whole text is compared, so a change of wording in the encoder has to be made in the
    // table too.
    QCOMPARE(encoded.errorString, reason);
}

// QImage needs no GUI application, so the test runs without a display.
QTEST_GUILESS_MAIN(TestMicroQr)
#include "tst_microqr.moc"
