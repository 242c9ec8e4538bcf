#include "pdf417barcode_p.h"
#include "zxingonedbarcode_p.h"
#include "zxingwriter_p.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace Tarvik;

class TestZXingWriter : public QObject
{
    Q_OBJECT

private slots:
    void payloadToWString_data();
    void payloadToWString();
    void bitMatrixToImage();
    void translucentColoursPaintedOpaque_data();
    void translucentColoursPaintedOpaque();
};

void TestZXingWriter::payloadToWString_data()
{
    QTest::addColumn<QVariant>("payload");
    QTest::addColumn<std::wstring>("expected");

    QTest::newRow("text") << QVariant(u"Ab1"_s) << std::wstring(L"Ab1");
    QTest::newRow("text beyond the BMP: one code point") << QVariant(u"a😀"_s) << std::wstring{L'a', wchar_t(0x1F600)};
    QTest::newRow("lone surrogate: U+FFFD, as QString::toUcs4")
        << QVariant(QString(QChar(0xD800)) + u"x"_s) << std::wstring{wchar_t(0xFFFD), L'x'};
    QTest::newRow("text not trimmed") << QVariant(u" x\n"_s) << std::wstring(L" x\n");
    QTest::newRow("byte 0xE9 as U+00E9") << QVariant(QByteArray("\xe9")) << std::wstring{wchar_t(0xE9)};
    QTest::newRow("bytes 0x00 and 0xFF") << QVariant(QByteArray("\x00\xff", 2)) << std::wstring{wchar_t(0), wchar_t(0xFF)};
    QTest::newRow("neither text nor bytes") << QVariant(42) << std::wstring();
}

void TestZXingWriter::payloadToWString()
{
    QFETCH(QVariant, payload);
    QFETCH(std::wstring, expected);
    QVERIFY(Tarvik::payloadToWString(payload) == expected);
}

void TestZXingWriter::bitMatrixToImage()
{
    ZXing::BitMatrix matrix(3, 2);
    matrix.set(0, 0);
    matrix.set(2, 1);
    const QImage image = Tarvik::bitMatrixToImage(matrix, Qt::red, Qt::blue);
    QCOMPARE(image.size(), QSize(3, 2));
    QCOMPARE(image.format(), QImage::Format_ARGB32);
    const QList<QRgb> expected{0xffff0000, 0xff0000ff, 0xff0000ff, 0xff0000ff, 0xff0000ff, 0xffff0000};
    QList<QRgb> pixels;
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x)
            pixels << image.pixel(x, y);
    }
    QCOMPARE(pixels, expected);
    QVERIFY(Tarvik::bitMatrixToImage(ZXing::BitMatrix(), Qt::black, Qt::white).isNull());
}

void TestZXingWriter::translucentColoursPaintedOpaque_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("payload");

    QTest::newRow("PDF417") << int(Tarvik::PDF417) << u"Tarvik"_s;
    QTest::newRow("EAN-13") << int(Tarvik::EAN13) << u"4006381333931"_s;
}

void TestZXingWriter::translucentColoursPaintedOpaque()
{
    QFETCH(int, type);
    QFETCH(QString, payload);
    std::optional<Barcode> barcode = Barcode::create(BarcodeType(type));
    barcode->setData(payload);
    barcode->setForegroundColor(QColor(0, 0, 139, 100));
    barcode->setBackgroundColor(QColor(255, 255, 224, 50));
    const QImage image = barcode->toImage(barcode->minimumSize());
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    }
    QCOMPARE(colours, (QSet<QRgb>{qRgb(0, 0, 139), qRgb(255, 255, 224)}));
}

QTEST_GUILESS_MAIN(TestZXingWriter)
#include "tst_zxingwriter.moc"
