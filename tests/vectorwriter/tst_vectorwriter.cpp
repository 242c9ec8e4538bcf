#include "printsamples.h"
#include "symbolreader.h"
#include "vectorrenderer.h"
#include "zbarreader.h"

#include <Tarvik/Barcode>
#include <Tarvik/VectorWriter>

#include <QBuffer>
#include <QPainter>
#include <QSvgGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace Tarvik;

namespace {

using Sample = TestSupport::PrintSample;
constexpr auto &samples = TestSupport::printSamples;

const char *const formatNames[] = {"svg", "eps", "pdf"};

Barcode makeBarcode(const Sample &sample, bool text = false)
{
    Barcode barcode = *Barcode::create(sample.type);
    barcode.setData(QString::fromLatin1(sample.payload));
    barcode.setTextVisible(text);
    return barcode;
}

// The document drawn by the renderer of its format: rsvg-convert, Ghostscript or
// pdftoppm, at `dotsPerInch`.
QImage rasterise(const QByteArray &document, VectorWriter::Format format, const QSizeF &millimetres,
                 int dotsPerInch, QString *error)
{
    switch (format) {
    case VectorWriter::Svg:
        return TestSupport::rasteriseSvg(document, qRound(millimetres.width() / 25.4 * dotsPerInch), error);
    case VectorWriter::Eps:
        return TestSupport::rasteriseEps(document, dotsPerInch, error);
    case VectorWriter::Pdf:
        break;
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("symbol.pdf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(document) != document.size())
        return {};
    file.close();
    return TestSupport::rasterisePdf(path, dotsPerInch, error);
}

// The smallest rectangle around the pixels darker than mid grey.
QRect darkBounds(const QImage &image)
{
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    int left = grey.width(), top = grey.height(), right = -1, bottom = -1;
    for (int y = 0; y < grey.height(); ++y) {
        const uchar *line = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x) {
            if (line[x] < 128) {
                left = qMin(left, x);
                right = qMax(right, x);
                top = qMin(top, y);
                bottom = qMax(bottom, y);
            }
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

bool zbarReads(BarcodeType type)
{
    return type == QRCode || type == Code39 || type == Code93 || type == Code128 || type == EAN13;
}

QImage onWhite(const QImage &image, int margin)
{
    QImage page(image.size() + QSize(2 * margin, 2 * margin), QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter(&page).drawImage(margin, margin, image);
    return page;
}

} // namespace

class TestVectorWriter : public QObject
{
    Q_OBJECT

private slots:
    void readsBack_data();
    void readsBack();
    void noSeamsAtFractionalScales_data();
    void noSeamsAtFractionalScales();
    void exactPdfModules_data();
    void exactPdfModules();
    void smallerThanPaintedSvg_data();
    void smallerThanPaintedSvg();
    void svgInWholeModules();
    void colours_data();
    void colours();
    void standardBarHeights_data();
    void standardBarHeights();
    void barHeightsOnPaper_data();
    void barHeightsOnPaper();
    void failures();
};

void TestVectorWriter::readsBack_data()
{
    QTest::addColumn<int>("sample");
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("text");
    for (int i = 0; i < int(std::size(samples)); ++i) {
        const bool linear = makeBarcode(samples[i]).dimensions() == Barcode::OneDimension;
        for (int format = VectorWriter::Svg; format <= VectorWriter::Pdf; ++format) {
            QTest::addRow("%s %s", samples[i].name, formatNames[format]) << i << format << false;
            if (linear)
                QTest::addRow("%s %s with text", samples[i].name, formatNames[format]) << i << format << true;
        }
    }
}

// Each format as its own renderer draws it, read back by ZXing and, where zbar reads
// the symbology, by zbar.
void TestVectorWriter::readsBack()
{
    QFETCH(const int, sample);
    QFETCH(const int, format);
    QFETCH(const bool, text);
    Barcode barcode = makeBarcode(samples[sample], text);
    VectorWriter writer {VectorWriter::Format(format)};
    writer.setModuleWidth(0.4);
    QByteArray document;
    QBuffer buffer(&document);
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    QVERIFY2(writer.write(barcode, &buffer), qPrintable(writer.errorString()));
    QCOMPARE(writer.errorString(), QString());

    const QSizeF millimetres = barcode.minimumSize() * 0.4;
    QString error;
    const QImage image = rasterise(document, VectorWriter::Format(format), millimetres, 600, &error);
    QVERIFY2(!image.isNull(), qPrintable(error));
    const QImage page = onWhite(image, 40);
    const TestSupport::ReaderResult result = TestSupport::readImage(page, samples[sample].format);
    QVERIFY(result.isValid());
    QCOMPARE(TestSupport::resultText(result), TestSupport::readerTextOf(samples[sample]));
    if (zbarReads(samples[sample].type))
        QCOMPARE(TestSupport::readWithZbar(page), std::optional<QByteArray>(barcode.data().toUtf8()));
}

void TestVectorWriter::noSeamsAtFractionalScales_data()
{
    QTest::addColumn<int>("sample");
    QTest::addColumn<int>("width"); // pixels, not a multiple of the modules
    for (const int i : {0, 1, 2, 3, 4}) {
        const int modules = makeBarcode(samples[i]).minimumSize().toSize().width();
        QTest::addRow("%s at %.2f pixels a module", samples[i].name, (modules * 3.37) / modules)
            << i << int(modules * 3.37);
    }
}

// Where two dark modules meet, rsvg-convert must leave no grey pixel between them:
// each pixel on the edge between them, away from other edges, is black.
void TestVectorWriter::noSeamsAtFractionalScales()
{
    QFETCH(const int, sample);
    QFETCH(const int, width);
    Barcode barcode = makeBarcode(samples[sample]);
    const QByteArray svg = VectorWriter(VectorWriter::Svg).document(barcode);
    QString error;
    const QImage image
        = TestSupport::rasteriseSvg(svg, width, &error).convertToFormat(QImage::Format_Grayscale8);
    QVERIFY2(!image.isNull(), qPrintable(error));
    const QImage modules = barcode.toImage(barcode.minimumSize());
    const qreal scale = qreal(image.width()) / modules.width();
    const int rows = barcode.dimensions() == Barcode::TwoDimensions ? modules.height() : 1;
    const qreal rowHeight = barcode.dimensions() == Barcode::TwoDimensions ? scale : image.height();
    int edges = 0;
    int grey = 0;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column + 1 < modules.width(); ++column) {
            if (modules.pixel(column, row) != qRgb(0, 0, 0)
                || modules.pixel(column + 1, row) != qRgb(0, 0, 0))
                continue;
            const int x = int((column + 1) * scale); // the pixel the edge crosses
            for (int y = qCeil(row * rowHeight) + 1; y + 1 < qFloor((row + 1) * rowHeight); ++y) {
                ++edges;
                grey += image.constScanLine(y)[x] != 0;
            }
        }
    }
    QVERIFY(edges > 0);
    QCOMPARE(grey, 0);
}

void TestVectorWriter::exactPdfModules_data()
{
    QTest::addColumn<int>("sample");
    QTest::addColumn<qreal>("moduleWidth");
    QTest::newRow("qrcode 0.25 mm") << 0 << 0.25;
    QTest::newRow("datamatrix 0.191 mm") << 1 << 0.191;
    QTest::newRow("code128 0.33 mm") << 6 << 0.33;
    QTest::newRow("ean13 0.264 mm") << 7 << 0.264;
}

// At 2540 dpi a pixel is 10 µm: the dark modules' extent, from the first dark module
// to the last, is the module count times the width asked for, within 0.3 %; the page
// is at most a point larger, with the symbol in its middle.
void TestVectorWriter::exactPdfModules()
{
    QFETCH(const int, sample);
    QFETCH(const qreal, moduleWidth);
    Barcode barcode = makeBarcode(samples[sample]);
    VectorWriter writer(VectorWriter::Pdf);
    writer.setModuleWidth(moduleWidth);
    const QByteArray pdf = writer.document(barcode);
    QVERIFY(!pdf.isEmpty());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("symbol.pdf"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(pdf);
    }
    const qreal symbolPoints = barcode.minimumSize().width() * moduleWidth / 25.4 * 72;
    const qreal growth = TestSupport::pdfPageSize(path).width() - symbolPoints;
    QVERIFY2(growth > -1e-3 && growth < 1, qPrintable(QString::number(growth)));

    QString error;
    const QImage image = TestSupport::rasterisePdf(path, 2540, &error);
    QVERIFY2(!image.isNull(), qPrintable(error));
    const QImage modules = barcode.toImage(barcode.minimumSize());
    const QRect moduleBounds = darkBounds(modules);
    const QRect pixelBounds = darkBounds(image);
    const qreal expected = moduleBounds.width() * moduleWidth * 100; // pixels of 10 µm
    QVERIFY2(qAbs(pixelBounds.width() - expected) / expected < 0.003,
             qPrintable(QStringLiteral("%1 pixels, %2 expected").arg(pixelBounds.width()).arg(expected)));
    // Centred: the light space left and right of the dark modules is the quiet zone
    // plus half the growth on either side.
    const int leftSpace = pixelBounds.left();
    const int rightSpace = image.width() - 1 - pixelBounds.right();
    const int quietLeft = moduleBounds.left();
    const int quietRight = modules.width() - 1 - moduleBounds.right();
    const qreal pixelsPerModule = moduleWidth * 100;
    QVERIFY(qAbs((leftSpace - quietLeft * pixelsPerModule) - (rightSpace - quietRight * pixelsPerModule))
            <= 3);
}

void TestVectorWriter::smallerThanPaintedSvg_data()
{
    QTest::addColumn<int>("sample");
    for (int i = 0; i < int(std::size(samples)); ++i)
        QTest::addRow("%s", samples[i].name) << i;
}

// The written document is no larger than the one paint() draws through QSvgGenerator,
// and its dark modules are one path.
void TestVectorWriter::smallerThanPaintedSvg()
{
    QFETCH(const int, sample);
    Barcode barcode = makeBarcode(samples[sample], true);
    const QByteArray written = VectorWriter(VectorWriter::Svg).document(barcode);
    QCOMPARE(written.count("<path"), 1);
    QByteArray painted;
    QBuffer buffer(&painted);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    const QSizeF size(barcode.minimumSize().width(), 25);
    generator.setSize(size.toSize());
    generator.setViewBox(QRectF(QPointF(0, 0), size));
    QPainter painter(&generator);
    barcode.paint(
        &painter,
        QRectF(QPointF(0, 0), barcode.dimensions() == Barcode::TwoDimensions ? barcode.minimumSize() : size));
    painter.end();
    QVERIFY2(written.size() <= painted.size(),
             qPrintable(QStringLiteral("%1 bytes against %2").arg(written.size()).arg(painted.size())));
}

// The view box counts modules, and every corner of a matrix symbol's outline is a
// whole module.
void TestVectorWriter::svgInWholeModules()
{
    Barcode barcode = makeBarcode(samples[0]);
    VectorWriter writer;
    writer.setModuleWidth(0.5);
    const QByteArray svg = writer.document(barcode);
    const int modules = barcode.minimumSize().toSize().width();
    QVERIFY(svg.contains(QStringLiteral("viewBox=\"0 0 %1 %1\"").arg(modules).toLatin1()));
    QVERIFY(svg.contains(QStringLiteral("width=\"%1mm\" height=\"%1mm\"").arg(modules * 0.5).toLatin1()));
    const qsizetype start = svg.indexOf(" d=\"") + 4;
    const QByteArray path = svg.mid(start, svg.indexOf('"', start) - start);
    for (const char c : path)
        QVERIFY2(QByteArray("0123456789 -Mhvz").contains(c), qPrintable(QStringLiteral("'%1'").arg(c)));
}

void TestVectorWriter::colours_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QByteArray>("foreground"); // as the document writes it
    QTest::newRow("svg keeps alpha") << int(VectorWriter::Svg)
                                     << QByteArray("fill=\"#003366\" fill-opacity=\"0.502\"");
    QTest::newRow("eps opaque") << int(VectorWriter::Eps) << QByteArray("0 0.2 0.4 setrgbcolor");
}

// Colours as given: a translucent foreground, and a transparent background that is
// left out rather than painted.
void TestVectorWriter::colours()
{
    QFETCH(const int, format);
    QFETCH(const QByteArray, foreground);
    Barcode barcode = makeBarcode(samples[0]);
    barcode.setForegroundColor(QColor(0, 0x33, 0x66, 128));
    barcode.setBackgroundColor(Qt::transparent);
    const QByteArray document = VectorWriter(VectorWriter::Format(format)).document(barcode);
    QVERIFY2(document.contains(foreground), document.left(600).constData());
    QVERIFY(!document.contains("<rect"));
    QVERIFY(!document.contains("rectfill"));
    barcode.setBackgroundColor(QColor(255, 255, 0));
    const QByteArray opaque = VectorWriter(VectorWriter::Format(format)).document(barcode);
    QVERIFY(opaque.contains("<rect") || opaque.contains("1 1 0 setrgbcolor"));
}

void TestVectorWriter::standardBarHeights_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("payload");
    QTest::addColumn<qreal>("moduleWidth");
    QTest::addColumn<qreal>("modules");

    // GS1: 22.85 mm at 0.33 mm, in proportion at any other width.
    QTest::newRow("ean13 at 0.33 mm") << int(EAN13) << u"4006381333931"_s << 0.33 << 22.85 / 0.33;
    QTest::newRow("ean13 at 0.5 mm") << int(EAN13) << u"4006381333931"_s << 0.5 << 22.85 / 0.33;
    // Code 128 "Code 128 label": 14 characters in code set B, 189 modules; 15 % of them
    // are 28.35, above 6.35 mm at 0.2 mm (31.75 modules) only for wider modules.
    QTest::newRow("code128 at 0.2 mm: 6.35 mm") << int(Code128) << u"Code 128 label"_s << 0.2 << 6.35 / 0.2;
    QTest::newRow("code128 at 0.5 mm: 15 % of its length")
        << int(Code128) << u"Code 128 label"_s << 0.5 << 0.15 * 189;
    // GS1 General Specifications, 5.2.3.4: EAN-8 18.23 mm at 0.33 mm, UPC-A and UPC-E
    // 22.85 mm, in proportion at any other width.
    QTest::newRow("ean8 at 0.33 mm") << int(EAN8) << u"96385074"_s << 0.33 << 18.23 / 0.33;
    QTest::newRow("ean8 at 0.264 mm") << int(EAN8) << u"96385074"_s << 0.264 << 18.23 / 0.33;
    QTest::newRow("upca at 0.33 mm") << int(UPCA) << u"036000291452"_s << 0.33 << 22.85 / 0.33;
    QTest::newRow("upce at 0.4 mm") << int(UPCE) << u"01234565"_s << 0.4 << 22.85 / 0.33;
    QTest::newRow("ean13 with an add-on at 0.33 mm")
        << int(EAN13) << u"4006381333931+12"_s << 0.33 << 22.85 / 0.33;
    // ITF-14: 135 modules at 3:1, bearer bars included in the height; 15 % of them are
    // 20.25 modules, above 6.35 mm from 0.314 mm on.
    QTest::newRow("itf14 at 1.016 mm: 15 % of its length")
        << int(ITF14) << u"15400141288763"_s << 1.016 << 0.15 * 135;
    QTest::newRow("itf14 at 0.25 mm: 6.35 mm") << int(ITF14) << u"15400141288763"_s << 0.25 << 6.35 / 0.25;
    // Codabar "A40156B": start and stop of 13 modules, five digits of 11, six gaps.
    QTest::newRow("codabar at 0.33 mm: 6.35 mm") << int(Codabar) << u"A40156B"_s << 0.33 << 6.35 / 0.33;
    QTest::newRow("codabar at 0.6 mm: 15 % of its length")
        << int(Codabar) << u"A40156B"_s << 0.6 << 0.15 * 87;
    QTest::newRow("qrcode: none") << int(QRCode) << u"https://example.org/print"_s << 0.5 << 0.0;
    QTest::newRow("microqr: none") << int(MicroQRCode) << u"12345"_s << 0.5 << 0.0;
}

void TestVectorWriter::standardBarHeights()
{
    QFETCH(const int, type);
    QFETCH(const QString, payload);
    QFETCH(const qreal, moduleWidth);
    QFETCH(const qreal, modules);
    Barcode barcode = *Barcode::create(BarcodeType(type));
    barcode.setData(payload);
    QVERIFY2(barcode.errorString().isEmpty(), qPrintable(barcode.errorString()));
    QCOMPARE(barcode.standardBarHeight(moduleWidth), modules);
    // Without text the symbol is its bars; with text the text is added below.
    QCOMPARE(barcode.heightWithText(40), 40.0);
    if (barcode.dimensions() == Barcode::OneDimension) {
        barcode.setTextVisible(true);
        QVERIFY(barcode.heightWithText(40) > 45);
        QVERIFY(barcode.heightWithText(40) < 52);
    }
}

void TestVectorWriter::barHeightsOnPaper_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("payload");
    QTest::addColumn<int>("guardModules"); // from the left, reaching below the bars with the text
    QTest::addColumn<qreal>("moduleWidth");
    QTest::addColumn<qreal>("barHeight"); // 0: the standard's
    QTest::addColumn<qreal>("millimetres"); // of the bars
    QTest::newRow("ean13, GS1's nominal height")
        << int(EAN13) << u"4006381333931"_s << 3 << 0.33 << 0.0 << 22.85;
    QTest::newRow("code128 at 0.25 mm, 15 % of its length")
        << int(Code128) << u"Code 128 label"_s << 0 << 0.25 << 0.0 << 0.15 * 189 * 0.25;
    QTest::newRow("code39, 40 modules") << int(Code39) << u"CODE-39"_s << 0 << 0.3 << 40.0 << 12.0;
    QTest::newRow("ean8, GS1's nominal height") << int(EAN8) << u"96385074"_s << 3 << 0.33 << 0.0 << 18.23;
    // UPC-A's number system digit has its bars reach down with the start guard.
    QTest::newRow("upca, GS1's nominal height")
        << int(UPCA) << u"036000291452"_s << 10 << 0.33 << 0.0 << 22.85;
    QTest::newRow("upce, GS1's nominal height") << int(UPCE) << u"01234565"_s << 3 << 0.33 << 0.0 << 22.85;
    // From the upper bearer bar down through the start bar to the lower one.
    QTest::newRow("itf14 at 0.5 mm, 15 % of its length")
        << int(ITF14) << u"15400141288763"_s << 0 << 0.5 << 0.0 << 0.15 * 135 * 0.5;
    QTest::newRow("codabar at 0.33 mm, 6.35 mm") << int(Codabar) << u"A40156B"_s << 0 << 0.33 << 0.0 << 6.35;
}

