#include "pdf417barcode_p.h"

#include "symboloptions_p.h"
#include "zxingwriter_p.h"
#include "zxingwriterpdf417_p.h"

#include <QtMath>

namespace Tarvik {

namespace {

constexpr int marginModules = 2;

// Bytes go in as they are, announced as binary (ECI 899). Text keeps the writer's
// default character set, which holds Latin-1: the writer refuses text beyond it,
// and the barcode then has no symbol.
ZXing::CharacterSet characterSet(const QVariant &payload)
{
    return payload.typeId() == QMetaType::QByteArray ? ZXing::CharacterSet::BINARY
                                                     : ZXing::CharacterSet::Unknown;
}

} // namespace

Pdf417Barcode::Pdf417Barcode()
    : AbstractBarcodePrivate(Barcode::TwoDimensions)
{
}

QImage Pdf417Barcode::paintImage()
{
    QString reason = unsupportedOption(m_options, SymbolOption::ErrorCorrectionLevel | SymbolOption::Columns,
                                       QStringLiteral("PDF417"));
    if (reason.isEmpty() && m_options.errorCorrectionLevel() != -1)
        reason = levelOutOfRange(m_options.errorCorrectionLevel(), 0, 8, QStringLiteral("PDF417"));
    if (!reason.isEmpty()) {
        m_errorString = reason;
        return {};
    }
    Pdf417Settings settings;
    settings.encoding = characterSet(m_data);
    settings.margin = marginModules;
    settings.errorCorrectionLevel = m_options.errorCorrectionLevel();
    settings.columns = m_options.columns();
    const ZXing::BitMatrix matrix = writePdf417(payloadToWString(m_data), settings, &m_errorString);
    if (matrix.empty())
        return {};
    return bitMatrixToImage(matrix, m_foreground, m_background);
}

// Stacked rows are already four pixels high, so half the enlargement of other
// two-dimensional symbols suffices.
QSizeF Pdf417Barcode::preferredSize(qreal devicePixelRatio) const
{
    const qreal factor = devicePixelRatio < 2.0 ? 2.0 : 1.0;
    return QSizeF(qRound(factor * m_cache.width()), qRound(factor * m_cache.height()));
}

} // namespace Tarvik
