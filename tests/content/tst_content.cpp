/*
 * Tests how payload text turns into a Content value and back, with Qt Test tables whose expected
 * fields are written as JSON. The parsing tests feed text to Content::parse and compare kind,
 * fields and problems; the making tests hand a field map to Content::make and compare the payload,
 * or the reason for a refusal. Round trips join both directions, and one test also draws the
 * payload as a QR Code and reads it back with ZXing and zbar. Each test slot takes its rows from
 * the slot of the same name ending in _data, which has to add the columns before the rows. Rows do
 * not depend on one another, as each run makes its own Content.
 */
#include "symbolreader.h"
#include "zbarreader.h"

#include <Tarvik/Barcode>
#include <Tarvik/Content>

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace Qt::StringLiterals;
using Tarvik::Content;

namespace {

// Turns a table cell into the object that results are compared with. A top-level JSON array would
// come back as an empty object without complaint, so cells have to hold an object.
QJsonObject jsonObject(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // A typo in a table ends the whole run here. Without this, broken JSON would become an empty
    // object and the row would fail, or be refused, for a misleading reason.
    if (error.error != QJsonParseError::NoError)
        qFatal("bad JSON in a test table: %s", json.constData());
    return document.object();
}

// Gives Content::make its input. Through toVariantMap, JSON arrays arrive as QVariantList and
// nested objects as QVariantMap, so the rows also exercise lists that are not a QStringList.
QVariantMap fieldsFrom(const QByteArray &json)
{
    return jsonObject(json).toVariantMap();
}

Content::Kind kindNamed(const QString &name)
{
    // A misspelt kind in a table does not stop the test but becomes Text, so check the spelling
    // first when a row fails in a puzzling way.
    return Content::kindFromName(name).value_or(Content::Text);
}

} // namespace

// Qt Test runs the private slots as tests, in the order of declaration, and calls a matching _data
// slot first to fill the table. kindNames and valueType have no such slot and run once.
class TestContent : public QObject
{
    Q_OBJECT

private slots:
    void parses_data();
    void parses();
    void hasProblems_data();
    void hasProblems();
    void staysText_data();
    void staysText();
    void makes_data();
    void makes();
    void roundTrips_data();
    void roundTrips();
    void refuses_data();
    void refuses();
    void readersAgree_data();
    void readersAgree();
    void kindNames();
    void valueType();

private:
    // These helpers stand outside the slots section, because Qt Test would otherwise run each of
    // them as a test of its own. They append rows to the table that parses_data has opened.
    void addWifi();
    void addContacts();
    void addPlacesAndMessages();
    void addEvents();
    void addPayments();
    void addLinks();
};

// Adds rows of payload, kind and expected fields. The streamed types must match the columns
// exactly, QString, QString and QByteArray, since Qt Test checks them at run time; hence the _s
// suffixes and the explicit QByteArray.
void TestContent::addWifi()
{
    // H:false yields a hidden field that is false, while the rows without H expect no hidden field
    // at all. An absent field and a false one are different results.
    QTest::newRow("wifi: Android share") << u"WIFI:S:MyNetwork;T:WPA;P:mypassword;H:false;;"_s << u"wifi"_s
                                         << QByteArray(R"({"ssid": "MyNetwork", "security": "WPA",
                                                          "password": "mypassword", "hidden": false})");
    // Two layers of escapes look alike here. The payload's a\\b\"c\;defg stands for a\b"c;defg,
    // and the JSON cell escapes the backslash and the quote once more for its own syntax, but not
    // the semicolon.
    QTest::newRow("wifi: escapes") << uR"(WIFI:T:WPA;S:Bob's \;Net\, 5\:GHz;P:a\\b\"c\;defg;;)"_s << u"wifi"_s
                                   << QByteArray(R"({"ssid": "Bob's ;Net, 5:GHz", "security": "WPA",
                                                    "password": "a\\b\"c;defg"})");
    // Plain quotes around the ssid are taken off, so "Home" in quotes is read as Home. Escaped
    // quotes belong to the name, which the round trip with every escape relies on.
    QTest::newRow("wifi: quoted ssid, WEP") << uR"(WIFI:S:"Home";T:WEP;P:0123456789;;)"_s << u"wifi"_s
                                            << QByteArray(R"({"ssid": "Home", "security": "WEP",
                                                             "password": "0123456789"})");
    // Without T there is no security field and no complaint about a missing password. The parser
    // does not fill in nopass by itself.
    QTest::newRow("wifi: open, no type")
        << u"WIFI:S:Cafe Free;;"_s << u"wifi"_s << QByteArray(R"({"ssid": "Cafe Free"})");
    QTest::newRow("wifi: nopass, lower-case prefix")
        << u"wifi:T:nopass;S:Guest;;"_s << u"wifi"_s
        << QByteArray(R"({"ssid": "Guest", "security": "nopass"})");
    // Spellings are folded into one name: wpa2 in lower case is reported as WPA, so callers
    // compare with a single value.
    QTest::newRow("wifi: WPA2 in lower case")
        << u"WIFI:T:wpa2;S:x;P:12345678;;"_s << u"wifi"_s << QByteArray(R"({"ssid": "x", "security": "WPA",
                                                               "password": "12345678"})");
    // The R and X fields leave no trace, neither as a field nor as a problem. Reading tolerates
    // unknown fields, whereas make refuses them.
    QTest::newRow("wifi: WPA3 with R, unknown field") << u"WIFI:T:SAE;R:1;S:x;X:y;P:secret12;;"_s << u"wifi"_s
                                                      << QByteArray(R"({"ssid": "x", "security": "SAE",
                                                                       "password": "secret12"})");
    // The password has six characters, fewer than the eight that plain WPA needs, and still counts
    // as valid. The length rule must therefore not be applied to WPA2-EAP.
    QTest::newRow("wifi: enterprise")
        << u"WIFI:T:WPA2-EAP;S:corp;E:PEAP;PH2:MSCHAPV2;A:anon@corp;I:anna@corp;P:secret;H:true;;"_s
        << u"wifi"_s
        << QByteArray(R"({"ssid": "corp", "security": "WPA2-EAP", "eap": "PEAP", "phase2": "MSCHAPV2",
                         "anonymousIdentity": "anon@corp", "identity": "anna@corp", "password": "secret",
                         "hidden": true})");
    // The end of the text closes the last field just as a semicolon would, so a payload cut short
    // of its ;; is still read in full.
    QTest::newRow("wifi: no closing semicolons")
        << u"WIFI:S:Home;T:WPA;P:secret12"_s << u"wifi"_s << QByteArray(R"({"ssid": "Home", "security": "WPA",
                                                                  "password": "secret12"})");
    QTest::newRow("wifi: UTF-8 ssid") << u"WIFI:S:Café Zoë;T:nopass;;"_s << u"wifi"_s
                                      << QByteArray(R"({"ssid": "Café Zoë", "security": "nopass"})");
}

