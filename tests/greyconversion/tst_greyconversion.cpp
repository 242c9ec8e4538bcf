/*
 * Checks toGrayscale8 against Qt's own conversion to Format_Grayscale8, pixel by pixel, over
 * palette, 16-bit and 32-bit images. Premultiplied 64-bit images take a separate path: opaque ones
 * are compared with Qt's result for the straight format, the others only for format and size. Each
 * data function builds its images, mostly from seeded random bytes, and QtTest hands them row by
 * row to the test of the same name.
 */
#include "greyconversion_p.h"

#include <QRandomGenerator>
#include <QTest>

using namespace Tarvik;

namespace {

// Random pixels in `format`, with `colours` random palette entries (alpha included)
// for the palette formats and rows whose width leaves padding.
QImage randomImage(QImage::Format format, int width, int height, int colours)
{
    // Seeding from the size makes every run produce the same picture: 37 by 5 gives the seed 1152.
    QRandomGenerator random(width * 31 + height);
    QImage image(width, height, format);
    if (colours > 0) {
        QList<QRgb> table;
        for (int i = 0; i < colours; ++i)
            table.append(random.generate());
        image.setColorTable(table);
    }
    for (int y = 0; y < height; ++y) {
        uchar *line = image.scanLine(y);
        // Runs over the padding too, so stray bytes after the last pixel are random rather than
        // zero. A 37-pixel Mono row needs 5 bytes but occupies 8.
        for (qsizetype i = 0; i < image.bytesPerLine(); ++i)
            line[i] = uchar(random.bounded(256));
    }
    return image;
}

} // namespace

class TestGreyConversion : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sameAsQt_data();
    void sameAsQt();
    void premultipliedRgba64_data();
    void premultipliedRgba64();
};

void TestGreyConversion::sameAsQt_data()
{
    QTest::addColumn<QImage>("image");
    QTest::newRow("Mono") << randomImage(QImage::Format_Mono, 37, 5, 2);
    QTest::newRow("MonoLSB") << randomImage(QImage::Format_MonoLSB, 37, 5, 2);
    QTest::newRow("Mono black and white") << [] {
        QImage image = randomImage(QImage::Format_Mono, 19, 3, 0);
        image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
        return image;
    }();
    // Random bytes reach 255 as indices, so the palette needs all 256 entries.
    QTest::newRow("Indexed8, full palette") << randomImage(QImage::Format_Indexed8, 23, 7, 256);
    QTest::newRow("Indexed8, short palette") << [] {
        QImage image(10, 4, QImage::Format_Indexed8);
        image.setColorTable({qRgb(10, 200, 30), qRgba(90, 20, 250, 128), qRgb(255, 255, 255)});
        for (int y = 0; y < image.height(); ++y) {
            // The remainder keeps every index between 0 and 2, inside the three-entry palette; x =
            // 9, y = 3 gives 0.
            for (int x = 0; x < image.width(); ++x)
                image.scanLine(y)[x] = uchar((x + y) % 3);
        }
        return image;
    }();
    QTest::newRow("RGB32") << randomImage(QImage::Format_RGB32, 9, 4, 0);
    QTest::newRow("RGB16") << randomImage(QImage::Format_RGB16, 9, 4, 0);
}

// Qt 6.4's own grey conversion of RGBA64_Premultiplied reads far beyond a lookup
// table, on random valid pixels as well as on colours above their alpha.
void TestGreyConversion::premultipliedRgba64_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<bool>("opaque");
    QImage opaque = randomImage(QImage::Format_RGBA64, 41, 6, 0);
    for (int y = 0; y < opaque.height(); ++y) {
        auto *pixels = reinterpret_cast<QRgba64 *>(opaque.scanLine(y));
        for (int x = 0; x < opaque.width(); ++x)
            pixels[x].setAlpha(0xFFFF);
    }
    // Only the format label changes, not the bits. That is valid here because full alpha leaves
    // premultiplied colours equal to the straight ones.
    opaque.reinterpretAsFormat(QImage::Format_RGBA64_Premultiplied);
    QTest::newRow("opaque") << opaque << true;
    QTest::newRow("translucent")
        << randomImage(QImage::Format_RGBA64, 43, 5, 0).convertToFormat(QImage::Format_RGBA64_Premultiplied)
        << false;
    // Relabelling without multiplying leaves colours that can exceed their alpha, which a real
    // conversion would not produce.
    QImage invalid = randomImage(QImage::Format_RGBA64, 37, 7, 0);
    invalid.reinterpretAsFormat(QImage::Format_RGBA64_Premultiplied);
    QTest::newRow("colour above alpha") << invalid << false;
}

void TestGreyConversion::premultipliedRgba64()
{
    QFETCH(QImage, image);
    QFETCH(bool, opaque);
    const QImage grey = toGrayscale8(image);
    QCOMPARE(grey.format(), QImage::Format_Grayscale8);
    QCOMPARE(grey.size(), image.size());
    // Without full alpha there is no reference to compare with, so these rows check only that the
    // conversion finishes with the right format and size.
    if (!opaque)
        return;
    // Opaque pixels are the same premultiplied or not.
    QImage straight = image;
    straight.reinterpretAsFormat(QImage::Format_RGBA64);
    QCOMPARE(grey, straight.convertToFormat(QImage::Format_Grayscale8));
}

void TestGreyConversion::sameAsQt()
{
    QFETCH(QImage, image);
    const QImage expected = image.convertToFormat(QImage::Format_Grayscale8);
    const QImage grey = toGrayscale8(image);
    QCOMPARE(grey.format(), QImage::Format_Grayscale8);
    QCOMPARE(grey.size(), expected.size());
    for (int y = 0; y < grey.height(); ++y) {
        // Compares only the visible width, since the padding bytes of a row have no defined value.
        QVERIFY2(std::equal(grey.constScanLine(y), grey.constScanLine(y) + grey.width(),
                            expected.constScanLine(y)),
                 qPrintable(QStringLiteral("line %1 differs").arg(y)));
    }
}

QTEST_MAIN(TestGreyConversion)
#include "tst_greyconversion.moc"
