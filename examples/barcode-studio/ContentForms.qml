import QtQuick
import QtQuick.Controls.Fusion
import QtQuick.Layouts
import QtQuick.Templates as T

// Buttons that open a form for a typed payload (a Wi-Fi network, a contact) and hand
// the payload made from it to the page.
RowLayout {
    id: forms

    signal payloadChosen(string payload)

    spacing: 8

    Label { text: qsTr("Fill in") }
    Button {
        text: qsTr("Wi-Fi network…")
        onClicked: wifiDialog.open()
    }
    Button {
        text: qsTr("Contact…")
        onClicked: contactDialog.open()
    }

    component FormDialog: Dialog {
        id: dialog

        property Component form
        readonly property Item shownForm: holder.item

        parent: T.Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(460, parent.width - 32)
        modal: true

        contentItem: ColumnLayout {
            spacing: 12
            Loader {
                id: holder
                Layout.fillWidth: true
                sourceComponent: dialog.form
            }
            Label {
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                visible: text.length > 0
                color: "#b71c1c"
                text: dialog.shownForm ? dialog.shownForm.refusal : ""
            }
        }
        footer: DialogButtonBox {
            Button {
                text: qsTr("Use")
                enabled: dialog.shownForm !== null && dialog.shownForm.payload.length > 0
                DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
            }
            Button {
                text: qsTr("Cancel")
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
            }
        }
        onAccepted: forms.payloadChosen(shownForm.payload)
    }

    FormDialog {
        id: wifiDialog
        title: qsTr("Wi-Fi network")
        form: WifiForm {}
    }
    FormDialog {
        id: contactDialog
        title: qsTr("Contact")
        form: ContactForm {}
    }
}