void TestContent::addContacts()
{
    // Covers what a real address book adds. Type parameters, the item1 group prefix, PRODID and
    // X-ABADR are dropped, the empty last part of ORG vanishes, and the empty first parts of ADR
    // are skipped before the rest is joined with a comma and a space. Phones keep the order of the
    // card.
    QTest::newRow("contact: iPhone vCard 3.0")
        << u"BEGIN:VCARD\r\nVERSION:3.0\r\nPRODID:-//Apple Inc.//iPhone OS "
           u"17.0//EN\r\nN:Appleseed;John;;;\r\n"
           "FN:John Appleseed\r\nORG:Apple Inc.;\r\nTITLE:Engineer\r\n"
           "EMAIL;type=INTERNET;type=WORK;type=pref:john@example.com\r\n"
           "TEL;type=CELL;type=VOICE;type=pref:+1 (408) 555-0100\r\nTEL;type=HOME:+1 408 555 0199\r\n"
           "item1.ADR;type=WORK;type=pref:;;1 Infinite Loop;Cupertino;CA;95014;United States\r\n"
           "item1.X-ABADR:us\r\nURL;type=pref:https://example.com\r\nBDAY;value=date:1980-06-01\r\n"
           "NOTE:Line one\\nLine two\\, with comma\r\nEND:VCARD\r\n"_s
        << u"contact"_s
        << QByteArray(R"({"name": "John Appleseed", "names": {"family": "Appleseed", "given": "John"},
                         "organization": "Apple Inc.", "title": "Engineer", "emails": ["john@example.com"],
                         "phones": ["+1 (408) 555-0100", "+1 408 555 0199"],
                         "addresses": ["1 Infinite Loop, Cupertino, CA, 95014, United States"],
                         "urls": ["https://example.com"], "birthday": "1980-06-01",
                         "note": "Line one\nLine two, with comma"})");
    // The soft line break falls between =C3 and =BC, the two UTF-8 bytes of one ü. Lines have to
    // be joined and the bytes collected before the text is decoded, or the letter is lost. The
    // encoded =0D=0A in the note comes out as a single \n.
    QTest::newRow("contact: Android vCard 2.1, quoted-printable with soft breaks")
        << u"BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:M=C3=BCller;J=C3=\r\n"
           "=BCrgen;;;\r\nFN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:J=C3=BCrgen M=C3=BCller\r\n"
           "TEL;CELL;PREF:+49 170 1234567\r\nEMAIL;HOME:j@example.de\r\n"
           "NOTE;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:Zeile 1=0D=0AZeile =\r\n2\r\nEND:VCARD"_s
        << u"contact"_s
        << QByteArray(R"({"name": "Jürgen Müller", "names": {"family": "Müller", "given": "Jürgen"},
                         "phones": ["+49 170 1234567"], "emails": ["j@example.de"],
                         "note": "Zeile 1\nZeile 2"})");
    // The encoding is given without ENCODING= in front, and the character set decides what a byte
    // means: =FC is ü and =EB is ë in ISO-8859-1, but neither is valid alone in UTF-8. As there is
    // no FN, the name is put together from the parts of N.
    QTest::newRow("contact: vCard 2.1, ISO-8859-1, bare QUOTED-PRINTABLE")
        << u"BEGIN:VCARD\nVERSION:2.1\nN;QUOTED-PRINTABLE;CHARSET=ISO-8859-1:M=FCller;Zo=EB\nEND:VCARD"_s
        << u"contact"_s
        << QByteArray(R"({"name": "Zoë Müller", "names": {"family": "Müller", "given": "Zoë"}})");
    // The tel: scheme is taken off the value, but ;ext=2 stays, since it comes after the colon
    // that ends the parameters. The quoted TYPE holds a comma and must not upset the split.
    QTest::newRow("contact: vCard 4.0, tel URIs, parameters in any order")
        << u"BEGIN:VCARD\nVERSION:4.0\nFN:Dr. Anna Smith\nN:Smith;Anna;;Dr.;\n"
           "TEL;VALUE=uri;TYPE=\"voice,cell\":tel:+1-555-0100\nTEL;TYPE=work;VALUE=uri:tel:+1-555-0199;ext="
           "2\n"
           "ORG:Velora;Labs\nEND:VCARD"_s
        << u"contact"_s
        << QByteArray(R"({"name": "Dr. Anna Smith", "names": {"family": "Smith", "given": "Anna",
                         "prefix": "Dr."}, "phones": ["+1-555-0100", "+1-555-0199;ext=2"],
                         "organization": "Velora, Labs"})");
    // Without FN the name is built as given, additional, family, suffix. Unfolding removes the
    // line break and one white space character, here the tab, so the space after it survives and
    // separates the two words.
    QTest::newRow("contact: N alone, folded with a tab")
        << u"BEGIN:VCARD\nVERSION:3.0\nN:van der Berg;Jan;Piet;;Jr.\nNOTE:folded\n\t note\nEND:VCARD"_s
        << u"contact"_s
        << QByteArray(R"({"name": "Jan Piet van der Berg Jr.", "names": {"family": "van der Berg",
                         "given": "Jan", "additional": "Piet", "suffix": "Jr."}, "note": "folded note"})");
    // Here N has the family name first, split by a comma instead of a semicolon, and a repeated
    // TEL adds to the list. The URL has an unescaped colon, so a field must be split at its first
    // colon alone. The date 19700310 is rewritten as 1970-03-10.
    QTest::newRow("contact: MeCard")
        << uR"(MECARD:N:Smith,Anna;TEL:5550100;TEL:5550199;EMAIL:anna@example.org;NOTE:Hi\: there;BDAY:19700310;ADR:,,1 Main St,Springfield,IL,12345,USA;URL:https://example.org;ORG:Velora;;)"_s
        << u"contact"_s << QByteArray(R"({"name": "Anna Smith", "names": {"family": "Smith", "given": "Anna"},
                         "phones": ["5550100", "5550199"], "emails": ["anna@example.org"], "note": "Hi: there",
                         "birthday": "1970-03-10", "addresses": ["1 Main St, Springfield, IL, 12345, USA"],
                         "urls": ["https://example.org"], "organization": "Velora"})");
    // With no comma there is nothing to tell the parts apart, so the whole text becomes the family
    // name as well as the display name.
    QTest::newRow("contact: MeCard, name without comma")
        << u"MECARD:N:Anna Smith;TEL:1;;"_s << u"contact"_s << QByteArray(R"({"name": "Anna Smith",
                                                            "names": {"family": "Anna Smith"}, "phones": ["1"]})");
}

