#include "printsamples.h"
#include "symbolreader.h"
#include "vectorrenderer.h"

#include <Tarvik/Barcode>

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace Tarvik;

namespace {

using Sample = TestSupport::PrintSample;
constexpr auto &samples = TestSupport::printSamples;

enum class Output { Image, Svg, Pdf };

Barcode makeBarcode(const Sample &sample, bool text)
{
    Barcode barcode = *Barcode::create(sample.type);
    barcode.setData(QString::fromLatin1(sample.payload));
    barcode.setTextVisible(text);
    return barcode;
}

// Linear symbols are drawn 30 modules high, as a label would be.
QSizeF drawingSize(Barcode &barcode, qreal moduleSize)
{
    const QSizeF modules = barcode.minimumSize();
    if (barcode.dimensions() == Barcode::TwoDimensions)
        return modules * moduleSize;
    return QSizeF(modules.width() * moduleSize, 30 * moduleSize);
}

QImage paintedImage(Barcode &barcode, const QSizeF &size)
{
    QImage image(size.toSize() + QSize(40, 40), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    barcode.paint(&painter, QRectF(QPointF(20, 20), size));
    return image;
}

QByteArray svgDocument(Barcode &barcode, const QSizeF &size)
{
    QByteArray svg;
    QBuffer buffer(&svg);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(size.toSize());
    generator.setViewBox(QRectF(QPointF(0, 0), size));
    QPainter painter(&generator);
    barcode.paint(&painter, QRectF(QPointF(0, 0), size));
    painter.end();
    return svg;
}

void writePdf(Barcode &barcode, const QSizeF &size, const QString &path)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(size, QPageSize::Point, QString(), QPageSize::ExactMatch));
    writer.setPageMargins(QMarginsF());
    QPainter painter(&writer);
    barcode.paint(&painter, QRectF(0, 0, writer.width(), writer.height()));
}

} // namespace

class TestPrint : public QObject
{
    Q_OBJECT

private slots:
    void decodesAfterRendering_data();
    void decodesAfterRendering();
    void darkModulesAreOnePath();
    void noSeamsBetweenModules();
    void twoDimensionalSymbolIsSquareAndCentred();
    void linearSymbolFillsTheTarget();
    void quietZone_data();
    void quietZone();
    void textOnlyWhereLegible();
    void ean13TextLayout();
    void ean13TextOfTwelveDigits();
    void code39TextInCapitals();
    void ean13FirstDigitKeepsItsRoom();

private:
    QTemporaryDir m_dir;
};

// Every symbology through paint() into an image, an SVG document drawn back by Qt's
// SVG renderer, and a PDF page rasterised by poppler, at whole and fractional
// module sizes, with and without text under the linear ones; each must read back.
void TestPrint::decodesAfterRendering_data()
{
    QTest::addColumn<int>("sample");
    QTest::addColumn<int>("output");
    // In the drawing's units: pixels, SVG units or points. Images stay at three
    // pixels a module or more: below that the ZXing reader misses small Aztec
    // symbols at fractional module sizes even when they are smoothly scaled.
    QTest::addColumn<qreal>("moduleSize");
    QTest::addColumn<bool>("text");
    const struct
    {
        Output output;
        const char *name;
        QList<qreal> moduleSizes;
    } outputs[] = {
        {Output::Image, "image", {3, 3.4}},
        {Output::Svg, "svg", {2, 1.37}},
        {Output::Pdf, "pdf", {1.5, 0.85}},
    };
    for (int i = 0; i < int(std::size(samples)); ++i) {
        const bool linear = Barcode::create(samples[i].type)->dimensions() == Barcode::OneDimension;
        for (const auto &output : outputs) {
            for (const qreal moduleSize : output.moduleSizes) {
                for (const bool text : linear ? QList<bool> {false, true} : QList<bool> {false}) {
                    QTest::addRow("%s %s %g%s", samples[i].name, output.name, moduleSize, text ? " text" : "")
                        << i << int(output.output) << moduleSize << text;
                }
            }
        }
    }
}

