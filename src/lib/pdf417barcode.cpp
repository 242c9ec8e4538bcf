#include "pdf417barcode_p.h"

#include "symboloptions_p.h"
#include "zxingwriter_p.h"

#include <QtMath>

namespace Tarvik {

namespace {

constexpr int quietZone = 2;

} // namespace

Pdf417Barcode::Pdf417Barcode()
    : AbstractBarcodePrivate(Barcode::TwoDimensions)
{
}

ModuleGrid Pdf417Barcode::encodeGrid()
{
    // Bytes go in as they are, announced as binary (ECI 899). Text keeps the writer's
    // default character set, which holds Latin-1: the writer refuses text beyond it.
    ModuleGrid grid;
    if (m_options.errorCorrectionLevel() != -1) {
        if (const QString reason
            = levelOutOfRange(m_options.errorCorrectionLevel(), 0, 8, QStringLiteral("PDF417"));
            !reason.isEmpty())
            return refuse(reason);
    }
    if (m_data.typeId() == QMetaType::QString && !latin1Bytes(PDF417, grid))
        return grid;
    WriterRequest request {WriterRequest::PDF417, m_data.typeId() == QMetaType::QByteArray, 4, 1};
    request.errorCorrectionLevel = m_options.errorCorrectionLevel();
    request.columns = m_options.columns();
    QString error;
    grid = writeSymbol(request, m_data, &error);
    if (grid.isEmpty() && request.columns != 0)
        return refuse(error);
    if (grid.isEmpty())
        return refuse(QStringLiteral("the PDF417 writer refused the payload: %1").arg(error));
    grid.setQuietZone(QMargins(quietZone, quietZone, quietZone, quietZone));
    return grid;
}

// Stacked rows are already four pixels high, so half the enlargement of other
// two-dimensional symbols suffices.
QSizeF Pdf417Barcode::preferredSize(qreal devicePixelRatio) const
{
    const qreal factor = devicePixelRatio < 2.0 ? 2.0 : 1.0;
    const QSize symbol = symbolSize();
    return QSizeF(qRound(factor * symbol.width()), qRound(factor * symbol.height()));
}

} // namespace Tarvik