void TestContent::addPlacesAndMessages()
{
    QTest::newRow("geo: plain") << u"geo:37.786971,-122.399677"_s << u"geo"_s
                                << QByteArray(R"({"latitude": 37.786971, "longitude": -122.399677})");
    // The third number is the altitude, while the parameters after the semicolon are dropped.
    // Values are compared as numbers, so 48.2010 equals 48.201.
    QTest::newRow("geo: upper case, altitude, parameters")
        << u"GEO:48.2010,16.3695,183;crs=wgs84;u=40"_s << u"geo"_s
        << QByteArray(R"({"latitude": 48.201, "longitude": 16.3695, "altitude": 183})");
    // In this query a plus sign means a space and %2C a comma. The coordinates 0,0 are kept as
    // real values rather than treated as missing.
    QTest::newRow("geo: maps query") << u"geo:0,0?q=1600+Amphitheatre+Parkway%2C+Mountain+View"_s << u"geo"_s
                                     << QByteArray(R"({"latitude": 0, "longitude": 0,
                                                      "query": "1600 Amphitheatre Parkway, Mountain View"})");
    QTest::newRow("email: mailto") << u"mailto:anna@example.org"_s << u"email"_s
                                   << QByteArray(R"({"to": ["anna@example.org"]})");
    // The encoded pair %0D%0A becomes one \n in the body. The prefix is recognised in upper case
    // too.
    QTest::newRow("email: MAILTO, subject and body")
        << u"MAILTO:anna@example.org?subject=Hello%20World&body=Hi%2C%0D%0Athere"_s << u"email"_s
        << QByteArray(R"({"to": ["anna@example.org"], "subject": "Hello World", "body": "Hi,\nthere"})");
    // Addressees before the question mark come first and those of to= follow them in the same
    // list. Keys match in any case, as Subject shows, but the plus in x+y stays a plus, unlike in
    // a geo query.
    QTest::newRow("email: several addressees, to= cc= bcc=")
        << u"mailto:a@b.com,c@d.com?to=e@f.com&cc=g@h.com,i@j.com&bcc=k@l.com&Subject=x+y"_s << u"email"_s
        << QByteArray(R"({"to": ["a@b.com", "c@d.com", "e@f.com"], "cc": ["g@h.com", "i@j.com"],
                         "bcc": ["k@l.com"], "subject": "x+y"})");
    QTest::newRow("email: encoded address")
        << u"mailto:a%2Bb@example.org"_s << u"email"_s << QByteArray(R"({"to": ["a+b@example.org"]})");
    QTest::newRow("email: MATMSG") << uR"(MATMSG:TO:anna@example.org;SUB:Hello;BODY:Hi there\; ok;;)"_s
                                   << u"email"_s
                                   << QByteArray(R"({"to": ["anna@example.org"], "subject": "Hello",
                                                    "body": "Hi there; ok"})");
    // After the prefix, the first colon ends the address and the second ends the subject. Whatever
    // follows is body, so later colons stay in it.
    QTest::newRow("email: SMTP") << u"SMTP:anna@example.org:Hello:Body: with colons"_s << u"email"_s
                                 << QByteArray(R"({"to": ["anna@example.org"], "subject": "Hello",
                                                  "body": "Body: with colons"})");
    QTest::newRow("phone: tel") << u"tel:+1-555-0100"_s << u"phone"_s
                                << QByteArray(R"({"number": "+1-555-0100"})");
    QTest::newRow("phone: TEL, spaces")
        << u"TEL:+49 30 1234567"_s << u"phone"_s << QByteArray(R"({"number": "+49 30 1234567"})");
    // Percent escapes are decoded before the number is stored: %2B1%20555%200100 is read as +1 555
    // 0100.
    QTest::newRow("phone: encoded") << u"tel:%2B1%20555%200100"_s << u"phone"_s
                                    << QByteArray(R"({"number": "+1 555 0100"})");
    QTest::newRow("sms: sms URI") << u"sms:+15550100?body=Hello%20there"_s << u"sms"_s
                                  << QByteArray(R"({"numbers": ["+15550100"], "body": "Hello there"})");
    QTest::newRow("sms: several numbers")
        << u"sms:+15550100,+15550101?body=Hi"_s << u"sms"_s
        << QByteArray(R"({"numbers": ["+15550100", "+15550101"], "body": "Hi"})");
    // The body follows an ampersand with no question mark before it, so the number must end at
    // either character.
    QTest::newRow("sms: iOS ampersand form")
        << u"sms:+15550100&body=Hi%20there"_s << u"sms"_s
        << QByteArray(R"({"numbers": ["+15550100"], "body": "Hi there"})");
    QTest::newRow("sms: older colon form")
        << u"sms:+15550100:Hi"_s << u"sms"_s << QByteArray(R"({"numbers": ["+15550100"], "body": "Hi"})");
    // Only the colon right after the number separates; the one inside the text belongs to the
    // body.
    QTest::newRow("sms: SMSTO, colons in the text")
        << u"SMSTO:+15550100:Hello: world"_s << u"sms"_s << QByteArray(R"({"numbers": ["+15550100"],
                                                                     "body": "Hello: world"})");
    // Without text there is no body field, rather than an empty one.
    QTest::newRow("sms: smsto without text")
        << u"smsto:5550100"_s << u"sms"_s << QByteArray(R"({"numbers": ["5550100"]})");
    QTest::newRow("sms: MMSTO") << u"MMSTO:+15550100:picture"_s << u"sms"_s
                                << QByteArray(R"({"numbers": ["+15550100"], "body": "picture"})");
}

void TestContent::addEvents()
{
    // The alarm nested in the event has a DESCRIPTION of its own, which must not replace the
    // event's. The folded line continues with two spaces: the first belongs to the fold and is
    // removed, the second remains, giving "plans and more".
    QTest::newRow("event: calendar export, UTC, alarm, folded description")
        << u"BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Google Inc//Google Calendar 70.9054//EN\r\n"
           "BEGIN:VEVENT\r\nDTSTART:20270115T090000Z\r\nDTEND:20270115T100000Z\r\nSUMMARY:Team meeting\r\n"
           "DESCRIPTION:Agenda:\\n1. Budget\\, plans\r\n  and more\r\nLOCATION:Room 4\\; floor 2\r\n"
           "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Reminder\r\nEND:VALARM\r\nEND:VEVENT\r\n"
           "END:VCALENDAR\r\n"_s
        << u"event"_s << QByteArray(R"({"summary": "Team meeting", "start": "2027-01-15T09:00:00Z",
                         "end": "2027-01-15T10:00:00Z", "description": "Agenda:\n1. Budget, plans and more",
                         "location": "Room 4; floor 2", "allDay": false})");
    // A date without a time sets allDay and is written without a time part. The end is passed on
    // as it stands, not moved back a day, although iCalendar counts DTEND as the first day after
    // the event.
    QTest::newRow("event: all day") << u"BEGIN:VEVENT\nSUMMARY:Holiday\nDTSTART;VALUE=DATE:20270115\n"
                                       "DTEND;VALUE=DATE:20270116\nEND:VEVENT"_s
                                    << u"event"_s
                                    << QByteArray(R"({"summary": "Holiday", "start": "2027-01-15",
                                                     "end": "2027-01-16", "allDay": true})");
    // The time zone block comes first and holds a DTSTART from 1970, which must not be taken for
    // the start of the event. The zone goes into startTimeZone, and start stays a local time with
    // no Z.
    QTest::newRow("event: TZID, time zone block first")
        << u"BEGIN:VCALENDAR\nBEGIN:VTIMEZONE\nTZID:Europe/Berlin\nBEGIN:STANDARD\nDTSTART:19701025T030000\n"
           "END:STANDARD\nEND:VTIMEZONE\nBEGIN:VEVENT\nDTSTART;TZID=Europe/Berlin:20270115T090000\n"
           "SUMMARY:Standup\nEND:VEVENT\nEND:VCALENDAR"_s
        << u"event"_s
        << QByteArray(
               R"({"summary": "Standup", "start": "2027-01-15T09:00:00", "startTimeZone": "Europe/Berlin",
                         "allDay": false})");
    // Dates with dashes and colons are accepted as well as the compact form. A missing DTEND
    // yields no end field and is no problem.
    QTest::newRow("event: extended ISO form, no end") << u"BEGIN:VEVENT\nSUMMARY:Launch\n"
                                                         "DTSTART:2027-03-01T12:30:00Z\nEND:VEVENT"_s
                                                      << u"event"_s << QByteArray(R"({"summary": "Launch",
                                                         "start": "2027-03-01T12:30:00Z", "allDay": false})");
}

// These payloads have no field names: the line number alone tells what a value is, so blank lines
// have to stay where an optional value is left out.
void TestContent::addPayments()
{
    // The amount line is split into currency and amount, and the amount is kept as text with two
    // decimals, so EUR123.4 becomes 123.40. The two blank lines after it hold the places of
    // purpose and reference; the text follows on the eleventh line.
    QTest::newRow("payment: 002 with BIC")
        << u"BCD\n002\n1\nSCT\nBFSWDE33BER\nWikimedia "
           u"Foerdergesellschaft\nDE33100205000001194700\nEUR123.4\n\n\n"
           "Spende fuer Wikipedia"_s
        << u"payment"_s
        << QByteArray(R"({"version": "002", "bic": "BFSWDE33BER", "name": "Wikimedia Foerdergesellschaft",
                         "iban": "DE33100205000001194700", "amount": "123.40", "currency": "EUR",
                         "text": "Spende fuer Wikipedia"})");
    // Values are normalised on reading: the BIC goes to upper case, the IBAN loses its spaces and
    // EUR1 becomes 1.00. The blank line after the reference is the unused text, which puts the
    // information on the twelfth line.
    QTest::newRow("payment: 001, CRLF, IBAN with spaces, purpose, reference")
        << u"BCD\r\n001\r\n1\r\nSCT\r\nbfswde33ber\r\nRed Cross\r\nDE33 1002 0500 0001 1947 "
           u"00\r\nEUR1\r\nCHAR\r\n"
           "RF18539007547034\r\n\r\nThank you"_s
        << u"payment"_s << QByteArray(R"({"version": "001", "bic": "BFSWDE33BER", "name": "Red Cross",
                         "iban": "DE33100205000001194700", "amount": "1.00", "currency": "EUR", "purpose": "CHAR",
                         "reference": "RF18539007547034", "information": "Thank you"})");
    // The payload may stop after the IBAN. The blank fifth line gives no bic field, and without an
    // amount there is no currency field either.
    QTest::newRow("payment: 002 without BIC or amount")
        << u"BCD\n002\n2\nSCT\n\nAnna Smith\nAT611904300234573201"_s << u"payment"_s
        << QByteArray(R"({"version": "002", "name": "Anna Smith",
                                                           "iban": "AT611904300234573201"})");
}

