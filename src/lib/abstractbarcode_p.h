#pragma once

#include "barcode.h"
#include "gs1elementstring_p.h"
#include "symboloptions.h"

#include <QColor>
#include <QImage>
#include <QVariant>

#include <optional>

namespace Tarvik {

class AbstractBarcodePrivate
{
public:
    explicit AbstractBarcodePrivate(Barcode::Dimensions dimension);
    virtual ~AbstractBarcodePrivate();

    AbstractBarcodePrivate(const AbstractBarcodePrivate &) = delete;
    AbstractBarcodePrivate &operator=(const AbstractBarcodePrivate &) = delete;

    // The complete symbol at one pixel per module, quiet zone included, or a null
    // image when the payload cannot be encoded. Called only with a non-empty payload.
    virtual QImage paintImage() = 0;
    virtual QSizeF preferredSize(qreal devicePixelRatio) const;

    bool isEmpty() const;
    void recompute();
    bool sizeTooSmall(const QSizeF &size) const;

    // The payload read as a GS1 element string in the parenthesised form.
    Gs1ElementString gs1ElementString() const;

    QVariant m_data;
    QImage m_cache;
    QColor m_foreground = Qt::black;
    QColor m_background = Qt::white;
    SymbolOptions m_options;
    QString m_errorString;
    Barcode::Dimensions m_dimension;
    BarcodeType m_format = QRCode;
};

// The payload as bytes for the library's own encoders: bytes unchanged, text as
// Latin-1. Text with any character outside Latin-1 gives no bytes at all, since
// those encoders would otherwise silently write '?' in its place.
std::optional<QByteArray> latin1Payload(const QVariant &data);

} // namespace Tarvik