// Drawn by pdftoppm at 2540 dpi, a pixel being 10 µm: the first bar (a guard of the
// EAN/UPC family's, 5 modules longer) and a bar past the guard, measured from the top
// of the page, with the digits under them.
void TestVectorWriter::barHeightsOnPaper()
{
    QFETCH(const int, type);
    QFETCH(const QString, payload);
    QFETCH(const int, guardModules);
    QFETCH(const qreal, moduleWidth);
    QFETCH(const qreal, barHeight);
    QFETCH(const qreal, millimetres);
    Barcode barcode = *Barcode::create(BarcodeType(type));
    barcode.setData(payload);
    barcode.setTextVisible(true);
    barcode.setBarHeight(barHeight);
    VectorWriter writer(VectorWriter::Pdf);
    writer.setModuleWidth(moduleWidth);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bars.pdf"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(writer.document(barcode)) > 0);
    }
    QString error;
    const QImage image
        = TestSupport::rasterisePdf(path, 2540, &error).convertToFormat(QImage::Format_Grayscale8);
    QVERIFY2(!image.isNull(), qPrintable(error));
    const QRect bounds = darkBounds(image);
    const auto barLength = [&](int x) {
        int y = bounds.top();
        while (y < image.height() && image.constScanLine(y)[x] < 128)
            ++y;
        return (y - bounds.top()) / 100.0;
    };
    const qreal pixelsPerModule = moduleWidth * 100;
    // The bars start where the top row does, the text may reach further left.
    int left = bounds.left();
    while (image.constScanLine(bounds.top())[left] >= 128)
        ++left;
    const int firstBar = left + int(pixelsPerModule / 2);
    // The first bar past the guard, the first bar where there is none.
    int inner = firstBar;
    for (int module = guardModules; guardModules > 0 && inner == firstBar; ++module) {
        const int x = left + int(pixelsPerModule * (module + 0.5));
        if (image.constScanLine(bounds.top())[x] < 128)
            inner = x;
    }
    const qreal guard = barLength(firstBar);
    const qreal bar = barLength(inner);
    if (guardModules > 0) {
        QVERIFY2(qAbs(bar - millimetres) < 0.003 * millimetres, qPrintable(QString::number(bar)));
        QVERIFY2(qAbs(guard - (millimetres + 5 * moduleWidth)) < 0.05, qPrintable(QString::number(guard)));
    } else {
        QVERIFY2(qAbs(guard - millimetres) < 0.003 * millimetres, qPrintable(QString::number(guard)));
    }
    // The text below the bars.
    QVERIFY(bounds.height() / 100.0 > bar + 1);
}