void TestContent::addLinks()
{
    QTest::newRow("url: https") << u"https://velora.org/tarvik?x=1#top"_s << u"url"_s
                                << QByteArray(R"({"url": "https://velora.org/tarvik?x=1#top"})");
    QTest::newRow("url: other scheme")
        << u"urn:isbn:0451450523"_s << u"url"_s << QByteArray(R"({"url": "urn:isbn:0451450523"})");
    QTest::newRow("url: www without scheme")
        << u"www.velora.org/tarvik"_s << u"url"_s << QByteArray(R"({"url": "http://www.velora.org/tarvik"})");
    QTest::newRow("url: MEBKM") << uR"(MEBKM:TITLE:Tarvik\; docs;URL:https\://velora.org;;)"_s << u"url"_s
                                << QByteArray(R"({"title": "Tarvik; docs", "url": "https://velora.org"})");
    QTest::newRow("url: MEBKM without scheme")
        << u"MEBKM:URL:velora.org;;"_s << u"url"_s << QByteArray(R"({"url": "http://velora.org"})");
    // This row and the next have a colon after what could pass for a URI scheme, the drive letter
    // included. Both have to stay plain text.
    QTest::newRow("text: words") << u"Note: buy milk"_s << u"text"_s
                                 << QByteArray(R"({"text": "Note: buy milk"})");
    QTest::newRow("text: a Windows path")
        << uR"(C:\Users)"_s << u"text"_s << QByteArray(R"({"text": "C:\\Users"})");
}

// The columns must exist before any helper adds a row. The helpers themselves may be called in any
// order, which changes nothing but the order of the run.
void TestContent::parses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("fields");
    addWifi();
    addContacts();
    addPlacesAndMessages();
    addEvents();
    addPayments();
    addLinks();
}

void TestContent::parses()
{
    QFETCH(QString, text);
    QFETCH(QString, kind);
    QFETCH(QByteArray, fields);
    const Content content = Content::parse(text);
    // The kind and the list of problems are compared before isValid, so that a failing row prints
    // what was wrong and not just that something was.
    QCOMPARE(content.kindName(), kind);
    QCOMPARE(content.problems(), QStringList());
    QVERIFY(content.isValid());
    // Both sides are compared as JSON, which evens out variant types such as QStringList against
    // QVariantList. The match is exact: a field too many fails the row just as a missing one does.
    QCOMPARE(QJsonObject::fromVariantMap(content.fields()), jsonObject(fields));
    QCOMPARE(content.text(), text);
}

void TestContent::hasProblems_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("problem");
    // Named so that each row also proves that one bad value does not throw away the good ones.
    QTest::addColumn<QString>("readField"); // a field that was still read

    QTest::newRow("wifi without ssid")
        << u"WIFI:T:WPA;P:secret12;;"_s << u"wifi"_s << u"ssid"_s << u"password"_s;
    QTest::newRow("wifi without password")
        << u"WIFI:T:WPA;S:Home;;"_s << u"wifi"_s << u"password"_s << u"ssid"_s;
    // The expected problem is the faulty value itself, so the message has to quote it.
    QTest::newRow("wifi of unknown security")
        << u"WIFI:T:WPA9;S:Home;P:x;;"_s << u"wifi"_s << u"WPA9"_s << u"ssid"_s;
    QTest::newRow("wifi, hidden neither true nor false")
        << u"WIFI:S:Home;H:maybe;;"_s << u"wifi"_s << u"H"_s << u"ssid"_s;
    // One byte over the limit of 32. The name is still among the fields, as a faulty value is
    // reported and not removed.
    QTest::newRow("wifi, ssid of 33 bytes")
        << u"WIFI:S:%1;;"_s.arg(QString(33, u'x')) << u"wifi"_s << u"32 bytes"_s << u"ssid"_s;
    QTest::newRow("wifi, WPA password of 7 characters")
        << u"WIFI:T:WPA;S:Home;P:1234567;;"_s << u"wifi"_s << u"8 to 63"_s << u"password"_s;
    // Elsewhere in the tables keys of 10 and 26 hex digits pass; 6 characters fit no WEP key
    // length.
    QTest::newRow("wifi, WEP key of 6 characters")
        << u"WIFI:T:WEP;S:Home;P:123456;;"_s << u"wifi"_s << u"WEP key"_s << u"password"_s;
    QTest::newRow("geo out of range") << u"geo:91,10"_s << u"geo"_s << u"latitude"_s << u"longitude"_s;
    QTest::newRow("geo longitude out of range")
        << u"geo:10,-181"_s << u"geo"_s << u"longitude"_s << u"latitude"_s;
    // A number has to fill its whole place: 12a must not be read as 12. The second coordinate is
    // still read.
    QTest::newRow("geo not a number")
        << u"geo:12a,10"_s << u"geo"_s << u"latitude is not a number"_s << u"longitude"_s;
    QTest::newRow("geo one coordinate") << u"geo:12"_s << u"geo"_s << u"longitude"_s << u"latitude"_s;
    QTest::newRow("mailto of no address")
        << u"mailto:anna?subject=x"_s << u"email"_s << u"anna"_s << u"subject"_s;
    QTest::newRow("tel without digits") << u"tel:abc"_s << u"phone"_s << u"digit"_s << u"number"_s;
    QTest::newRow("sms without number") << u"sms:?body=hi"_s << u"sms"_s << u"number"_s << u"body"_s;
    QTest::newRow("event without start")
        << u"BEGIN:VEVENT\nSUMMARY:x\nEND:VEVENT"_s << u"event"_s << u"start"_s << u"summary"_s;
    // Month 13 and day 45 do not exist. The date is well formed, so checking the digits alone
    // would let it through.
    QTest::newRow("event of a wrong date")
        << u"BEGIN:VEVENT\nSUMMARY:x\nDTSTART:20271345T000000\nEND:VEVENT"_s << u"event"_s << u"start"_s
        << u"summary"_s;
    // The trailing Z says UTC while TZID names another zone. Such a contradiction is reported, yet
    // start is still among the fields.
    QTest::newRow("event in UTC with a time zone")
        << u"BEGIN:VEVENT\nDTSTART;TZID=Europe/Berlin:20270115T090000Z\nEND:VEVENT"_s << u"event"_s
        << u"UTC"_s << u"start"_s;
    // Template with places for BIC, IBAN, amount, purpose, reference and text, in this order. An
    // empty QString leaves an empty line, which keeps the later values on their lines. Use arg
    // once with all six, so that a percent sign in a value is not replaced in turn.
    const QString payment = u"BCD\n002\n1\nSCT\n%1\nAnna\n%2\n%3\n%4\n%5\n%6"_s;
    // The check digits are 34 instead of 33. The IBAN check, the rearranged number modulo 97, then
    // leaves 2 where 1 is required.
    QTest::newRow("payment of a wrong IBAN")
        << payment.arg(QString(), u"DE34100205000001194700"_s, u"EUR10"_s, QString(), QString(), QString())
        << u"payment"_s << u"IBAN"_s << u"amount"_s;
    // The digits 7 and 0 near the end have changed places, a usual typing slip. Length and format
    // are still right, so the checksum has to catch it.
    QTest::newRow("payment of an IBAN with a swapped digit")
        << payment.arg(QString(), u"DE33100205000001194070"_s, QString(), QString(), QString(), QString())
        << u"payment"_s << u"IBAN"_s << u"name"_s;
    QTest::newRow("payment of 0 EUR")
        << payment.arg(QString(), u"DE33100205000001194700"_s, u"EUR0"_s, QString(), QString(), QString())
        << u"payment"_s << u"0.01"_s << u"iban"_s;
    QTest::newRow("payment of 10^9 EUR") << payment.arg(QString(), u"DE33100205000001194700"_s,
                                                        u"EUR1000000000"_s, QString(), QString(), QString())
                                         << u"payment"_s << u"999999999.99"_s << u"iban"_s;
    QTest::newRow("payment in USD") << payment.arg(QString(), u"DE33100205000001194700"_s, u"USD10"_s,
                                                   QString(), QString(), QString())
                                    << u"payment"_s << u"EUR"_s << u"iban"_s;
    // A decimal comma is not accepted or silently cut to 10; the problem shows the proper form by
    // an example.
    QTest::newRow("payment of a badly written amount")
        << payment.arg(QString(), u"DE33100205000001194700"_s, u"EUR10,50"_s, QString(), QString(), QString())
        << u"payment"_s << u"EUR12.30"_s << u"iban"_s;
    // The reference and the text have a line each, but a payment may fill just one of them. The
    // row with information beside a reference is valid, so that rule does not cover information.
    QTest::newRow("payment with reference and text") << payment.arg(
        QString(), u"DE33100205000001194700"_s, QString(), QString(), u"RF18539007547034"_s, u"t"_s)
                                                     << u"payment"_s << u"not both"_s << u"reference"_s;
    QTest::newRow("payment text over 140 characters") << payment.arg(
        QString(), u"DE33100205000001194700"_s, QString(), QString(), QString(), QString(141, u'x'))
                                                      << u"payment"_s << u"140"_s << u"iban"_s;
    QTest::newRow("payment purpose over 4 characters")
        << payment.arg(QString(), u"DE33100205000001194700"_s, QString(), u"CHARITY"_s, QString(), QString())
        << u"payment"_s << u"purpose"_s << u"iban"_s;
    // Four characters are too few; the accepted rows have BICs of 8 and of 11.
    QTest::newRow("payment of a bad BIC")
        << payment.arg(u"BFSW"_s, u"DE33100205000001194700"_s, QString(), QString(), QString(), QString())
        << u"payment"_s << u"BIC"_s << u"iban"_s;
    // A blank BIC line is fine in version 002 but not in 001, so this check has to know the
    // version.
    QTest::newRow("payment 001 without BIC")
        << u"BCD\n001\n1\nSCT\n\nAnna\nDE33100205000001194700"_s << u"payment"_s << u"001"_s << u"iban"_s;
    QTest::newRow("payment of version 003")
        << u"BCD\n003\n1\nSCT\n\nAnna\nDE33100205000001194700"_s << u"payment"_s << u"version"_s << u"iban"_s;
    QTest::newRow("payment not SCT") << u"BCD\n002\n1\nXCT\n\nAnna\nDE33100205000001194700"_s << u"payment"_s
                                     << u"SCT"_s << u"iban"_s;
    QTest::newRow("bookmark without url") << u"MEBKM:TITLE:x;;"_s << u"url"_s << u"url"_s << u"title"_s;
}

// Checks that faulty input keeps its kind and what could be read, and is marked invalid, instead
// of falling back to plain text.
void TestContent::hasProblems()
{
    QFETCH(QString, text);
    QFETCH(QString, kind);
    QFETCH(QString, problem);
    QFETCH(QString, readField);
    const Content content = Content::parse(text);
    QCOMPARE(content.kindName(), kind);
    QVERIFY(!content.isValid());
    // Looks for the expected words in all problems joined, so a row still passes if further
    // problems are reported. The same joined text is printed on failure.
    QVERIFY2(content.problems().join(u'|').contains(problem), qPrintable(content.problems().join(u'|')));
    QVERIFY(content.fields().contains(readField));
    // The exported map carries the problems as well, under a key of its own. For a valid value the
    // key is absent, as valueType shows.
    QCOMPARE(content.toVariantMap().value(u"problems"_s).toStringList(), content.problems());
}

void TestContent::staysText_data()
{
    QTest::addColumn<QString>("text");
    for (const QString &text : {u""_s, u"hello"_s, u"12:30"_s, u"WIFI:"_s, u"WIFI:S"_s, u"mailto:"_s,
                                u"geo:"_s, u"tel:"_s, u"BCD"_s, u"MECARD:"_s, u"MEBKM:"_s, u"BEGIN:VCARD"_s,
                                u"BEGIN:VEVENT\nEND:VEVENT"_s, u"http://a b"_s, u"x:y z"_s})
        QTest::newRow(qPrintable(text.isEmpty() ? u"empty"_s : QString(text).replace(u'\n', u' '))) << text;
}

void TestContent::staysText()
{
    QFETCH(QString, text);
    const Content content = Content::parse(text);
    QCOMPARE(content.kind(), Content::Text);
    QVERIFY(content.isValid());
    // The text field is there even when the text is empty.
    QCOMPARE(content.fields(), (QVariantMap {{u"text"_s, text}}));
    // Making plain text returns it unchanged. For the empty text the result has to hold an empty
    // string, not be nullopt, which would mean a refusal.
    QCOMPARE(Content::make(Content::Text, content.fields()), std::optional<QString>(text));
}

// The payloads are compared character by character, so the rows also fix the order of fields, the
// line ends and the choice between several possible formats.
void TestContent::makes_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("fields");
    QTest::addColumn<QString>("payload");

    QTest::newRow("wifi, escaped") << u"wifi"_s
                                   << QByteArray(R"({"ssid": "Bob's ;Net, 5:GHz", "security": "WPA",
                                                    "password": "a\\b\"c;defg", "hidden": true})")
                                   << uR"(WIFI:T:WPA;S:Bob's \;Net\, 5\:GHz;P:a\\b\"c\;defg;H:true;;)"_s;
    QTest::newRow("wifi, open") << u"wifi"_s << QByteArray(R"({"ssid": "Guest", "security": "nopass"})")
                                << u"WIFI:T:nopass;S:Guest;;"_s;
    // With no name given, FN is put together from the parts of names. N keeps its five places,
    // with empty ones between semicolons, and lines end in CRLF except the last. The line break in
    // the note is written as a backslash and n.
    QTest::newRow("contact")
        << u"contact"_s << QByteArray(R"({"names": {"family": "Smith", "given": "Anna"}, "phones": ["+1 555"],
                                              "emails": ["a@example.org"], "note": "a;b,c\nd"})")
        << u"BEGIN:VCARD\r\nVERSION:3.0\r\nN:Smith;Anna;;;\r\nFN:Anna Smith\r\nTEL:+1 555\r\n"
           "EMAIL:a@example.org\r\nNOTE:a\\;b\\,c\\nd\r\nEND:VCARD"_s;
    // Spaces are written as %20 and not as a plus, and the ampersand as %26, since it could
    // otherwise be taken for the start of another parameter.
    QTest::newRow("geo") << u"geo"_s
                         << QByteArray(R"({"latitude": 52.5163, "longitude": -13.3777, "query": "Tor & Co"})")
                         << u"geo:52.5163,-13.3777?q=Tor%20%26%20Co"_s;
    // A \n in the body is written as %0D%0A, the reverse of what parsing does. Commas and @
    // between and within the addresses stay as they are.
    QTest::newRow("email") << u"email"_s
                           << QByteArray(
                                  R"({"to": ["a@b.com", "c@d.com"], "cc": ["x@y.z"], "subject": "Hi & bye",
                                            "body": "1\n2"})")
                           << u"mailto:a@b.com,c@d.com?cc=x@y.z&subject=Hi%20%26%20bye&body=1%0D%0A2"_s;
    QTest::newRow("phone") << u"phone"_s << QByteArray(R"({"number": "+1 555 0100"})")
                           << u"tel:+1%20555%200100"_s;
    // One number selects the SMSTO form, where the text goes in unencoded, colon included. The
    // next row has two numbers and gets an sms: URI instead, with the numbers separated by a
    // comma.
    QTest::newRow("sms, one number") << u"sms"_s
                                     << QByteArray(R"({"numbers": ["+15550100"], "body": "Hi: you"})")
                                     << u"SMSTO:+15550100:Hi: you"_s;
    QTest::newRow("sms, two numbers")
        << u"sms"_s << QByteArray(R"({"numbers": ["+15550100", "5550101"], "body": "Hi"})")
        << u"sms:+15550100,5550101?body=Hi"_s;
    // A start with a zone is written as local time with TZID, while an end in Z keeps its Z and
    // gets no TZID. The event is not wrapped in a calendar block.
    QTest::newRow("event")
        << u"event"_s << QByteArray(R"({"summary": "Launch, party", "start": "2027-01-15T09:00:00",
                                            "startTimeZone": "Europe/Berlin", "end": "2027-01-15T10:00:00Z"})")
        << u"BEGIN:VEVENT\r\nSUMMARY:Launch\\, party\r\nDTSTART;TZID=Europe/Berlin:20270115T090000\r\n"
           "DTEND:20270115T100000Z\r\nEND:VEVENT"_s;
    QTest::newRow("event, all day") << u"event"_s << QByteArray(R"({"start": "2027-01-15", "allDay": true})")
                                    << u"BEGIN:VEVENT\r\nDTSTART;VALUE=DATE:20270115\r\nEND:VEVENT"_s;
    // Shows the defaults: version 002, a blank BIC line and the currency EUR, with 5 written as
    // 5.00. Two blank lines keep the text in its place.
    QTest::newRow("payment")
        << u"payment"_s
        << QByteArray(R"({"name": "Wikimedia", "iban": "DE33100205000001194700", "amount": "5",
                                              "text": "Danke"})")
        << u"BCD\n002\n1\nSCT\n\nWikimedia\nDE33100205000001194700\nEUR5.00\n\n\nDanke"_s;
    // Spaces and lower case are allowed on input and removed on output. Empty lines at the end are
    // left out, so the payload stops at the IBAN.
    QTest::newRow("payment, IBAN and BIC as printed")
        << u"payment"_s
        << QByteArray(R"({"name": "W", "iban": "de33 1002 0500 0001 1947 00", "bic": "bfswde33ber"})")
        << u"BCD\n002\n1\nSCT\nBFSWDE33BER\nW\nDE33100205000001194700"_s;
    // An amount may also be a number; 12.5 must give EUR12.50, the same form as text would.
    QTest::newRow("payment, amount as a number")
        << u"payment"_s << QByteArray(R"({"name": "W", "iban": "DE33100205000001194700",
                                                                  "amount": 12.5, "bic": "BFSWDE33BER"})")
        << u"BCD\n002\n1\nSCT\nBFSWDE33BER\nW\nDE33100205000001194700\nEUR12.50"_s;
    QTest::newRow("url") << u"url"_s << QByteArray(R"({"url": "https://velora.org"})")
                         << u"https://velora.org"_s;
    // The title decides the format: a url alone is written as it is, but with a title it becomes a
    // bookmark, where the colon of the url has to be escaped.
    QTest::newRow("bookmark") << u"url"_s
                              << QByteArray(R"({"url": "https://velora.org", "title": "Tarvik; docs"})")
                              << uR"(MEBKM:TITLE:Tarvik\; docs;URL:https\://velora.org;;)"_s;
}

void TestContent::makes()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, fields);
    QFETCH(QString, payload);
    QString reason;
    const std::optional<QString> made = Content::make(kindNamed(kind), fieldsFrom(fields), &reason);
    // On failure this prints the reason from make and leaves the function, so the optional is
    // dereferenced below only when it holds a payload.
    QVERIFY2(made, qPrintable(reason));
    QCOMPARE(*made, payload);
}

