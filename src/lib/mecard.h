#pragma once

#include "tarvik_export.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariantMap>

#include <memory>
#include <optional>

namespace Tarvik {

class MeCardPrivate;

// A parsed MeCard contact record such as "MECARD:N:Smith,Anna;TEL:5550100;;":
// a header and fields, where one key may carry several values. The card keeps
// its own reference to the parsed text, so it may outlive the caller's string.
class TARVIK_EXPORT MeCard
{
public:
    MeCard();
    MeCard(MeCard &&other) noexcept;
    MeCard &operator=(MeCard &&other) noexcept;
    ~MeCard();

    MeCard(const MeCard &) = delete;
    MeCard &operator=(const MeCard &) = delete;

    // The card, or nothing when the text is not a MeCard record.
    static std::optional<MeCard> parse(const QString &text);

    QString header() const;
    QStringView headerView() const;

    // The key's value if it has exactly one, otherwise a null string. Keys are case-sensitive.
    QString value(QStringView key) const;
    // All values of the key in order of appearance.
    QStringList values(QStringView key) const;
    // One entry per key: a QString for one value, a QStringList for several.
    QVariantMap toVariantMap() const;

private:
    std::unique_ptr<MeCardPrivate> d;
};

} // namespace Tarvik
