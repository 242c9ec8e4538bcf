import QtQuick
import QtQuick.Controls.Fusion
import QtQuick.Layouts
import org.velora.tarvik

// A Wi-Fi network's name, security and password, as a payload that phones' cameras
// offer to join.
GridLayout {
    id: form

    readonly property var fields: {
        const fields = { ssid: ssidField.text, security: securityBox.currentValue }
        if (securityBox.currentValue !== "nopass")
            fields.password = passwordField.text
        if (hiddenBox.checked)
            fields.hidden = true
        return fields
    }
    readonly property string payload: Content.make("wifi", fields)
    readonly property string refusal: Content.refusal("wifi", fields)

    columns: 2
    columnSpacing: 12

    Label { text: qsTr("Network name") }
    TextField {
        id: ssidField
        objectName: "ssidField"
        Layout.fillWidth: true
        placeholderText: qsTr("SSID")
    }
    Label { text: qsTr("Security") }
    ComboBox {
        id: securityBox
        objectName: "securityBox"
        Layout.fillWidth: true
        textRole: "text"
        valueRole: "value"
        model: [
            { text: qsTr("WPA/WPA2"), value: "WPA" },
            { text: qsTr("WPA3"), value: "SAE" },
            { text: qsTr("WEP"), value: "WEP" },
            { text: qsTr("None"), value: "nopass" }
        ]
    }
    Label {
        text: qsTr("Password")
        enabled: passwordField.enabled
    }
    TextField {
        id: passwordField
        objectName: "passwordField"
        Layout.fillWidth: true
        enabled: securityBox.currentValue !== "nopass"
        echoMode: TextInput.PasswordEchoOnEdit
    }
    Item { implicitWidth: 1 }
    CheckBox {
        id: hiddenBox
        objectName: "hiddenBox"
        text: qsTr("Hidden network")
    }
}