// The fields have to be in the form that parse returns, or the comparison fails although nothing
// was lost. That is why events state allDay, payments state version and currency, and amounts have
// two decimals.
void TestContent::roundTrips_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("fields");

    // The ssid itself begins and ends with a quote. If make did not escape them, parse would strip
    // them as mere wrapping. The password of three characters passes, so SAE is not held to the
    // minimum of eight.
    QTest::newRow("wifi, every escape")
        << u"wifi"_s << QByteArray(R"({"ssid": "\"q\\;,:\"", "password": ";;;", "security": "SAE",
                                                         "hidden": false})");
    // 64 hex digits are a raw key and are allowed although a password may have at most 63
    // characters. The refused row with 64 times g shows the other side: g is no hex digit.
    QTest::newRow("wifi, WPA key of 64 hex digits")
        << u"wifi"_s << R"({"ssid": "x", "security": "WPA", "password": ")" + QByteArray(64, 'a') + "\"}";
    QTest::newRow("wifi, WEP key of 26 hex digits")
        << u"wifi"_s
        << QByteArray(R"({"ssid": "x", "security": "WEP", "password": "0123456789abcdef0123456789"})");
    QTest::newRow("wifi enterprise") << u"wifi"_s
                                     << QByteArray(R"({"ssid": "corp", "security": "WPA2-EAP", "eap": "TTLS",
                                                      "phase2": "PAP", "identity": "a;b", "anonymousIdentity": "c:d",
                                                      "password": "p"})");
    // The name differs from what the parts would give, so it must be stored by itself. The other
    // values hold commas, semicolons, a line break and a backslash, each of which would split or
    // change a value if left unescaped.
    QTest::newRow("contact, everything")
        << u"contact"_s
        << QByteArray(
               R"({"name": "Zoë; Smith", "names": {"family": "Smith, Jr", "given": "Zoë", "additional": "A",
                         "prefix": "Dr.", "suffix": "PhD"}, "phones": ["+1 555", "tel;x"], "emails": ["z@example.org"],
                         "urls": ["https://example.org/a,b"], "addresses": ["1 Main St, Springfield\nUSA"],
                         "organization": "Velora, Labs", "title": "Boss", "note": "back\\slash",
                         "birthday": "1970-03-10"})");
    // The note takes 248 bytes in UTF-8: 120 letters of one byte, 60 of two bytes, an emoji of
    // four and four more characters. Wherever the lines are folded, no character may be torn
    // apart. The plus signs bind tighter than <<, so the pieces form one cell.
    QTest::newRow("contact, a long note folded") << u"contact"_s
                                                 << QByteArray(R"({"name": "Long", "note": ")")
            + QByteArray(120, 'x') + QString(60, u'ü').toUtf8() + "😀 end\"}";
    // -90 and 180 lie on the limits and are allowed. The plus in the query must be encoded, as
    // parsing would turn a bare one into a space.
    QTest::newRow("geo, altitude") << u"geo"_s
                                   << QByteArray(R"({"latitude": -90, "longitude": 180, "altitude": -12.25,
                                                               "query": "a+b & c%d"})");
    // A value this small must not be rounded to 0, nor be written in a form that the parser cannot
    // read.
    QTest::newRow("geo, tiny") << u"geo"_s << QByteArray(R"({"latitude": 1e-7, "longitude": 0.1})");
    // The comma inside the second address has to be encoded, because a bare comma separates
    // addressees and would turn one address into two.
    QTest::newRow("email, hard characters")
        << u"email"_s
        << QByteArray(R"({"to": ["a+b@example.org", "x,y@z.org"], "bcc": ["c@d.e"], "subject": "?&=%#",
                         "body": "line\r\nnext\nlast"})");
    QTest::newRow("phone") << u"phone"_s << QByteArray(R"({"number": "+1 (555) 0100;ext=2#"})");
    // The single number gives the SMSTO form, in which ?, & and a further colon are ordinary text.
    // The following row sends nearly the same body through the URI form, where these characters
    // have to be encoded.
    QTest::newRow("sms") << u"sms"_s << QByteArray(R"({"numbers": ["+1 555"], "body": "a:b?c&d"})");
    QTest::newRow("sms, several") << u"sms"_s << QByteArray(R"({"numbers": ["1", "2"], "body": "a:b?c&d%"})");
    // White space around a payload is trimmed when it is read; the URI keeps it encoded.
    QTest::newRow("sms, text ending in line breaks")
        << u"sms"_s << QByteArray(R"({"numbers": ["+15550100"], "body": "Line\r\nEUR 4\n\n "})");
    QTest::newRow("event, everything")
        << u"event"_s
        << QByteArray(
               R"({"summary": "A; B, C", "start": "2027-01-15T09:00:00", "startTimeZone": "America/New_York",
                         "end": "2027-01-15T10:30:00", "endTimeZone": "America/New_York", "location": "x\\y",
                         "description": "1\n2", "allDay": false})");
    // Uses the largest amount allowed, and version 001 with the BIC it requires. A reference is
    // given and no text, since the two exclude each other.
    QTest::newRow("payment, every field")
        << u"payment"_s
        << QByteArray(
               R"({"version": "001", "bic": "BFSWDE33", "name": "Zoë Müller", "iban": "AT611904300234573201",
                         "amount": "999999999.99", "currency": "EUR", "purpose": "GDDS",
                         "reference": "RF18539007547034", "information": "Danke!"})");
    QTest::newRow("bookmark") << u"url"_s << QByteArray(R"({"url": "https://a.b/c;d", "title": "x:y\"z"})");
}

