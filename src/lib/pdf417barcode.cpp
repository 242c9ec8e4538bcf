#include "pdf417barcode_p.h"

#include "zxingwriter_p.h"

#include <QtMath>

namespace Tarvik {

namespace {

constexpr int marginModules = 2;

// Bytes go in as they are, announced as binary (ECI 899). Text keeps the writer's
// default character set, which holds Latin-1: the writer refuses text beyond it,
// and the barcode then has no symbol.
ZXing::CharacterSet characterSet(const QVariant &payload)
{
    return payload.typeId() == QMetaType::QByteArray ? ZXing::CharacterSet::BINARY : ZXing::CharacterSet::Unknown;
}

} // namespace

Pdf417Barcode::Pdf417Barcode()
    : AbstractBarcodePrivate(Barcode::TwoDimensions)
{
}

QImage Pdf417Barcode::paintImage()
{
    ZXing::MultiFormatWriter writer(ZXing::BarcodeFormat::PDF417);
    writer.setEncoding(characterSet(m_data)).setMargin(marginModules);
    // A width of 4 against a height of 1 keeps the rows horizontal.
    return writeSymbol(writer, m_data, 4, 1, m_foreground, m_background);
}

// Stacked rows are already four pixels high, so half the enlargement of other
// two-dimensional symbols suffices.
QSizeF Pdf417Barcode::preferredSize(qreal devicePixelRatio) const
{
    const qreal factor = devicePixelRatio < 2.0 ? 2.0 : 1.0;
    return QSizeF(qRound(factor * m_cache.width()), qRound(factor * m_cache.height()));
}

} // namespace Tarvik
