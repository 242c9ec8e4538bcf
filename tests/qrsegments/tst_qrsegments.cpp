/*
 * Tests the splitting of a byte string into numeric, alphanumeric and 8-bit segments, and the QR
 * symbols encoded from it. Splits are compared with expected lists, and their cost in bits with
 * the cheapest one found by trying every assignment of modes to bytes. Whole symbols go through
 * encodeQrSegments() and image() to the ZXing reader, which must return the text that went in.
 * Positions and lengths in a segment count bytes of UTF-8, not characters.
 */
#include "qrsegments_p.h"
#include "qrsymbol_p.h"
#include "symbolreader.h"

#include <QTest>

#include <limits>

using namespace Qt::StringLiterals;
using namespace Tarvik;

namespace {

// The ECI assignment number of UTF-8. Being below 128 it takes one 8-bit designator, which
// everyVersionAndLevel() counts on in its 12 header bits.
constexpr unsigned utf8Eci = 26;

// The symbol with a light margin, as the reader expects a printed one.
QImage image(const ModuleGrid &grid)
{
    // One pixel a module, with the four light modules QR Code asks for on each side: 8 more in
    // width and height, and an offset of 4 when drawing.
    QImage image(grid.width() + 8, grid.height() + 8, QImage::Format_Grayscale8);
    image.fill(255);
    for (int y = 0; y < grid.height(); ++y) {
        for (int x = 0; x < grid.width(); ++x) {
            if (grid.isDark(x, y))
                image.setPixel(x + 4, y + 4, qRgb(0, 0, 0));
        }
    }
    return image;
}

// Whether a mode can encode the byte. Bytes of multi-byte UTF-8 characters fail both tests and are
// left to the 8-bit mode, which takes anything.
bool holds(QrMode mode, char c)
{
    if (mode == QrMode::Numeric)
        return c >= '0' && c <= '9';
    if (mode == QrMode::Alphanumeric)
        return QByteArrayView("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:").contains(c);
    return true;
}

// The fewest bits of every assignment of a mode to each byte, one segment per run of
// equal modes.
int fewestBitsByTrial(QByteArrayView bytes, int version)
{
    int fewest = std::numeric_limits<int>::max();
    // Three modes a byte make 3^n assignments: 59049 for ten bytes. An int holds them up to 19
    // bytes, so the texts must stay short.
    int assignments = 1;
    for (qsizetype i = 0; i < bytes.size(); ++i)
        assignments *= 3;
    for (int assignment = 0; assignment < assignments; ++assignment) {
        QList<QrSegment> segments;
        bool valid = true;
        // The assignment number is read as base-3 digits, lowest first, one for each byte: 5 = 2 +
        // 1 * 3 gives the first byte mode 2, the second mode 1 and the rest mode 0.
        for (int i = 0, rest = assignment; i < bytes.size() && valid; ++i, rest /= 3) {
            const QrMode mode = QrMode(rest % 3);
            valid = holds(mode, bytes[i]);
            // Equal neighbours share a segment, and so pay for one header only.
            if (!segments.isEmpty() && segments.back().mode == mode)
                ++segments.back().length;
            else
                segments.append({mode, i, 1});
        }
        if (valid)
            fewest = std::min(fewest, qrDataBits(segments, version));
    }
    return fewest;
}

} // namespace

class TestQrSegments : public QObject
{
    Q_OBJECT

private slots:
    void segments_data();
    void segments();
    void fewerModes_data();
    void fewerModes();
    void fewestBits_data();
    void fewestBits();
    void everyVersionAndLevel();
    void versionTooSmall();
};

void TestQrSegments::segments_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("version");
    QTest::addColumn<QList<QrSegment>>("segments");

    using enum QrMode;
    QTest::newRow("digits amid text") << u"Preis 1234567890 €"_s.toUtf8() << 1
                                      << QList<QrSegment> {{Byte, 0, 6}, {Numeric, 6, 10}, {Byte, 16, 4}};
    // In version 1 the digits cost 24 bits either way, as three bytes or as a 14-bit header and 10
    // bits of data, but leaving 8-bit mode would need a second 8-bit header after them.
    QTest::newRow("few digits stay in 8-bit")
        << u"für 123 €"_s.toUtf8() << 1 << QList<QrSegment> {{Byte, 0, 12}};
    QTest::newRow("capitals and digits")
        << u"HTTPS://EXAMPLE.ORG/ÄÖÜ/12345678901234"_s.toUtf8() << 1
        << QList<QrSegment> {{Alphanumeric, 0, 20}, {Byte, 20, 7}, {Numeric, 27, 14}};
    // 300 bytes exceed the 255 an 8-bit count holds up to version 9, not from 10 on.
    const QByteArray long8Bit = u"é"_s.toUtf8().repeated(150);
    QTest::newRow("8-bit run split at version 9")
        << long8Bit << 9 << QList<QrSegment> {{Byte, 0, 255}, {Byte, 255, 45}};
    QTest::newRow("8-bit run whole at version 10") << long8Bit << 10 << QList<QrSegment> {{Byte, 0, 300}};
}

void TestQrSegments::segments()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, version);
    QFETCH(QList<QrSegment>, segments);
    QCOMPARE(fewestBitSegments(bytes, version), segments);
}

