#include "vectorwriter.h"

#include "abstractbarcode_p.h"
#include "barcode.h"
#include "vectordocuments_p.h"

#include <QIODevice>

namespace Tarvik {

namespace {

// GS1's nominal X dimension of retail symbols.
constexpr qreal defaultModuleMillimetres = 0.33;
// Text is laid out for print: legible wherever it is at least 7 dots of a 1200 dpi
// printer high.
constexpr qreal printDotsPerInch = 1200;
// PDF viewers need not show pages beyond 14400 units a side (200 inches).
constexpr qreal maximumPdfPoints = 14400;

} // namespace

class VectorWriterPrivate : public QSharedData
{
public:
    VectorWriter::Format format = VectorWriter::Svg;
    qreal moduleMillimetres = defaultModuleMillimetres;
    qreal symbolHeight = 0;
    QString title;
    QString errorString;
};

/*!
    \class Tarvik::VectorWriter
    \inmodule tarvik
    \brief Writes a barcode as an SVG, EPS or PDF document, for print.

    The symbol is drawn at an exact size on paper: each module moduleWidth()
    millimetres wide, dark modules as one filled shape in the foreground colour,
    the quiet zone and light modules in the background colour. The documents are
    written by the writer itself, in whole-module coordinates, so that they are
    small, quick to make and show no seams between modules at any scale.

    - Svg: an SVG 1.1 document whose width and height are in millimetres and
        whose view box counts modules. Text under the bars is SVG text in
        DejaVu Sans, a sans serif where that is missing; colours keep their
        alpha.
    - Eps: Encapsulated PostScript (EPSF 3.0), its bounding box the symbol's
        size in points. Text is drawn as outlines, so no font is needed.
    - Pdf: a one-page PDF 1.4 document. The page is the symbol's size rounded
        up to whole points, the symbol centred on it with the extra space as
        quiet zone; text is drawn as outlines.

    PostScript and PDF have no transparency here: colours are written opaque, and
    a fully transparent background is left out.

    \code
    std::optional<Tarvik::Barcode> barcode = Tarvik::Barcode::create(Tarvik::EAN13);
    barcode->setData(QStringLiteral("4006381333931"));
    barcode->setTextVisible(true);
    Tarvik::VectorWriter writer(Tarvik::VectorWriter::Pdf);
    writer.setModuleWidth(0.33);
    QFile file(QStringLiteral("label.pdf"));
    if (!file.open(QIODevice::WriteOnly) || !writer.write(*barcode, &file))
        qWarning() << "no label:" << writer.errorString();
    \endcode

    \sa Barcode::paint()
*/

/*!
    \enum VectorWriter::Format
    \brief The document formats written.

    \value Svg 0: Scalable Vector Graphics.
    \value Eps 1: Encapsulated PostScript.
    \value Pdf 2: Portable Document Format.
*/

/*!
    Makes a writer of \a format with modules of 0.33 mm.
*/
VectorWriter::VectorWriter(Format format)
    : d(new VectorWriterPrivate)
{
    d->format = format;
}

/*! Copies \a other. */
VectorWriter::VectorWriter(const VectorWriter &other) = default;
/*! Moves \a other into a new writer. */
VectorWriter::VectorWriter(VectorWriter &&other) noexcept = default;
/*! Copies \a other into this writer. */
VectorWriter &VectorWriter::operator=(const VectorWriter &other) = default;
/*! Moves \a other into this writer. */
VectorWriter &VectorWriter::operator=(VectorWriter &&other) noexcept = default;
/*! Destroys the writer. */
VectorWriter::~VectorWriter() = default;

/*!
    \fn void Tarvik::VectorWriter::swap(VectorWriter &other)
    Swaps this writer with \a other.
*/

/*! Returns the format written. */
VectorWriter::Format VectorWriter::format() const
{
    return d->format;
}

/*! Writes documents in \a format from now on. */
void VectorWriter::setFormat(Format format)
{
    d->format = format;
}

/*! Returns the width of one module on paper in millimetres; 0.33 by default. */
qreal VectorWriter::moduleWidth() const
{
    return d->moduleMillimetres;
}

/*!
    Draws each module \a millimetres wide (the X dimension). Modules are square;
    a value that is not above 0 makes write() fail.
*/
void VectorWriter::setModuleWidth(qreal millimetres)
{
    d->moduleMillimetres = millimetres;
}

/*! Returns the height of a linear symbol in modules, 0 for its own. */
qreal VectorWriter::symbolHeight() const
{
    return d->symbolHeight;
}

/*!
    Draws linear symbols \a modules high, text under the bars included; 0, the
    default, draws their bars Barcode::barHeight() high or, where that is 0, as
    high as the symbology's standard asks at moduleWidth()
    (Barcode::standardBarHeight()), with the text below. Two-dimensional symbols
    are as high as their modules.
*/
void VectorWriter::setSymbolHeight(qreal modules)
{
    d->symbolHeight = qMax(modules, qreal(0));
}

/*! Returns the document's title; empty for the symbology's name. */
QString VectorWriter::title() const
{
    return d->title;
}

/*! Gives the documents the title \a title instead of the symbology's name. */
void VectorWriter::setTitle(const QString &title)
{
    d->title = title;
}

/*!
    Returns the document of \a barcode's symbol, encoding it first if needed, or
    an empty byte array when there is no symbol or it cannot be written; then
    errorString() says why. Text under the bars (Barcode::isTextVisible()) needs
    a QGuiApplication.
*/
QByteArray VectorWriter::document(Barcode &barcode)
{
    d->errorString.clear();
    if (!(d->moduleMillimetres > 0)) {
        d->errorString = QStringLiteral("the module width must be above 0 mm");
        return {};
    }
    if (barcode.minimumSize().isEmpty()) {
        d->errorString
            = barcode.errorString().isEmpty() ? QStringLiteral("no payload to draw") : barcode.errorString();
        return {};
    }
    const AbstractBarcodePrivate &symbol = *barcode.d;
    VectorPage page;
    page.moduleMillimetres = d->moduleMillimetres;
    page.foreground = symbol.foreground();
    page.background = symbol.background();
    page.title = d->title.isEmpty() ? Barcode::displayName(barcode.format()) : d->title;
    const qreal bars
        = barcode.barHeight() > 0 ? barcode.barHeight() : barcode.standardBarHeight(d->moduleMillimetres);
    const qreal height = d->symbolHeight > 0 ? d->symbolHeight : barcode.heightWithText(bars);
    page.drawing = drawSymbol(symbol.grid(), barcode.dimensions(), symbol.shownText(), height,
                              d->moduleMillimetres / 25.4 * printDotsPerInch);
    const QSizeF points = page.drawing.size * page.modulePoints();
    if (d->format == Pdf && (points.width() > maximumPdfPoints || points.height() > maximumPdfPoints)) {
        d->errorString
            = QStringLiteral("the symbol would be %1 x %2 inches, larger than the largest PDF page "
                             "(200 inches a side)")
                  .arg(points.width() / 72, 0, 'f', 1)
                  .arg(points.height() / 72, 0, 'f', 1);
        return {};
    }
    switch (d->format) {
    case Eps:
        return epsDocument(page);
    case Pdf:
        return pdfDocument(page);
    case Svg:
        break;
    }
    return svgDocument(page);
}

/*!
    Writes the document of \a barcode's symbol to \a device, which must be open
    for writing, in one piece. Returns false, and errorString() says why, when
    there is no symbol, it cannot be written, or the device takes less than the
    whole document.
*/
bool VectorWriter::write(Barcode &barcode, QIODevice *device)
{
    if (!device || !device->isWritable()) {
        d->errorString = QStringLiteral("the device is not open for writing");
        return false;
    }
    const QByteArray bytes = document(barcode);
    if (bytes.isEmpty())
        return false;
    if (device->write(bytes) != bytes.size()) {
        d->errorString = device->errorString();
        if (d->errorString.isEmpty())
            d->errorString = QStringLiteral("the device took less than the whole document");
        return false;
    }
    return true;
}

/*! Returns why the last document() or write() failed; empty after a success. */
QString VectorWriter::errorString() const
{
    return d->errorString;
}

} // namespace Tarvik
