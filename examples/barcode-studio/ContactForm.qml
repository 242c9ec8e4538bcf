import QtQuick
import QtQuick.Controls.Fusion
import QtQuick.Layouts
import org.velora.tarvik

// A person's name, numbers and addresses, as a vCard that phones add to their
// contacts.
GridLayout {
    id: form

    // Several values go one to a line.
    function lines(text) {
        return text.split("\n").map(line => line.trim()).filter(line => line.length > 0)
    }

    readonly property var fields: ({
        names: { given: givenField.text.trim(), family: familyField.text.trim() },
        organization: organizationField.text.trim(),
        title: titleField.text.trim(),
        phones: lines(phonesField.text),
        emails: lines(emailsField.text),
        urls: lines(urlField.text),
        addresses: lines(addressField.text),
        note: noteField.text.trim()
    })
    readonly property string payload: Content.make("contact", fields)
    readonly property string refusal: Content.refusal("contact", fields)

    columns: 2
    columnSpacing: 12

    // Fusion draws no frame around a text area.
    component FramedArea: TextArea {
        id: area
        Layout.fillWidth: true
        background: Rectangle {
            color: area.palette.base
            border.color: area.activeFocus ? area.palette.highlight : area.palette.mid
            radius: 2
        }
    }

    Label { text: qsTr("Given name") }
    TextField {
        id: givenField
        objectName: "givenField"
        Layout.fillWidth: true
    }
    Label { text: qsTr("Family name") }
    TextField {
        id: familyField
        objectName: "familyField"
        Layout.fillWidth: true
    }
    Label { text: qsTr("Organization") }
    TextField {
        id: organizationField
        Layout.fillWidth: true
    }
    Label { text: qsTr("Title") }
    TextField {
        id: titleField
        Layout.fillWidth: true
    }
    Label {
        text: qsTr("Phones")
        Layout.alignment: Qt.AlignTop
    }
    FramedArea {
        id: phonesField
        objectName: "phonesField"
        placeholderText: qsTr("One number a line")
    }
    Label {
        text: qsTr("E-mail")
        Layout.alignment: Qt.AlignTop
    }
    FramedArea {
        id: emailsField
        objectName: "emailsField"
        placeholderText: qsTr("One address a line")
    }
    Label { text: qsTr("Web") }
    TextField {
        id: urlField
        Layout.fillWidth: true
        placeholderText: "https://"
    }
    Label { text: qsTr("Address") }
    TextField {
        id: addressField
        Layout.fillWidth: true
        placeholderText: qsTr("Street, city, country")
    }
    Label { text: qsTr("Note") }
    TextField {
        id: noteField
        Layout.fillWidth: true
    }
}
