#pragma once

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace Tarvik {

// The QML singleton Symbologies: the library's table of symbologies, for menus and forms
// that offer every symbology the library builds.
class SymbologyList : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Symbologies)
    QML_SINGLETON

public:
    explicit SymbologyList(QObject *parent = nullptr);

    Q_INVOKABLE QVariantList list() const;
};

} // namespace Tarvik