void TestVectorWriter::failures()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    VectorWriter writer(VectorWriter::Pdf);
    Barcode empty = *Barcode::create(QRCode);
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    QVERIFY(!writer.write(empty, &buffer));
    QCOMPARE(writer.errorString(), QStringLiteral("no payload to draw"));

    Barcode refused = *Barcode::create(EAN13);
    refused.setData(QStringLiteral("12345"));
    QVERIFY(!writer.write(refused, &buffer));
    QCOMPARE(writer.errorString(), refused.errorString());

    Barcode barcode = makeBarcode(samples[0]);
    writer.setModuleWidth(0);
    QVERIFY(!writer.write(barcode, &buffer));
    writer.setModuleWidth(200); // 33 modules of 20 cm: larger than any PDF page
    QVERIFY(!writer.write(barcode, &buffer));
    QVERIFY(writer.errorString().contains(QStringLiteral("largest PDF page")));
    QVERIFY(bytes.isEmpty());

    writer.setModuleWidth(0.5);
    QBuffer closed(&bytes);
    QVERIFY(!writer.write(barcode, &closed));
    QVERIFY(writer.write(barcode, &buffer));
    QCOMPARE(writer.errorString(), QString());
    QVERIFY(bytes.startsWith("%PDF-1.4"));
}

QTEST_MAIN(TestVectorWriter)
#include "tst_vectorwriter.moc"
