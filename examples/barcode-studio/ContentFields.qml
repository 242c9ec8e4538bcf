pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Fusion
import org.velora.tarvik

// What a scanned text holds when it is more than text: its kind (a Wi-Fi network, a
// contact, a payment, ...), its fields, and what is wrong with it.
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

    // Positioners rather than layouts: Qt 6.4 crashes when it destroys a layout whose
    // Repeater has made its children, as a result list does on every new scan.
    Label {
        width: view.width
        font.bold: true
        wrapMode: Text.Wrap
        text: (view.heading.length > 0 ? view.heading + " " : "") + (view.kindNames[view.content.kind] ?? "")
    }
    Repeater {
        model: view.rows
        Row {
            id: fieldRow
            required property var modelData
            width: view.width
            spacing: 8

            Label {
                id: fieldLabel
                width: Math.min(implicitWidth, fieldRow.width / 3)
                elide: Text.ElideRight
                color: palette.placeholderText
                text: fieldRow.modelData.label
            }
            Label {
                width: fieldRow.width - fieldLabel.width - fieldRow.spacing
                wrapMode: Text.WrapAnywhere
                color: palette.text
                text: fieldRow.modelData.value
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
