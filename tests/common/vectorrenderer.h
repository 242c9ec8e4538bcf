#pragma once

#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <QString>

namespace TestSupport {

// Draws an SVG document with Qt's own SVG renderer into a white image `scale`
// times its default size; a null image when the document cannot be read.
QImage renderSvg(const QByteArray &svg, qreal scale = 1);

// Rasterises the first page of a PDF file with poppler's pdftoppm at `dotsPerInch`;
// a null image when pdftoppm is missing or fails (`error` says why).
QImage rasterisePdf(const QString &path, int dotsPerInch, QString *error);

// Rasterises an SVG document with librsvg's rsvg-convert, `width` pixels wide, on
// white; a null image when rsvg-convert is missing or fails (`error` says why).
QImage rasteriseSvg(const QByteArray &svg, int width, QString *error);

// Rasterises an EPS document with Ghostscript at `dotsPerInch`, cropped to its
// bounding box, in grey; a null image when gs is missing or fails.
QImage rasteriseEps(const QByteArray &eps, int dotsPerInch, QString *error);

// The first page's size in points (1/72 inch), read with poppler's pdfinfo.
QSizeF pdfPageSize(const QString &path);

} // namespace TestSupport