// Goes from fields to payload and back, and demands the same kind, no problems and equal fields.
// It catches escapes that make and parse treat differently, even where the payload itself looks
// plausible.
void TestContent::roundTrips()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, fields);
    QString reason;
    const std::optional<QString> payload = Content::make(kindNamed(kind), fieldsFrom(fields), &reason);
    QVERIFY2(payload, qPrintable(reason));
    const Content content = Content::parse(*payload);
    QCOMPARE(content.kindName(), kind);
    QCOMPARE(content.problems(), QStringList());
    QCOMPARE(QJsonObject::fromVariantMap(content.fields()), jsonObject(fields));
}

// The last column holds words that the refusal must contain, so that a row cannot pass by being
// refused for another reason.
void TestContent::refuses_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("fields");
    QTest::addColumn<QString>("reason");

    QTest::newRow("unknown field") << u"wifi"_s << QByteArray(R"({"ssid": "x", "colour": "red"})")
                                   << u"colour"_s;
    // The limit counts UTF-8 bytes, not characters. Each é takes two, so this name is too long
    // with fewer than 33 characters.
    QTest::newRow("ssid over 32 bytes")
        << u"wifi"_s << QByteArray(R"({"ssid": "ééééééééééééééééé"})") << u"32 bytes"_s;
    QTest::newRow("no ssid") << u"wifi"_s << QByteArray(R"({"password": "x"})") << u"ssid"_s;
    QTest::newRow("unknown security")
        << u"wifi"_s << QByteArray(R"({"ssid": "x", "security": "WPA4"})") << u"WPA4"_s;
    // A boolean field does not take just any text; a word that is neither true nor false is
    // refused, not read as false.
    QTest::newRow("hidden not a boolean")
        << u"wifi"_s << QByteArray(R"({"ssid": "x", "hidden": "maybe"})") << u"hidden"_s;
    QTest::newRow("WPA without password")
        << u"wifi"_s << QByteArray(R"({"ssid": "x", "security": "WPA"})") << u"password"_s;
    QTest::newRow("WPA password over 63 bytes")
        << u"wifi"_s << R"({"ssid": "x", "security": "WPA", "password": ")" + QByteArray(64, 'g') + "\"}"
        << u"8 to 63"_s;
    QTest::newRow("WEP key of 11 hex digits")
        << u"wifi"_s << QByteArray(R"({"ssid": "x", "security": "WEP", "password": "0123456789a"})")
        << u"WEP key"_s;
    QTest::newRow("empty contact") << u"contact"_s << QByteArray(R"({})") << u"at least one"_s;
    // Unknown keys are refused inside names too, and the message quotes the key.
    QTest::newRow("unknown name part")
        << u"contact"_s << QByteArray(R"({"names": {"nick": "x"}})") << u"nick"_s;
    QTest::newRow("list of objects") << u"contact"_s << QByteArray(R"({"phones": [{"a": 1}]})")
                                     << u"phones"_s;
    QTest::newRow("latitude over 90")
        << u"geo"_s << QByteArray(R"({"latitude": 90.5, "longitude": 0})") << u"latitude"_s;
    QTest::newRow("latitude not a number")
        << u"geo"_s << QByteArray(R"({"latitude": "north", "longitude": 0})") << u"number"_s;
    QTest::newRow("no longitude") << u"geo"_s << QByteArray(R"({"latitude": 1})") << u"longitude"_s;
    QTest::newRow("address without @") << u"email"_s << QByteArray(R"({"to": ["anna"]})") << u"anna"_s;
    QTest::newRow("address with a space")
        << u"email"_s << QByteArray(R"({"cc": ["a b@c.d"]})") << u"a b@c.d"_s;
    // An empty list counts as no addressee at all.
    QTest::newRow("empty e-mail") << u"email"_s << QByteArray(R"({"to": []})") << u"addressee"_s;
    QTest::newRow("phone without digits")
        << u"phone"_s << QByteArray(R"({"number": "call me"})") << u"digit"_s;
    // A colon ends the number in the SMSTO form, so 1:2 would be read back as number 1 with the
    // text 2.
    QTest::newRow("sms to a colon") << u"sms"_s << QByteArray(R"({"numbers": ["1:2"]})") << u"1:2"_s;
    QTest::newRow("sms without number") << u"sms"_s << QByteArray(R"({"body": "hi"})") << u"number"_s;
    QTest::newRow("event without start") << u"event"_s << QByteArray(R"({"summary": "x"})") << u"start"_s;
    // Has a space in place of the T. The reason must show a correct example, which is what the
    // last cell looks for.
    QTest::newRow("event of a bad time")
        << u"event"_s << QByteArray(R"({"start": "2027-01-15 09:00"})") << u"2027-01-15T09:00:00"_s;
    // A zone has no meaning for a date without a time, so the combination is refused instead of
    // dropping the zone.
    QTest::newRow("event of a date and a time zone")
        << u"event"_s << QByteArray(R"({"start": "2027-01-15", "startTimeZone": "Europe/Berlin"})")
        << u"date"_s;
    QTest::newRow("all-day event at a time")
        << u"event"_s << QByteArray(R"({"start": "2027-01-15T09:00:00", "allDay": true})") << u"all-day"_s;
    // The members of a valid payment without the braces. The rows below add an opening brace,
    // this, and one or two faulty members beginning with a comma, so that the fault alone can
    // cause the refusal.
    const QByteArray payee = R"("name": "Anna", "iban": "DE33100205000001194700")";
    QTest::newRow("wrong IBAN") << u"payment"_s
                                << QByteArray(R"({"name": "Anna", "iban": "DE34100205000001194700"})")
                                << u"IBAN"_s;
    QTest::newRow("IBAN too short") << u"payment"_s << QByteArray(R"({"name": "Anna", "iban": "DE89"})")
                                    << u"IBAN"_s;
    QTest::newRow("no name") << u"payment"_s << QByteArray(R"({"iban": "DE33100205000001194700"})")
                             << u"name"_s;
    QTest::newRow("name over 70") << u"payment"_s
                                  << R"({"iban": "DE33100205000001194700", "name": ")" + QByteArray(71, 'n')
            + "\"}" << u"70"_s;
    // A third decimal is refused, not rounded: 1.005 would otherwise silently become another
    // amount.
    QTest::newRow("amount of three decimals")
        << u"payment"_s << "{" + payee + R"(, "amount": "1.005"})" << u"0.01"_s;
    QTest::newRow("amount of 0") << u"payment"_s << "{" + payee + R"(, "amount": 0})" << u"0.01"_s;
    QTest::newRow("negative amount") << u"payment"_s << "{" + payee + R"(, "amount": "-1"})" << u"0.01"_s;
    QTest::newRow("amount over the limit")
        << u"payment"_s << "{" + payee + R"(, "amount": "1000000000"})" << u"999999999.99"_s;
    QTest::newRow("currency not EUR")
        << u"payment"_s << "{" + payee + R"(, "amount": "1", "currency": "CHF"})" << u"EUR"_s;
    QTest::newRow("reference and text")
        << u"payment"_s << "{" + payee + R"(, "reference": "RF18", "text": "x"})" << u"not both"_s;
    QTest::newRow("reference over 35")
        << u"payment"_s << "{" + payee + R"(, "reference": ")" + QByteArray(36, 'r') + "\"}" << u"35"_s;
    // Values are found by their line number, so a line break in the text would push its second
    // half into the next field.
    QTest::newRow("text with a line break")
        << u"payment"_s << "{" + payee + R"(, "text": "a\nb"})" << u"line break"_s;
    QTest::newRow("version 001 without BIC")
        << u"payment"_s << "{" + payee + R"(, "version": "001"})" << u"BIC"_s;
    // The text keeps to its limit of 140 characters, but € takes three bytes in UTF-8, which makes
    // 420 bytes for the text alone. The limit on the whole payload is thus a check of its own, in
    // bytes.
    QTest::newRow("over 331 bytes") << u"payment"_s
                                    << "{" + payee + R"(, "bic": "BFSWDE33BER", "text": ")"
            + QString(140, u'€').toUtf8() + R"(", "information": ")" + QByteArray(70, 'i') + "\"}"
                                    << u"331 bytes"_s;
    QTest::newRow("url without scheme") << u"url"_s << QByteArray(R"({"url": "velora.org"})") << u"scheme"_s;
    // tel:123 would be read back as a phone number and not as a link, so make refuses a url that
    // belongs to another kind.
    QTest::newRow("url that is a phone") << u"url"_s << QByteArray(R"({"url": "tel:123"})") << u"phone"_s;
}

