#pragma once

#include <Tarvik/Barcode>

#include <QColor>
#include <QJSValue>
#include <QQuickPaintedItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace Tarvik {

// Paints a barcode from its properties, centred at the largest whole-number scale
// that fits the item; its implicit size is the symbol's preferred size.
class BarcodeQuickItem : public QQuickPaintedItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Barcode)

    Q_PROPERTY(QVariant content READ content WRITE setContent NOTIFY contentChanged)
    Q_PROPERTY(QJSValue barcodeType READ barcodeType WRITE setBarcodeType NOTIFY barcodeTypeChanged)
    Q_PROPERTY(
        QColor foregroundColor READ foregroundColor WRITE setForegroundColor NOTIFY foregroundColorChanged)
    Q_PROPERTY(
        QColor backgroundColor READ backgroundColor WRITE setBackgroundColor NOTIFY backgroundColorChanged)
    Q_PROPERTY(int quietZone READ quietZone WRITE setQuietZone NOTIFY quietZoneChanged)
    Q_PROPERTY(bool textVisible READ isTextVisible WRITE setTextVisible NOTIFY textVisibleChanged)
    Q_PROPERTY(Dimensions dimensions READ dimensions NOTIFY dimensionsChanged)
    Q_PROPERTY(qreal minimumHeight READ minimumHeight NOTIFY implicitHeightChanged)
    Q_PROPERTY(qreal minimumWidth READ minimumWidth NOTIFY implicitWidthChanged)
    Q_PROPERTY(QString errorString READ errorString NOTIFY errorStringChanged)

public:
    enum BarcodeType {
        QRCode = Tarvik::QRCode,
        DataMatrix = Tarvik::DataMatrix,
        Aztec = Tarvik::Aztec,
        Code39 = Tarvik::Code39,
        Code93 = Tarvik::Code93,
        Code128 = Tarvik::Code128,
        PDF417 = Tarvik::PDF417,
        EAN13 = Tarvik::EAN13,
    };
    Q_ENUM(BarcodeType)

    enum Dimensions {
        NoDimensions = Barcode::NoDimensions,
        OneDimension = Barcode::OneDimension,
        TwoDimensions = Barcode::TwoDimensions,
    };
    Q_ENUM(Dimensions)

    explicit BarcodeQuickItem(QQuickItem *parent = nullptr);
    ~BarcodeQuickItem() override;

    QVariant content() const;
    void setContent(const QVariant &content);

    QJSValue barcodeType() const;
    void setBarcodeType(const QJSValue &type);

    QColor foregroundColor() const;
    void setForegroundColor(const QColor &color);
    QColor backgroundColor() const;
    void setBackgroundColor(const QColor &color);

    int quietZone() const;
    void setQuietZone(int modules);
    bool isTextVisible() const;
    void setTextVisible(bool visible);

    Dimensions dimensions() const;
    qreal minimumHeight() const;
    qreal minimumWidth() const;
    QString errorString() const;

    void componentComplete() override;
    void paint(QPainter *painter) override;

Q_SIGNALS:
    void contentChanged();
    void barcodeTypeChanged();
    void foregroundColorChanged();
    void backgroundColorChanged();
    void dimensionsChanged();
    void errorStringChanged();
    void quietZoneChanged();
    void textVisibleChanged();

private:
    void rebuildBarcode();
    bool contentIsEmpty() const;

    QVariant m_content;
    std::optional<Barcode> m_barcode;
    QColor m_foregroundColor = Qt::black;
    QColor m_backgroundColor = Qt::white;
    std::optional<Tarvik::BarcodeType> m_type;
    QString m_errorString;
    int m_quietZone = -1;
    bool m_textVisible = false;
};

} // namespace Tarvik
