#pragma once

#include <Tarvik/Format>

#include <QObject>
#include <QtQml/qqml.h>

// Exposes the symbology keys and flags of Tarvik::Format to QML as the namespace
// Format (Format.QRCode, ...); a namespace has no instances, so Format is not
// creatable. Qt 6.4's type registrar registers a foreign namespace only when the
// declaration is itself a meta-object namespace, so this one is not a gadget.
namespace FormatForeign {
Q_NAMESPACE
QML_NAMED_ELEMENT(Format)
QML_FOREIGN_NAMESPACE(Tarvik::Format)
Q_CLASSINFO("QML.ForeignIsNamespace", "true")
} // namespace FormatForeign
