/*
 * Converts event text to a map of fields and back, through three functions that eventContent()
 * hands out in one ContentKind. read() takes the lines of the first event and stores its times as
 * ISO text, check() lists what is wrong with a map, and write() builds a VEVENT from one. Moment
 * is the common ground for times: moment() parses them and isoText() gives the one form kept in
 * the map. write() relies on a map that check() accepts, because timeLine() uses the parsed time
 * without testing it.
 */
#include "contentlines_p.h"
#include "contentsyntax_p.h"
#include "eventcontent_p.h"

#include <QDate>
#include <QTime>

#include <array>

// An iCalendar VEVENT, alone as event QR Codes carry it or inside a VCALENDAR as
// calendar applications export it. Times are ISO 8601: 2027-01-15T09:00:00Z in UTC,
// without the Z in local or TZID time, a date alone for all-day events.
namespace Tarvik {

namespace {

using namespace ContentSyntax;
using ContentLines::ContentLine;

constexpr std::array fields {
    ContentField {QLatin1StringView("summary"), FieldType::String},
    ContentField {QLatin1StringView("start"), FieldType::String},
    ContentField {QLatin1StringView("end"), FieldType::String},
    ContentField {QLatin1StringView("startTimeZone"), FieldType::String},
    ContentField {QLatin1StringView("endTimeZone"), FieldType::String},
    ContentField {QLatin1StringView("location"), FieldType::String},
    ContentField {QLatin1StringView("description"), FieldType::String},
    ContentField {QLatin1StringView("allDay"), FieldType::Bool},
};

constexpr std::array<std::pair<QLatin1StringView, QLatin1StringView>, 3> textProperties {{
    {QLatin1StringView("SUMMARY"), QLatin1StringView("summary")},
    {QLatin1StringView("LOCATION"), QLatin1StringView("location")},
    {QLatin1StringView("DESCRIPTION"), QLatin1StringView("description")},
}};

struct Moment
{
    QDate date;
    QTime time; // invalid for a date alone
    bool utc = false;
};

// 20270115, 20270115T090000 and 20270115T090000Z, and the same with the dashes and
// colons of ISO 8601's extended form, which some applications write.
std::optional<Moment> moment(QStringView text)
{
    // Dropping dashes and colons brings both notations to one, told apart by length:
    // 2027-01-15T09:00:00Z becomes 20270115T090000Z, and without its Z has 15 characters, while a
    // date alone has 8.
    QString basic = text.trimmed().toString();
    basic.remove(u'-').remove(u':');
    Moment read;
    read.utc = basic.endsWith(u'Z');
    if (read.utc)
        basic.chop(1);
    // A date followed by Z is no date here, and its 8 characters then fail the test for 15, so
    // 20270115Z is refused. Testing the size first also keeps basic[8] within the string.
    const bool isDate = basic.size() == 8 && !read.utc;
    if (!isDate && (basic.size() != 15 || basic[8] != u'T'))
        return std::nullopt;
    if (std::any_of(basic.cbegin(), basic.cend(), [](QChar c) { return !c.isDigit() && c != u'T'; }))
        return std::nullopt;
    read.date = QDate::fromString(basic.first(8), QStringLiteral("yyyyMMdd"));
    if (!isDate)
        read.time = QTime::fromString(basic.sliced(9), QStringLiteral("HHmmss"));
    if (!read.date.isValid() || (!isDate && !read.time.isValid()))
        return std::nullopt;
    return read;
}

// The canonical form that isoMoment() compares against and timeLine() shortens. An invalid time
// marks a date alone, for which the utc flag plays no part.
QString isoText(const Moment &moment)
{
    const QString date = moment.date.toString(QStringLiteral("yyyy-MM-dd"));
    if (!moment.time.isValid())
        return date;
    return date + u'T' + moment.time.toString(QStringLiteral("HH:mm:ss"))
        + (moment.utc ? QStringLiteral("Z") : QString());
}

void readTime(const ContentLine &line, QLatin1StringView field, ReadContent &content)
{
    // The first readable value wins. A value that fails to parse leaves the field unset, so a
    // later line of the same property can still fill it.
    if (content.fields.contains(field))
        return;
    if (const std::optional<Moment> read = moment(line.value))
        content.fields.insert(field, isoText(*read));
    else
        content.problems.append(QStringLiteral("the %1 is not an iCalendar date or time").arg(field));
    insertString(content.fields,
                 field == u"start" ? QLatin1StringView("startTimeZone") : QLatin1StringView("endTimeZone"),
                 line.parameter(QLatin1StringView("TZID")).trimmed());
}

// Properties of the event itself: those of components within it (alarms) are skipped.
void readEventLines(const QList<ContentLine> &lines, ReadContent &content)
{
    // Depth 0 is outside the event, 1 is the event itself, and more is a component within it. For
    // BEGIN:VCALENDAR, BEGIN:VEVENT, BEGIN:VALARM, END:VALARM, END:VEVENT it goes 0, 1, 2, 1, 0,
    // and the return at 0 leaves later events unread. A DTSTART in a time zone component ahead of
    // the event is passed over, as depth is still 0 there.
    int depth = 0;
    for (const ContentLine &line : lines) {
        const bool event = line.value.trimmed().compare(u"VEVENT", Qt::CaseInsensitive) == 0;
        if (line.name == u"BEGIN" && (depth > 0 || event)) {
            ++depth;
        } else if (line.name == u"END" && depth > 0) {
            if (--depth == 0)
                return;
        } else if (depth == 1) {
            for (const auto &[property, field] : textProperties) {
                if (line.name == property && !content.fields.contains(field))
                    insertString(content.fields, field, ContentLines::textValue(line.value).trimmed());
            }
            if (line.name == u"DTSTART" || line.name == u"DTEND")
                readTime(line,
                         line.name == u"DTSTART" ? QLatin1StringView("start") : QLatin1StringView("end"),
                         content);
        }
    }
}

std::optional<ReadContent> read(QStringView text)
{
    if (!afterPrefix(text, QLatin1StringView("BEGIN:VEVENT"))
        && !afterPrefix(text, QLatin1StringView("BEGIN:VCALENDAR")))
        return std::nullopt;
    ReadContent content;
    readEventLines(ContentLines::contentLines(text, &content.problems), content);
    // isoText() writes a T only when there is a time, so its absence means an all-day event.
    // Without a readable start, allDay stays unset.
    if (content.fields.contains(QStringLiteral("start")))
        content.fields.insert(QStringLiteral("allDay"),
                              !content.fields.value(QStringLiteral("start")).toString().contains(u'T'));
    return content;
}

// An ISO 8601 text as isoText() writes it, read back.
std::optional<Moment> isoMoment(const QString &text)
{
    // The round trip refuses spellings that moment() tolerates: 20270115 parses, but isoText()
    // returns 2027-01-15, which differs from the input.
    const std::optional<Moment> read = moment(text);
    if (!read || isoText(*read) != text)
        return std::nullopt;
    return read;
}

void checkTime(const QVariantMap &values, QLatin1StringView field, QLatin1StringView zone,
               QStringList &problems)
{
    if (!values.contains(field)) {
        if (values.contains(zone))
            problems.append(QStringLiteral("a time zone without a %1").arg(field));
        return;
    }
    const std::optional<Moment> time = isoMoment(stringField(values, field));
    // The missing value has to be tested first, since the later branches dereference it. A zone
    // belongs only to a local time: neither a UTC time nor a date alone may have one.
    if (!time)
        problems.append(QStringLiteral("the %1 is not a date (2027-01-15) or a time (2027-01-15T09:00:00, "
                                       "with Z for UTC)")
                            .arg(field));
    else if (time->utc && values.contains(zone))
        problems.append(QStringLiteral("the %1 is in UTC and has a time zone").arg(field));
    else if (!time->time.isValid() && values.contains(zone))
        problems.append(QStringLiteral("the %1 is a date and has a time zone").arg(field));
    // timeLine() puts the name unquoted after ;TZID=, where a semicolon would start another
    // parameter and a colon would start the value.
    const QString name = stringField(values, zone);
    if (hasControlCharacter(name) || name.contains(u'"') || name.contains(u';') || name.contains(u':')
        || name != name.trimmed())
        problems.append(QStringLiteral("the time zone of the %1 is no TZID").arg(field));
}

QStringList check(const QVariantMap &values)
{
    QStringList problems;
    if (!values.contains(QStringLiteral("start")))
        problems.append(QStringLiteral("an event needs a start"));
    checkTime(values, QLatin1StringView("start"), QLatin1StringView("startTimeZone"), problems);
    checkTime(values, QLatin1StringView("end"), QLatin1StringView("endTimeZone"), problems);
    // allDay may be left out, but when given it has to agree with the start: 2027-01-15 with
    // allDay false is a problem, and so is 2027-01-15T09:00:00 with allDay true.
    const bool dateOnly = !stringField(values, QLatin1StringView("start")).contains(u'T');
    if (values.contains(QStringLiteral("allDay"))
        && values.value(QStringLiteral("allDay")).toBool() != dateOnly)
        problems.append(dateOnly ? QStringLiteral("an event that starts on a date alone lasts all day")
                                 : QStringLiteral("an all-day event starts on a date alone"));
    return problems;
}

QString timeLine(QStringView property, const QVariantMap &values, QLatin1StringView field,
                 QLatin1StringView zone)
{
    // The optional is dereferenced unchecked, so the field has to hold a time that checkTime()
    // accepted; write() therefore tests for an end before asking for its line.
    const std::optional<Moment> time = moment(stringField(values, field));
    QString name = property.toString();
    if (!time->time.isValid())
        name += QStringLiteral(";VALUE=DATE");
    else if (values.contains(zone))
        name += QStringLiteral(";TZID=") + stringField(values, zone);
    // Back to the basic form: 2027-01-15T09:00:00Z becomes 20270115T090000Z.
    QString basic = isoText(*time);
    return ContentLines::line(name, basic.remove(u'-').remove(u':'));
}

// allDay is not written as such; it shows in the VALUE=DATE that timeLine() adds for a start
// without a time.
QString write(const QVariantMap &values)
{
    QString event = QStringLiteral("BEGIN:VEVENT\r\n");
    const auto add = [&](QStringView property, QLatin1StringView field) {
        if (values.contains(field))
            event += ContentLines::line(property, ContentLines::escapedText(stringField(values, field)));
    };
    add(u"SUMMARY", QLatin1StringView("summary"));
    event += timeLine(u"DTSTART", values, QLatin1StringView("start"), QLatin1StringView("startTimeZone"));
    if (values.contains(QStringLiteral("end")))
        event += timeLine(u"DTEND", values, QLatin1StringView("end"), QLatin1StringView("endTimeZone"));
    add(u"LOCATION", QLatin1StringView("location"));
    add(u"DESCRIPTION", QLatin1StringView("description"));
    return event + QStringLiteral("END:VEVENT");
}

} // namespace

const ContentKind &eventContent()
{
    static const ContentKind kind {Content::Event, QLatin1StringView("event"), fields, read, check, write};
    return kind;
}

} // namespace Tarvik
