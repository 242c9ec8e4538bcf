#include "abstractbarcode_p.h"

#include <QtMath>

#include <algorithm>

namespace Tarvik {

AbstractBarcodePrivate::AbstractBarcodePrivate(Barcode::Dimensions dimension)
    : m_dimension(dimension)
{
}

AbstractBarcodePrivate::~AbstractBarcodePrivate() = default;

bool AbstractBarcodePrivate::isEmpty() const
{
    // Read in place: toString() and toByteArray() would copy, if only a reference.
    switch (m_data.typeId()) {
    case QMetaType::QString:
        return static_cast<const QString *>(m_data.constData())->isEmpty();
    case QMetaType::QByteArray:
        return static_cast<const QByteArray *>(m_data.constData())->isEmpty();
    default:
        return true;
    }
}

void AbstractBarcodePrivate::recompute()
{
    if (!m_cache.isNull() || isEmpty())
        return;
    m_errorString.clear();
    m_cache = paintImage();
}

bool AbstractBarcodePrivate::sizeTooSmall(const QSizeF &size) const
{
    return size.width() < qreal(m_cache.width()) || size.height() < qreal(m_cache.height());
}

QSizeF AbstractBarcodePrivate::preferredSize(qreal devicePixelRatio) const
{
    const qreal w = m_cache.width();
    const qreal h = m_cache.height();
    switch (m_dimension) {
    case Barcode::TwoDimensions: {
        const qreal factor = devicePixelRatio < 2.0 ? 4.0 : 2.0;
        return QSizeF(qRound(factor * w), qRound(factor * h));
    }
    case Barcode::OneDimension: {
        const qreal factor = devicePixelRatio < 2.0 ? 2.0 : 1.0;
        return QSizeF(factor * w, std::max(h, qreal(50)));
    }
    default:
        return QSizeF(-1, -1);
    }
}

Gs1ElementString AbstractBarcodePrivate::gs1ElementString() const
{
    if (m_data.typeId() == QMetaType::QString)
        return Gs1ElementString::fromParenthesised(*static_cast<const QString *>(m_data.constData()));
    return Gs1ElementString::fromParenthesised(QString::fromUtf8(m_data.toByteArray()));
}

std::optional<QByteArray> latin1Payload(const QVariant &data)
{
    if (data.typeId() != QMetaType::QString)
        return data.toByteArray();
    const QString text = data.toString();
    const bool isLatin1
        = std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() <= 0xFF; });
    if (!isLatin1)
        return std::nullopt;
    return text.toLatin1();
}

} // namespace Tarvik
