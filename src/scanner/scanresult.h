/*
 * Carries one decoded symbol as a read-only value, for C++ and, through the gadget's properties,
 * for QML. ScanResultPrivate fills the record before the result is handed out, and copies then
 * share that record through d. A default-constructed result stands for a read that found nothing,
 * so the scans test hasContent() before they use the rest.
 */
#pragma once

#include "format.h"
#include "tarvikscanner_export.h"

#include <QByteArray>
#include <QExplicitlySharedDataPointer>
#include <QMetaType>
#include <QPolygonF>
#include <QRect>
#include <QString>
#include <QVariant>

namespace Tarvik {

class ScanResultPrivate;

class TARVIKSCANNER_EXPORT ScanResult
{
    Q_GADGET
    Q_PROPERTY(bool hasContent READ hasContent)
    Q_PROPERTY(QVariant content READ content)
    Q_PROPERTY(bool hasText READ hasText)
    Q_PROPERTY(QString text READ qmlText)
    Q_PROPERTY(bool hasBinaryData READ hasBinaryData)
    Q_PROPERTY(QByteArray binaryData READ binaryData)
    Q_PROPERTY(Tarvik::Format::BarcodeFormat format READ format)
    Q_PROPERTY(QRect boundingRect READ boundingRect)
    // Typed as the list that QPolygonF is, which QML reads as an array of points.
    Q_PROPERTY(QList<QPointF> corners READ corners)
    Q_PROPERTY(int orientation READ orientation)
    Q_PROPERTY(QString symbologyIdentifier READ symbologyIdentifier)
    Q_PROPERTY(bool gs1 READ isGs1)
    Q_PROPERTY(QString gs1ElementString READ gs1ElementString)
    Q_PROPERTY(QString formatName READ formatName)
    Q_PROPERTY(QString decodedText READ decodedText)

public:
    // Only declared here, as are the other special members: d needs the complete ScanResultPrivate
    // to copy or release the record, and this header merely forward-declares it.
    ScanResult();
    ScanResult(const ScanResult &other);
    ScanResult(ScanResult &&other) noexcept;
    ScanResult &operator=(const ScanResult &other);
    ScanResult &operator=(ScanResult &&other) noexcept;
    ~ScanResult();

    void swap(ScanResult &other) noexcept { d.swap(other.d); }

    bool operator==(const ScanResult &other) const;

    bool hasContent() const;
    QVariant content() const;

    bool hasText() const;
    QString text() const;

    bool hasBinaryData() const;
    QByteArray binaryData() const;

    Format::BarcodeFormat format() const;
    QString formatName() const;
    QRect boundingRect() const;
    QPolygonF corners() const;
    int orientation() const;

    QString symbologyIdentifier() const;
    bool isGs1() const;
    QString gs1ElementString() const;
    QString decodedText() const;

private:
    // Private, yet QML reads it as the text property: the generated meta-object code is a member
    // of the class.
    QString qmlText() const;

    friend class ScanResultPrivate;
    // Does not detach by itself: a write through d would show in every copy sharing the record.
    QExplicitlySharedDataPointer<ScanResultPrivate> d;
};

} // namespace Tarvik

Q_DECLARE_SHARED(Tarvik::ScanResult)
Q_DECLARE_METATYPE(Tarvik::ScanResult)