// Micro QR Code's headers: M2's (digits and alphanumerics only, headers of 5 and 4
// bits) and M3's (7, 6 and 6 bits), where a short run of digits pays for its own
// segment sooner than in QR Code.
void TestQrSegments::fewerModes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QrHeaderBits>("headerBits");
    QTest::addColumn<QList<QrSegment>>("segments");

    using enum QrMode;
    // Header bits for digits, alphanumerics and bytes in turn; -1 marks a mode the symbol lacks.
    // "A1234567" then costs 4 + 6 and 5 + 24 bits, 39 in all, against 48 as one alphanumeric
    // segment.
    const QrHeaderBits m2 {5, 4, -1};
    const QrHeaderBits m3 {7, 6, 6};
    QTest::newRow("M2: letter and digits")
        << "A1234567"_ba << m2 << QList<QrSegment> {{Alphanumeric, 0, 1}, {Numeric, 1, 7}};
    // A byte that no available mode can hold leaves the whole result empty, not just its own
    // segment.
    QTest::newRow("M2: no mode for lower case") << "A1b"_ba << m2 << QList<QrSegment>();
    QTest::newRow("M3: two digits after bytes")
        << "Invoice 20"_ba << m3 << QList<QrSegment> {{Byte, 0, 8}, {Numeric, 8, 2}};
    // The literal is in two parts because a hex escape runs on over hex digits: in one part, \x01B
    // would be the single byte 0x1B.
    QTest::newRow("M3: a control byte") << "A\x01"
                                           "B"_ba
                                        << m3 << QList<QrSegment> {{Byte, 0, 3}};
}

void TestQrSegments::fewerModes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QrHeaderBits, headerBits);
    QFETCH(QList<QrSegment>, segments);
    QCOMPARE(fewestBitSegments(bytes, headerBits), segments);
}

void TestQrSegments::fewestBits_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("version");

    // The first version of each of the three ranges in which QR Code's character counts have the
    // same width.
    for (const int version : {1, 10, 27}) {
        for (const char *text :
             {"a1234567b", "AB12CD345E", "1A2B3C4D5E", "ab:12345:", "0123/ABC9x", "Ä12345AB"})
            QTest::addRow("%s, version %d", text, version) << QByteArray(text) << version;
    }
}

// Against every way of putting the bytes into segments.
void TestQrSegments::fewestBits()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, version);
    // Costs are compared rather than segments, since different splits may tie for the fewest bits.
    QCOMPARE(qrDataBits(fewestBitSegments(bytes, version), version), fewestBitsByTrial(bytes, version));
}

// The fullest 8-bit payload of each version and level, behind the ECI header: its
// symbol has the version's size and reads back; one byte more does not fit.
void TestQrSegments::everyVersionAndLevel()
{
    for (int version = 1; version <= 40; ++version) {
        for (int level = 0; level < 4; ++level) {
            const int countBits = version <= 9 ? 8 : 16;
            // Subtracts the ECI header (4 + 8 bits), the mode indicator and the count. These make
            // 24 or 32 bits, so the division leaves no remainder and the payload fills the symbol
            // to its last bit: version 1 at level L has 19 codewords, 152 bits, and takes 16
            // bytes.
            const int fullest = (8 * qrDataCodewords(version, level) - 12 - 4 - countBits) / 8;
            // Starts with a two-byte character so that the reader has to heed the ECI, then fills
            // up with single bytes to hit the length exactly. Small letters fit only the 8-bit
            // mode, which keeps the payload in one segment.
            QByteArray bytes = u"é"_s.toUtf8();
            for (int i = 0; bytes.size() < fullest; ++i)
                bytes.append(char('a' + i % 26));
            const ModuleGrid grid = encodeQrSegments(bytes, utf8Eci, version, level);
            QCOMPARE(grid.width(), 17 + 4 * version);
            const TestSupport::ReaderResult result
                = TestSupport::readImage(image(grid), ZXing::BarcodeFormat::QRCode);
            QVERIFY2(result.isValid(), qPrintable(u"version %1, level %2"_s.arg(version).arg(level)));
            QCOMPARE(TestSupport::resultText(result), QString::fromUtf8(bytes));
            QCOMPARE(QString::fromStdString(result.ecLevel()), QString(QChar(u"LMQH"[level])));
            QVERIFY(encodeQrSegments(bytes + 'a', utf8Eci, version, level).isEmpty());
        }
    }
}

void TestQrSegments::versionTooSmall()
{
    // 60 bytes: version 4 at level M, not version 3.
    const QByteArray euros = u"€"_s.repeated(20).toUtf8();
    // Version 0 asks for the smallest version that fits, here 17 + 4 * 4 = 33 modules wide. A
    // version given by number is kept, even when larger than needed, and is not raised when too
    // small: the grid is then empty.
    QCOMPARE(encodeQrSegments(euros, utf8Eci, 0, 1).width(), 33);
    QVERIFY(encodeQrSegments(euros, utf8Eci, 3, 1).isEmpty());
    QCOMPARE(encodeQrSegments(euros, utf8Eci, 7, 1).width(), 45);
}

QTEST_GUILESS_MAIN(TestQrSegments)
#include "tst_qrsegments.moc"