void TestPrint::decodesAfterRendering()
{
    QFETCH(int, sample);
    QFETCH(int, output);
    QFETCH(qreal, moduleSize);
    QFETCH(bool, text);
    Barcode barcode = makeBarcode(samples[sample], text);
    const QSizeF size = drawingSize(barcode, moduleSize);
    QImage rendered;
    switch (Output(output)) {
    case Output::Image:
        rendered = paintedImage(barcode, size);
        break;
    case Output::Svg:
        // Drawn back at about three pixels a module, for the reader.
        rendered = TestSupport::renderSvg(svgDocument(barcode, size), 3 / moduleSize);
        break;
    case Output::Pdf: {
        const QString path = m_dir.filePath(QStringLiteral("%1.pdf").arg(QTest::currentDataTag()));
        writePdf(barcode, size, path);
        QString error;
        // Rasterised at six pixels a module: at four poppler's edges lose small Aztec
        // symbols to the ZXing reader.
        rendered = TestSupport::rasterisePdf(path, qRound(72 * 6 / moduleSize), &error);
        QVERIFY2(!rendered.isNull(), qPrintable(error));
        break;
    }
    }
    QVERIFY(!rendered.isNull());
    // On a white page, as printed: Aztec symbols carry no quiet zone of their own.
    QImage page(rendered.size() + QSize(20, 20), QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter(&page).drawImage(10, 10, rendered);
    const TestSupport::ReaderResult result = TestSupport::readImage(page, samples[sample].format);
    QVERIFY(result.isValid());
    QCOMPARE(TestSupport::resultText(result), TestSupport::readerTextOf(samples[sample]));
}

// One fill of one path: no module drawn on its own, so vector renderers show no
// seams and files stay small.
void TestPrint::darkModulesAreOnePath()
{
    Barcode barcode = makeBarcode(samples[0], false);
    const QByteArray svg = svgDocument(barcode, barcode.minimumSize() * 2);
    QCOMPARE(svg.count("<path"), 1);
}

// Antialiased modules of a fractional size: inside a finder pattern's dark centre,
// where modules meet, every pixel must be fully dark.
void TestPrint::noSeamsBetweenModules()
{
    Barcode barcode = makeBarcode(samples[0], false);
    const qreal module = 3.3;
    QImage image(barcode.minimumSize().toSize() * 4, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    barcode.paint(&painter, QRectF(QPointF(0, 0), barcode.minimumSize() * module));
    painter.end();
    // The top-left finder's centre is modules 2 to 4 past the quiet zone of 4.
    for (int y = qCeil(6 * module); y < qFloor(9 * module); ++y) {
        for (int x = qCeil(6 * module); x < qFloor(9 * module); ++x)
            QCOMPARE(image.pixel(x, y), qRgb(0, 0, 0));
    }
}

void TestPrint::twoDimensionalSymbolIsSquareAndCentred()
{
    Barcode barcode = makeBarcode(samples[0], false);
    const int side = barcode.minimumSize().toSize().width() * 4;
    QImage image(side + 100, side, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    barcode.setBackgroundColor(Qt::yellow);
    QPainter painter(&image);
    barcode.paint(&painter, image.rect());
    painter.end();
    // The symbol's square, quiet zone included, spans columns 50 to 50 + side.
    QCOMPARE(image.pixel(49, side / 2), qRgba(0, 0, 0, 0));
    QCOMPARE(image.pixel(50, 0), QColor(Qt::yellow).rgba());
    QCOMPARE(image.pixel(49 + side, side - 1), QColor(Qt::yellow).rgba());
    QCOMPARE(image.pixel(50 + side, side / 2), qRgba(0, 0, 0, 0));
    QCOMPARE(image.pixel(50 + 4 * 4, 4 * 4), qRgb(0, 0, 0)); // the finder's corner
}

void TestPrint::linearSymbolFillsTheTarget()
{
    Barcode barcode = makeBarcode(samples[6], false);
    const QSize modules = barcode.minimumSize().toSize();
    QImage image(modules.width() * 3, 40, QImage::Format_RGB32);
    image.fill(Qt::red);
    QPainter painter(&image);
    barcode.paint(&painter, image.rect());
    painter.end();
    const QImage expected = barcode.toImage(QSizeF(image.size())).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(image, expected);
}

void TestPrint::quietZone_data()
{
    QTest::addColumn<int>("sample");
    QTest::addColumn<int>("quietZone");
    for (int i = 0; i < int(std::size(samples)); ++i) {
        for (const int modules : {0, 1, 7, 20})
            QTest::addRow("%s %d", samples[i].name, modules) << i << modules;
    }
}

// A quiet zone of N modules on each side the symbology has one: all four for
// two-dimensional symbols, left and right for linear ones.
void TestPrint::quietZone()
{
    QFETCH(int, sample);
    QFETCH(int, quietZone);
    Barcode barcode = makeBarcode(samples[sample], false);
    QCOMPARE(barcode.quietZone(), -1);
    const QImage original = barcode.toImage(barcode.minimumSize());
    barcode.setQuietZone(quietZone);
    QCOMPARE(barcode.quietZone(), quietZone);
    const QImage image = barcode.toImage(barcode.minimumSize());
    const bool twoDimensional = barcode.dimensions() == Barcode::TwoDimensions;

    // The symbol's own modules are the same; only the light margin around them changed.
    const auto darkBounds = [](const QImage &symbol) {
        QRect bounds;
        for (int y = 0; y < symbol.height(); ++y) {
            for (int x = 0; x < symbol.width(); ++x) {
                if (symbol.pixel(x, y) == qRgb(0, 0, 0))
                    bounds |= QRect(x, y, 1, 1);
            }
        }
        return bounds;
    };
    const QRect before = darkBounds(original);
    const QRect after = darkBounds(image);
    QCOMPARE(after.topLeft(), QPoint(quietZone, twoDimensional ? quietZone : 0));
    QCOMPARE(image.width(), after.width() + 2 * quietZone);
    QCOMPARE(image.height(), twoDimensional ? after.height() + 2 * quietZone : original.height());
    QCOMPARE(image.copy(after), original.copy(before));

    barcode.setQuietZone(-1);
    QCOMPARE(barcode.quietZone(), -1);
    QCOMPARE(barcode.toImage(barcode.minimumSize()), original);
}

// Text only where it can be read: an image too low for it keeps its bars whole.
void TestPrint::textOnlyWhereLegible()
{
    Barcode plain = makeBarcode(samples[6], false);
    Barcode labelled = makeBarcode(samples[6], true);
    const QSizeF modules = plain.minimumSize();
    QCOMPARE(labelled.toImage(QSizeF(modules.width() * 2, 12)),
             plain.toImage(QSizeF(modules.width() * 2, 12)));
    const QImage withText = labelled.toImage(QSizeF(modules.width() * 2, 60));
    QVERIFY(withText != plain.toImage(QSizeF(modules.width() * 2, 60)));
    QCOMPARE(withText.size(), QSize(modules.width() * 2, 60));
}

// The GS1 layout: the first digit in the left quiet zone, the guard bars reaching
// below the others.
void TestPrint::ean13TextLayout()
{
    Barcode barcode = makeBarcode(samples[7], true);
    const int scale = 3;
    const QImage image = barcode.toImage(QSizeF(barcode.minimumSize().width() * scale, 80));
    const int left = 11 * scale; // the start guard's first bar
    // Where the bar of column x ends, seen from the top.
    const auto barEnd = [&](int x) {
        int y = 0;
        while (y < image.height() && image.pixel(x, y) == qRgb(0, 0, 0))
            ++y;
        return y;
    };
    const int guard = barEnd(left + 1);
    int dataBar = -1;
    for (int x = left + 3 * scale; x < left + 10 * scale && dataBar < 0; ++x) {
        if (image.pixel(x, 0) == qRgb(0, 0, 0))
            dataBar = barEnd(x);
    }
    QVERIFY(dataBar > 0);
    QVERIFY2(guard >= dataBar + 4 * scale,
             qPrintable(QStringLiteral("guard %1, data %2").arg(guard).arg(dataBar)));
    bool firstDigit = false;
    for (int x = 0; x < left - scale && !firstDigit; ++x) {
        for (int y = dataBar; y < image.height() && !firstDigit; ++y)
            firstDigit = qGray(image.pixel(x, y)) < 128;
    }
    QVERIFY(firstDigit);
}

// Twelve digits print as the thirteen of the symbol, check digit included, in the
// same layout.
void TestPrint::ean13TextOfTwelveDigits()
{
    const auto draw = [](const QString &digits) {
        std::optional<Barcode> barcode = Barcode::create(EAN13);
        barcode->setData(digits);
        barcode->setTextVisible(true);
        return barcode->toImage(QSizeF(barcode->minimumSize().width() * 3, 80));
    };
    const QImage twelve = draw(QStringLiteral("400638133393"));
    QVERIFY(!twelve.isNull());
    QCOMPARE(twelve, draw(QStringLiteral("4006381333931")));
}

// Code 39 writes small letters as capitals, and prints them so.
void TestPrint::code39TextInCapitals()
{
    const auto draw = [](const QString &text) {
        std::optional<Barcode> barcode = Barcode::create(Code39);
        barcode->setData(text);
        barcode->setTextVisible(true);
        return barcode->toImage(QSizeF(barcode->minimumSize().width() * 3, 80));
    };
    const QImage small = draw(QStringLiteral("Tarvik-39"));
    QVERIFY(!small.isNull());
    QCOMPARE(small, draw(QStringLiteral("TARVIK-39")));
}

// A quiet zone too small for the first digit is widened to the 7 modules it needs,
// so that the digit stands left of the start guard rather than over it.
void TestPrint::ean13FirstDigitKeepsItsRoom()
{
    Barcode barcode = makeBarcode(samples[7], false);
    barcode.setQuietZone(0);
    QCOMPARE(barcode.minimumSize(), QSizeF(95, 1));
    barcode.setTextVisible(true);
    QCOMPARE(barcode.minimumSize(), QSizeF(102, 1));
    const int scale = 3;
    const QImage image = barcode.toImage(QSizeF(102 * scale, 80));
    const int guard = 7 * scale; // the start guard's first bar
    QCOMPARE(image.pixel(guard - 1, 0), qRgb(255, 255, 255));
    QCOMPARE(image.pixel(guard, 0), qRgb(0, 0, 0));
    bool firstDigit = false;
    for (int x = 0; x < guard - 1 && !firstDigit; ++x) {
        for (int y = image.height() / 2; y < image.height() && !firstDigit; ++y)
            firstDigit = qGray(image.pixel(x, y)) < 128;
    }
    QVERIFY(firstDigit);
    barcode.setTextVisible(false);
    QCOMPARE(barcode.minimumSize(), QSizeF(95, 1));
}

QTEST_MAIN(TestPrint)
#include "tst_print.moc"
