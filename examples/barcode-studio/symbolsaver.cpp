/*
 * Each save builds a new barcode from the members QML has set, measures it and then writes it
 * through a painter or as a raster image. Every failure leaves through fail(), which keeps the
 * reason for QML and supplies the false that save() returns. A save that succeeds clears the
 * reason left by an earlier one.
 */
#include "symbolsaver.h"

#include <Tarvik/Barcode>

#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

namespace {

// Files are drawn at the symbol's preferred size: four pixels a module for
// two-dimensional symbols, two for linear ones, 1/96 inch a pixel in SVG and PDF.
constexpr qreal pixelsPerInch = 96;

} // namespace

bool SymbolSaver::fail(const QString &reason)
{
    m_errorString = reason;
    emit errorStringChanged();
    return false;
}

bool SymbolSaver::save(const QUrl &file)
{
    std::optional<Tarvik::Barcode> barcode = Tarvik::Barcode::create(Tarvik::BarcodeType(m_type));
    if (!barcode)
        return fail(tr("No symbology chosen."));
    if (m_content.typeId() == QMetaType::QString)
        barcode->setData(m_content.toString());
    else
        barcode->setData(m_content.toByteArray());
    barcode->setForegroundColor(m_foreground);
    barcode->setBackgroundColor(m_background);
    barcode->setQuietZone(m_quietZone);
    barcode->setTextVisible(m_textVisible);
    const QSizeF size = barcode->preferredSize(1.0);
    // An empty minimum size means there is no symbol to draw. Leaving here, before a writer
    // exists, keeps a file already at the path untouched.
    if (barcode->minimumSize().isEmpty())
        return fail(barcode->errorString());

    const QString path = file.toLocalFile();
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"svg") {
        QSvgGenerator generator;
        generator.setFileName(path);
        generator.setSize(size.toSize());
        // The size above is rounded to whole pixels; the view box keeps the fraction, so the
        // symbol is painted in unrounded coordinates.
        generator.setViewBox(QRectF(QPointF(0, 0), size));
        generator.setResolution(int(pixelsPerInch));
        generator.setTitle(barcode->data());
        QPainter painter;
        if (!painter.begin(&generator))
            return fail(tr("Cannot write %1.").arg(path));
        barcode->paint(&painter, QRectF(QPointF(0, 0), size));
    } else if (suffix == u"pdf") {
        QPdfWriter writer(path);
        // 192 pixels become a page 2 inches wide. ExactMatch keeps Qt from substituting a standard
        // paper size close to it.
        writer.setPageSize(
            QPageSize(size / pixelsPerInch, QPageSize::Inch, QString(), QPageSize::ExactMatch));
        // Without margins, the writer's width and height below span the whole page.
        writer.setPageMargins(QMarginsF());
        QPainter painter;
        if (!painter.begin(&writer))
            return fail(tr("Cannot write %1.").arg(path));
        barcode->paint(&painter, QRectF(QPointF(0, 0), QSizeF(writer.width(), writer.height())));
    } else if (!barcode->toImage(size).save(path)) {
        return fail(tr("Cannot write %1.").arg(path));
    }
    if (!m_errorString.isEmpty()) {
        m_errorString.clear();
        emit errorStringChanged();
    }
    return true;
}
