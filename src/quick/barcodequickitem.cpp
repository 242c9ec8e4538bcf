#include "barcodequickitem.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <algorithm>

namespace Tarvik {

namespace {

// Without a screen (a headless application) the symbol is sized for an ordinary
// display rather than left without an implicit size.
qreal primaryScreenRatio()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1.0;
}

} // namespace

BarcodeQuickItem::BarcodeQuickItem(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
}

BarcodeQuickItem::~BarcodeQuickItem() = default;

QVariant BarcodeQuickItem::content() const
{
    return m_content;
}

void BarcodeQuickItem::setContent(const QVariant &content)
{
    if (m_content == content)
        return;
    m_content = content;
    Q_EMIT contentChanged();
    rebuildBarcode();
}

QJSValue BarcodeQuickItem::barcodeType() const
{
    if (!m_type)
        return QJSValue(QJSValue::UndefinedValue);
    return QJSValue(int(*m_type));
}

void BarcodeQuickItem::setBarcodeType(const QJSValue &type)
{
    if (type.isNumber()) {
        const auto number = Tarvik::BarcodeType(type.toInt());
        if (m_type == number)
            return;
        m_type = number;
    } else {
        if (!m_type)
            return;
        m_type.reset();
    }
    Q_EMIT barcodeTypeChanged();
    m_barcode.reset();
    rebuildBarcode();
}

QColor BarcodeQuickItem::foregroundColor() const
{
    return m_foregroundColor;
}

void BarcodeQuickItem::setForegroundColor(const QColor &color)
{
    if (m_foregroundColor == color)
        return;
    m_foregroundColor = color;
    Q_EMIT foregroundColorChanged();
    rebuildBarcode();
}

QColor BarcodeQuickItem::backgroundColor() const
{
    return m_backgroundColor;
}

void BarcodeQuickItem::setBackgroundColor(const QColor &color)
{
    if (m_backgroundColor == color)
        return;
    m_backgroundColor = color;
    Q_EMIT backgroundColorChanged();
    rebuildBarcode();
}

BarcodeQuickItem::Dimensions BarcodeQuickItem::dimensions() const
{
    return m_barcode ? Dimensions(m_barcode->dimensions()) : NoDimensions;
}

qreal BarcodeQuickItem::minimumHeight() const
{
    return m_barcode ? m_barcode->minimumSize().height() : 0;
}

qreal BarcodeQuickItem::minimumWidth() const
{
    return m_barcode ? m_barcode->minimumSize().width() : 0;
}

void BarcodeQuickItem::componentComplete()
{
    QQuickItem::componentComplete();
    rebuildBarcode();
}

void BarcodeQuickItem::paint(QPainter *painter)
{
    if (!m_barcode)
        return;
    const QSizeF symbol = m_barcode->minimumSize();
    const qreal w = std::max(symbol.width(), width());
    const qreal h = std::max(symbol.height(), height());
    QImage image = m_barcode->toImage(QSizeF(w, h));
    // Symbols are painted in their two colours only, so with both opaque the image is
    // opaque as well; marked as such it is copied rather than blended, which gives
    // the same pixels several times faster.
    if (image.format() == QImage::Format_ARGB32 && qAlpha(m_foregroundColor.rgba()) == 255
        && qAlpha(m_backgroundColor.rgba()) == 255)
        image.reinterpretAsFormat(QImage::Format_RGB32);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter->drawImage(
        QRectF((w - image.width()) / 2, (h - image.height()) / 2, image.width(), image.height()), image);
}

// Properties set while QML creates the item are only stored; the barcode is built
// once, from componentComplete.
void BarcodeQuickItem::rebuildBarcode()
{
    if (!isComponentComplete())
        return;
    if (!contentIsEmpty() && m_type) {
        if (!m_barcode)
            m_barcode = Barcode::create(*m_type);
    } else {
        m_barcode.reset();
    }

    if (m_barcode) {
        if (m_content.typeId() == QMetaType::QString)
            m_barcode->setData(m_content.toString());
        else
            m_barcode->setData(m_content.toByteArray());
        m_barcode->setForegroundColor(m_foregroundColor);
        m_barcode->setBackgroundColor(m_backgroundColor);
        const QSizeF preferred = m_barcode->preferredSize(primaryScreenRatio());
        setImplicitSize(preferred.width(), preferred.height());
    } else {
        // The implicit size stays, so that a layout does not collapse while the
        // content is being retyped; the minimum size, which is announced through
        // the implicit size signals, has dropped to zero all the same.
        Q_EMIT implicitWidthChanged();
        Q_EMIT implicitHeightChanged();
    }
    // Also without a barcode (no content, or a type the factory does not know):
    // the old symbol must not stay on screen.
    update();
    Q_EMIT dimensionsChanged();
}

bool BarcodeQuickItem::contentIsEmpty() const
{
    switch (m_content.typeId()) {
    case QMetaType::QString:
        return m_content.toString().isEmpty();
    case QMetaType::QByteArray:
        return m_content.toByteArray().isEmpty();
    default:
        return true;
    }
}

} // namespace Tarvik