// Calls make twice: with a place for the reason, which must name the fault, and without one, since
// the argument is optional and a refusal must work when nobody asks why.
void TestContent::refuses()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, fields);
    QFETCH(QString, reason);
    QString error;
    QCOMPARE(Content::make(kindNamed(kind), fieldsFrom(fields), &error), std::nullopt);
    QVERIFY2(error.contains(reason), qPrintable(error));
    QCOMPARE(Content::make(kindNamed(kind), fieldsFrom(fields)), std::nullopt);
}

// A made payload in a QR Code, read back by ZXing and by zbar, parses into the
// fields it was made from.
void TestContent::readersAgree_data()
{
    // The rows mix letters outside ASCII, escaped characters and line breaks, which suffer first
    // if a symbol or a reader gets the character encoding wrong.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("fields");
    QTest::newRow("wifi") << u"wifi"_s
                          << QByteArray(R"({"ssid": "Café;1", "security": "WPA", "password": "p\"ss:word"})");
    QTest::newRow("contact") << u"contact"_s
                             << QByteArray(
                                    R"({"name": "Zoë Müller", "names": {"family": "Müller", "given": "Zoë"},
                                              "phones": ["+49 30 1234567"], "note": "1\n2"})");
    QTest::newRow("payment")
        << u"payment"_s
        << QByteArray(R"({"version": "002", "name": "Wikimedia", "iban": "DE33100205000001194700",
                                              "amount": "5.00", "currency": "EUR", "text": "Spende"})");
}

