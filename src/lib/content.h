#pragma once

#include "tarvik_export.h"

#include <QSharedDataPointer>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariantMap>

#include <optional>

namespace Tarvik {

class ContentPrivate;

// What a decoded text holds, in one of the payload conventions of QR Codes
// (Wi-Fi networks, contacts, places, e-mail, calls, messages, events, SEPA
// payments, links), read into named fields; and the payload made from such fields.
class TARVIK_EXPORT Content
{
public:
    enum Kind : int {
        Text = 0,
        Url = 1,
        Wifi = 2,
        Contact = 3,
        Geo = 4,
        Email = 5,
        Phone = 6,
        Sms = 7,
        Event = 8,
        Payment = 9,
    };

    Content();
    Content(const Content &other);
    Content(Content &&other) noexcept;
    Content &operator=(const Content &other);
    Content &operator=(Content &&other) noexcept;
    ~Content();

    void swap(Content &other) noexcept { d.swap(other.d); }

    bool operator==(const Content &other) const;
    bool operator!=(const Content &other) const { return !(*this == other); }

    static Content parse(const QString &text);
    static std::optional<QString> make(Kind kind, const QVariantMap &fields, QString *errorString = nullptr);

    Kind kind() const;
    QString kindName() const;
    QString text() const;
    QVariantMap fields() const;
    QVariant field(const QString &name) const;
    QStringList problems() const;
    bool isValid() const;
    QVariantMap toVariantMap() const;

    static QString kindName(Kind kind);
    static std::optional<Kind> kindFromName(QStringView name);
    static QStringList fieldNames(Kind kind);

private:
    friend class ContentPrivate;
    QSharedDataPointer<ContentPrivate> d;
};

} // namespace Tarvik

Q_DECLARE_SHARED(Tarvik::Content)
