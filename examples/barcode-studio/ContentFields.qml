pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Fusion
import QtQuick.Layouts
import org.velora.tarvik

// What a scanned text holds when it is more than text: its kind (a Wi-Fi network, a
// contact, a payment, ...), its fields, and what is wrong with it. A Column rather than a
// ColumnLayout: Qt 6.4 crashes when a layout is destroyed while a layout inside it
// still has items made by a Repeater.
Column {
    id: view

    property string text
    // Put before the kind, such as the symbol's number on a picture.
    property string heading

    readonly property var content: Content.parse(text)
    readonly property bool shown: content.kind !== "text"

    readonly property var kindNames: ({
        url: qsTr("Link"), wifi: qsTr("Wi-Fi network"), contact: qsTr("Contact"), geo: qsTr("Place"),
        email: qsTr("E-mail"), phone: qsTr("Phone call"), sms: qsTr("Message"), event: qsTr("Event"),
        payment: qsTr("SEPA payment")
    })
    readonly property var fieldNames: ({
        ssid: qsTr("Network"), password: qsTr("Password"), security: qsTr("Security"), hidden: qsTr("Hidden"),
        eap: qsTr("EAP method"), phase2: qsTr("Phase 2"), identity: qsTr("Identity"),
        anonymousIdentity: qsTr("Anonymous identity"), name: qsTr("Name"), phones: qsTr("Phones"),
        emails: qsTr("E-mail"), urls: qsTr("Web"), addresses: qsTr("Addresses"),
        organization: qsTr("Organization"), title: qsTr("Title"), note: qsTr("Note"), birthday: qsTr("Birthday"),
        latitude: qsTr("Latitude"), longitude: qsTr("Longitude"), altitude: qsTr("Altitude"), query: qsTr("Label"),
        to: qsTr("To"), cc: qsTr("Cc"), bcc: qsTr("Bcc"), subject: qsTr("Subject"), body: qsTr("Text"),
        number: qsTr("Number"), numbers: qsTr("Numbers"), summary: qsTr("Summary"), start: qsTr("Start"),
        end: qsTr("End"), startTimeZone: qsTr("Start zone"), endTimeZone: qsTr("End zone"),
        location: qsTr("Location"), description: qsTr("Description"), allDay: qsTr("All day"),
        version: qsTr("Version"), bic: qsTr("BIC"), iban: qsTr("IBAN"), amount: qsTr("Amount"),
        currency: qsTr("Currency"), purpose: qsTr("Purpose"), reference: qsTr("Reference"), text: qsTr("Text"),
        information: qsTr("Note to payer"), url: qsTr("Address")
    })

    // The fields in the order the kind lists them, each as one line of text.
    readonly property var rows: {
        const rows = []
        for (const name of Content.fieldNames(content.kind)) {
            const value = content[name]
            if (value === undefined || name === "names")
                continue
            const shown = Array.isArray(value) ? value.join(", ")
                        : typeof value === "boolean" ? (value ? qsTr("yes") : qsTr("no"))
                        : String(value)
            rows.push({ label: fieldNames[name] ?? name, value: shown })
        }
        return rows
    }

    visible: shown
    spacing: 4

    Label {
        width: view.width
        font.bold: true
        wrapMode: Text.Wrap
        text: (view.heading.length > 0 ? view.heading + " " : "") + (view.kindNames[view.content.kind] ?? "")
    }
    GridLayout {
        width: view.width
        columns: 2
        columnSpacing: 8
        rowSpacing: 2

        Repeater {
            model: view.rows.length * 2
            Label {
                required property int index
                readonly property var row: view.rows[Math.floor(index / 2)]
                Layout.fillWidth: index % 2 === 1
                Layout.alignment: Qt.AlignTop
                wrapMode: index % 2 === 1 ? Text.WrapAnywhere : Text.NoWrap
                color: index % 2 === 0 ? palette.placeholderText : palette.text
                text: !row ? "" : index % 2 === 0 ? row.label : row.value
            }
        }
    }
    Repeater {
        model: view.content.problems ?? []
        Label {
            required property string modelData
            width: view.width
            wrapMode: Text.Wrap
            color: "#b71c1c"
            text: "⚠ " + modelData
        }
    }
}
