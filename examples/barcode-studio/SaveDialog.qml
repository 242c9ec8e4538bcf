pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Fusion
import QtQuick.Layouts
import QtQuick.Templates as T
import Qt.labs.folderlistmodel
import BarcodeStudio

// Asks where to save the symbol: a folder, a name and a format. Return in the name
// field saves, a name without a suffix gets the format's, and an existing file is
// replaced only once the user has agreed. The studio's own dialog rather than
// QtQuick.Dialogs' FileDialog, whose save mode differs between Qt versions (Qt 6.4's
// offers "Open" and hands over no file for a typed name).
Dialog {
    id: dialog

    // The folder shown; it follows the file saved last.
    property url folder: SavePath.startFolder()
    // The file chosen, set before accepted() is emitted.
    property url selectedFile
    // The name the dialog opens with, selected so that typing replaces it.
    property string proposedName: "symbol"
    readonly property var formats: [
        { text: qsTr("PNG picture (*.png)"), suffix: "png" },
        { text: qsTr("SVG drawing (*.svg)"), suffix: "svg" },
        { text: qsTr("EPS for print (*.eps)"), suffix: "eps" },
        { text: qsTr("PDF document (*.pdf)"), suffix: "pdf" }
    ]
    readonly property string suffix: formats[formatBox.currentIndex].suffix

    // Saves under the typed name, enters a folder named so, or says what is missing.
    function save() {
        const file = SavePath.fileFor(folder, nameField.text, suffix)
        if (file.toString() === "") {
            problem.text = qsTr("Type a name for the file.")
        } else if (SavePath.isFolder(file)) {
            folder = file
            nameField.clear()
        } else if (!SavePath.isFolder(SavePath.folderOf(file))) {
            problem.text = qsTr("There is no folder %1.").arg(SavePath.nativePath(SavePath.folderOf(file)))
        } else if (SavePath.exists(file)) {
            replaceDialog.file = file
            replaceDialog.open()
        } else {
            choose(file)
        }
    }

    function choose(file) {
        selectedFile = file
        folder = SavePath.folderOf(file)
        accept()
    }

    parent: T.Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(600, parent.width - 48)
    height: Math.min(460, parent.height - 48)
    modal: true
    title: qsTr("Save the symbol")

    onAboutToShow: {
        nameField.text = proposedName
        problem.text = ""
    }
    onOpened: {
        nameField.forceActiveFocus()
        nameField.selectAll()
    }

    contentItem: ColumnLayout {
        spacing: 8

        RowLayout {
            ToolButton {
                text: "↑"
                enabled: folderModel.parentFolder.toString() !== ""
                onClicked: dialog.folder = folderModel.parentFolder
                ToolTip.visible: hovered
                ToolTip.text: qsTr("The folder above")
            }
            Label {
                Layout.fillWidth: true
                elide: Text.ElideMiddle
                text: SavePath.nativePath(dialog.folder)
            }
        }

        Frame {
            Layout.fillWidth: true
            Layout.fillHeight: true
            padding: 1

            ListView {
                id: folderView
                anchors.fill: parent
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}
                model: FolderListModel {
                    id: folderModel
                    folder: dialog.folder
                    nameFilters: ["*." + dialog.suffix]
                    showDirsFirst: true
                    caseSensitive: false
                }
                // A folder opens at one click; a file lends its name to the name field.
                delegate: ItemDelegate {
                    required property string fileName
                    required property url fileUrl
                    required property bool fileIsDir
                    width: ListView.view.width
                    text: fileIsDir ? fileName + "/" : fileName
                    onClicked: {
                        if (fileIsDir)
                            dialog.folder = fileUrl
                        else
                            nameField.text = fileName
                    }
                }
            }
        }

        GridLayout {
            columns: 2
            columnSpacing: 12

            Label {
                text: qsTr("Name")
            }
            TextField {
                id: nameField
                objectName: "nameField"
                Layout.fillWidth: true
                selectByMouse: true
                onAccepted: dialog.save()
                onTextEdited: problem.text = ""
            }
            Label {
                text: qsTr("Format")
            }
            ComboBox {
                id: formatBox
                objectName: "formatBox"
                Layout.fillWidth: true
                model: dialog.formats
                textRole: "text"
            }
        }

        Label {
            id: problem
            objectName: "problem"
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            visible: text.length > 0
            color: "#b71c1c"
        }
    }

    footer: DialogButtonBox {
        Button {
            objectName: "saveButton"
            text: qsTr("Save")
            // Not the accept role: the dialog closes only once a file is chosen.
            DialogButtonBox.buttonRole: DialogButtonBox.ActionRole
            onClicked: dialog.save()
        }
        Button {
            text: qsTr("Cancel")
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
        }
    }

    Dialog {
        id: replaceDialog
        objectName: "replaceDialog"

        property url file

        parent: dialog.parent
        anchors.centerIn: parent
        modal: true
        title: qsTr("Replace %1?").arg(SavePath.nativePath(file))

        onOpened: keepButton.forceActiveFocus()
        onAccepted: dialog.choose(file)

        Label {
            text: qsTr("A file of that name exists already. Replacing it overwrites what it holds.")
        }

        footer: DialogButtonBox {
            Button {
                objectName: "replaceButton"
                text: qsTr("Replace")
                DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
            }
            Button {
                id: keepButton
                text: qsTr("Keep it")
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
            }
        }
    }
}
