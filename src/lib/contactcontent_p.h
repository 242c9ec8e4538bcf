#pragma once

#include "content_p.h"

namespace Tarvik {

// Contacts: vCards and MeCards.
const ContentKind &contactContent();

// What follows is shared by the vCard and the MeCard readers.

struct ContactLists
{
    QStringList phones;
    QStringList emails;
    QStringList urls;
    QStringList addresses;
};

// A value as a contact's field holds it: line breaks as \n, no white space around it.
QString contactText(const QString &value);
// The parts that are not empty, joined by ", ": an address, an organization's units.
QString joinedParts(const QStringList &parts);
// The parts of a name in the order of vCard's N: family, given, additional, prefix, suffix.
std::span<const QLatin1StringView> contactNameParts();
QString composedName(const QVariantMap &names);
// The fields of a contact: `name` from FN (composed from the parts when empty),
// `nameParts` in N's order, `singles` the other fields read so far.
QVariantMap contactFields(const QString &name, const QStringList &nameParts, QVariantMap singles,
                          const ContactLists &lists);

std::optional<ReadContent> readMeCardContact(QStringView text);

} // namespace Tarvik