// Takes each payload through a real symbol. Comparing parsed fields instead of raw text leaves
// room for differences that do not change the meaning.
void TestContent::readersAgree()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, fields);
    const std::optional<QString> payload = Content::make(kindNamed(kind), fieldsFrom(fields));
    QVERIFY(payload);
    std::optional<Tarvik::Barcode> barcode = Tarvik::Barcode::create(Tarvik::QRCode);
    barcode->setData(*payload);
    // ZXing gets the symbol at its smallest size, as drawn.
    const QImage symbol = barcode->toImage(barcode->minimumSize());
    const QString read
        = TestSupport::resultText(TestSupport::readSymbol(symbol, ZXing::BarcodeFormat::QRCode));
    QCOMPARE(QJsonObject::fromVariantMap(Content::parse(read).fields()), jsonObject(fields));
    // zbar gets the image enlarged four times. A whole factor and the default scaling of QImage,
    // which does not smooth, keep the edges of the modules sharp.
    const std::optional<QByteArray> zbar = TestSupport::readWithZbar(symbol.scaled(symbol.size() * 4));
    QVERIFY(zbar);
    // zbar hands back bytes, which are decoded as UTF-8 before parsing.
    QCOMPARE(QJsonObject::fromVariantMap(Content::parse(QString::fromUtf8(*zbar)).fields()),
             jsonObject(fields));
}

void TestContent::kindNames()
{
    // Relies on the enumerators running without gaps from Text to Payment. A kind added after
    // Payment would not be tested until this bound is moved.
    for (int i = Content::Text; i <= Content::Payment; ++i) {
        const auto kind = Content::Kind(i);
        QCOMPARE(Content::kindFromName(Content::kindName(kind)), std::optional<Content::Kind>(kind));
        QVERIFY(!Content::fieldNames(kind).isEmpty());
    }
    // Kind names are matched with their case, in contrast to the payload prefixes, which are
    // accepted in upper and lower case.
    QCOMPARE(Content::kindFromName(u"WIFI"), std::nullopt);
    QCOMPARE(Content::fieldNames(Content::Phone), QStringList {u"number"_s});
}

void TestContent::valueType()
{
    const Content wifi = Content::parse(u"WIFI:S:x;;"_s);
    Content copy = wifi;
    QCOMPARE(copy, wifi);
    Content other;
    QCOMPARE(other.kind(), Content::Text);
    QVERIFY(other.isValid());
    // Swapping with a default value shows both directions at once: other takes over the parsed
    // content, and copy is left equal to a fresh Content, while wifi stays untouched.
    other.swap(copy);
    QCOMPARE(other, wifi);
    QCOMPARE(copy, Content());
    QVERIFY(copy != wifi);
    QCOMPARE(wifi.field(u"ssid"_s), QVariant(u"x"_s));
    // The exact match proves that a valid value exports its kind and its fields, and no empty list
    // of problems.
    QCOMPARE(wifi.toVariantMap(), (QVariantMap {{u"kind"_s, u"wifi"_s}, {u"ssid"_s, u"x"_s}}));
}

// Creates a QCoreApplication, so the tests run without a display; do not add any that need a
// QGuiApplication. The class is defined in a source file, so the output of moc has to be included
// after it.
QTEST_GUILESS_MAIN(TestContent)

#include "tst_content.moc"
