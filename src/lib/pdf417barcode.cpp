#include "pdf417barcode_p.h"

#include "zxingwriter_p.h"

#include <QtMath>

#include <algorithm>

namespace Tarvik {

namespace {

constexpr int marginModules = 2;

// Bytes go in as they are, announced as binary (ECI 899). Text within Latin-1
// needs no announcement; any other text is announced as UTF-8 (ECI 26), since
// the writer refuses characters beyond Latin-1 when given no character set.
ZXing::CharacterSet characterSet(const QVariant &payload)
{
    if (payload.typeId() == QMetaType::QByteArray)
        return ZXing::CharacterSet::BINARY;
    const QString text = payload.toString();
    const bool isLatin1 = std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() <= 0xFF; });
    return isLatin1 ? ZXing::CharacterSet::Unknown : ZXing::CharacterSet::UTF8;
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
