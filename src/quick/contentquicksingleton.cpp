#include "contentquicksingleton.h"

#include <Tarvik/Content>

namespace Tarvik {

namespace {

struct Made
{
    QString payload;
    QString refusal;
};

Made made(const QString &kindName, const QVariantMap &fields)
{
    const std::optional<Content::Kind> kind = Content::kindFromName(kindName);
    if (!kind)
        return {QString(), QStringLiteral("%1 is not a kind of content").arg(kindName)};
    QString reason;
    const std::optional<QString> payload = Content::make(*kind, fields, &reason);
    return {payload.value_or(QString()), reason};
}

} // namespace

/*!
    \class Tarvik::ContentQuickSingleton
    \inmodule tarvikqml
    \brief The QML singleton \c %Content of the module \c org.velora.tarvik: reads
    typed content from scanned text and makes payloads for a \c Barcode.

    It gives Tarvik::Content to QML: parse() returns a JavaScript object with
    the \c kind ("wifi", "contact", "geo", "email", "phone", "sms", "event",
    "payment", "url" or "text"), the kind's fields, and \c problems when the
    text breaks its kind's rules; make() writes a kind's payload from such an
    object, and refusal() tells why it makes none.

    \code{.qml}
    Barcode {
        content: Content.make("wifi", { ssid: ssidField.text, security: "WPA",
                                        password: passwordField.text })
    }
    Label {
        readonly property var content: Content.parse(scanner.result.text)
        text: content.kind === "wifi" ? qsTr("Join %1").arg(content.ssid) : ""
    }
    \endcode
*/

/*!
    Constructs the singleton; the QML engine does so once, with \a parent unset.
*/
ContentQuickSingleton::ContentQuickSingleton(QObject *parent)
    : QObject(parent)
{
}

/*!
    \property Tarvik::ContentQuickSingleton::kinds
    \brief The names of the kinds, in the order of Tarvik::Content::Kind.
*/

/*!
    Returns the #kinds property.
*/
QStringList ContentQuickSingleton::kinds() const
{
    QStringList names;
    for (int kind = Content::Text; kind <= Content::Payment; ++kind)
        names.append(Content::kindName(Content::Kind(kind)));
    return names;
}

/*!
    The content of \a text: its \c kind, its fields and, if any, its \c problems.
*/
QVariantMap ContentQuickSingleton::parse(const QString &text) const
{
    return Content::parse(text).toVariantMap();
}

/*!
    The payload of \a kind made from \a fields, or an empty string when they are
    refused; refusal() tells why.
*/
QString ContentQuickSingleton::make(const QString &kind, const QVariantMap &fields) const
{
    return made(kind, fields).payload;
}

/*!
    Why make() refuses \a fields for \a kind, or an empty string when it makes a payload.
*/
QString ContentQuickSingleton::refusal(const QString &kind, const QVariantMap &fields) const
{
    return made(kind, fields).refusal;
}

/*!
    The names of the fields of \a kind; empty for an unknown kind.
*/
QStringList ContentQuickSingleton::fieldNames(const QString &kind) const
{
    const std::optional<Content::Kind> known = Content::kindFromName(kind);
    return known ? Content::fieldNames(*known) : QStringList();
}

} // namespace Tarvik
