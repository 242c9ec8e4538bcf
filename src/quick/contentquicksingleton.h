#pragma once

#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace Tarvik {

// Typed content for QML: reads a scanned text into an object of its kind and
// fields, and makes a Barcode item's payload from such an object.
class ContentQuickSingleton : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Content)
    QML_SINGLETON

    Q_PROPERTY(QStringList kinds READ kinds CONSTANT)

public:
    explicit ContentQuickSingleton(QObject *parent = nullptr);

    QStringList kinds() const;

    Q_INVOKABLE QVariantMap parse(const QString &text) const;
    Q_INVOKABLE QString make(const QString &kind, const QVariantMap &fields) const;
    Q_INVOKABLE QString refusal(const QString &kind, const QVariantMap &fields) const;
    Q_INVOKABLE QStringList fieldNames(const QString &kind) const;
};

} // namespace Tarvik
