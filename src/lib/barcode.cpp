#include "barcode.h"

#include "abstractbarcode_p.h"
#include "aztec/aztecbarcode_p.h"
#include "code128barcode_p.h"
#include "code39barcode_p.h"
#include "code93barcode_p.h"
#include "datamatrixbarcode_p.h"
#include "imageenlarger_p.h"
#include "pdf417barcode_p.h"
#include "qrcodebarcode_p.h"
#include "zxingonedbarcode_p.h"

#include <algorithm>

namespace Tarvik {

std::optional<Barcode> Barcode::create(BarcodeType type)
{
    std::unique_ptr<AbstractBarcodePrivate> encoder;
    switch (type) {
    case QRCode:
        encoder = std::make_unique<QRCodeBarcode>();
        break;
    case DataMatrix:
        encoder = std::make_unique<DataMatrixBarcode>();
        break;
    case Aztec:
        encoder = std::make_unique<AztecBarcode>();
        break;
    case Code39:
        encoder = std::make_unique<Code39Barcode>();
        break;
    case Code93:
        encoder = std::make_unique<Code93Barcode>();
        break;
    case Code128:
        encoder = std::make_unique<Code128Barcode>();
        break;
    case PDF417:
        encoder = std::make_unique<Pdf417Barcode>();
        break;
    case EAN13:
        encoder = std::make_unique<ZXingOneDBarcode<ZXing::BarcodeFormat::EAN13>>();
        break;
    default:
        return std::nullopt;
    }
    encoder->m_format = type;
    return Barcode(std::move(encoder));
}

Barcode::Barcode(std::unique_ptr<AbstractBarcodePrivate> &&encoder)
    : d(std::move(encoder))
{
}

Barcode::Barcode(Barcode &&other) noexcept = default;

Barcode &Barcode::operator=(Barcode &&other) noexcept
{
    // unique_ptr's own move assignment would delete the encoder on self-assignment.
    if (this != &other)
        d = std::move(other.d);
    return *this;
}

Barcode::~Barcode() = default;

BarcodeType Barcode::format() const
{
    return d ? d->m_format : QRCode;
}

Barcode::Dimensions Barcode::dimensions() const
{
    return d ? d->m_dimension : NoDimensions;
}

QString Barcode::data() const
{
    if (!d || d->m_data.typeId() != QMetaType::QString)
        return {};
    return d->m_data.toString();
}

QByteArray Barcode::byteArrayData() const
{
    if (!d || d->m_data.typeId() != QMetaType::QByteArray)
        return {};
    return d->m_data.toByteArray();
}

void Barcode::setData(const QString &data)
{
    if (!d)
        return;
    d->m_data = data;
    d->m_cache = QImage();
}

void Barcode::setData(const QByteArray &data)
{
    if (!d)
        return;
    d->m_data = data;
    d->m_cache = QImage();
}

QColor Barcode::foregroundColor() const
{
    return d ? d->m_foreground : QColor(Qt::black);
}

void Barcode::setForegroundColor(const QColor &color)
{
    if (!d || d->m_foreground == color)
        return;
    d->m_foreground = color;
    d->m_cache = QImage();
}

QColor Barcode::backgroundColor() const
{
    return d ? d->m_background : QColor(Qt::white);
}

void Barcode::setBackgroundColor(const QColor &color)
{
    if (!d || d->m_background == color)
        return;
    d->m_background = color;
    d->m_cache = QImage();
}

QSizeF Barcode::minimumSize() const
{
    if (!d)
        return QSizeF(0, 0);
    d->recompute();
    return QSizeF(d->m_cache.width(), d->m_cache.height());
}

QSizeF Barcode::preferredSize(qreal devicePixelRatio) const
{
    if (!d)
        return QSizeF(0, 0);
    d->recompute();
    return d->preferredSize(devicePixelRatio);
}

QImage Barcode::toImage(const QSizeF &size)
{
    if (!d)
        return {};
    d->recompute();
    const QImage &symbol = d->m_cache;
    if (symbol.isNull() || d->sizeTooSmall(size))
        return {};

    int sx = std::max(1, int(size.width() / symbol.width()));
    int sy = std::max(1, int(size.height() / symbol.height()));
    if (d->m_dimension == TwoDimensions)
        sx = sy = std::min(sx, sy);
    return enlargeImage(symbol, sx, sy);
}

} // namespace Tarvik
