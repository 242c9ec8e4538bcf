pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Fusion
import QtQuick.Layouts
import org.velora.tarvik
import BarcodeStudio

// Generates a symbol from a symbology, a content, the symbology's options and two
// colours, shows it as large as the pane allows, and saves it.
Page {
    id: page

    // The library's table: a new symbology or option shows here without a change.
    readonly property var symbologies: Symbologies.list()
    readonly property var symbology: settings.symbology
    readonly property alias barcode: preview.barcode

    padding: 16

    RowLayout {
        anchors.fill: parent
        spacing: 24

        // Anchored rather than a layout: Qt 6.4 leaves a layout inside another one
        // unarranged when a child appears but its own size stays the same.
        Item {
            Layout.preferredWidth: 320
            Layout.maximumWidth: 320
            Layout.fillHeight: true

            ScrollView {
                id: scroller
                anchors.top: parent.top
                anchors.bottom: saveArea.top
                anchors.bottomMargin: 8
                width: parent.width
                contentWidth: availableWidth
                clip: true

                SymbolSettings {
                    id: settings
                    // Room for the scroll bar.
                    width: scroller.availableWidth - 12
                    symbologies: page.symbologies
                    barcode: page.barcode
                    onStandardBarHeightRequested: setBarHeight(saver.standardBarHeight())
                }
            }

            Column {
                id: saveArea
                anchors.bottom: parent.bottom
                width: parent.width
                spacing: 8

                Button {
                    id: saveButton
                    objectName: "saveSymbolButton"
                    text: qsTr("Save…")
                    enabled: page.barcode.minimumWidth > 0
                    onClicked: saveDialog.open()
                    ToolTip.visible: hovered
                    ToolTip.text: saveShortcut.nativeText
                }
                Label {
                    id: saveMessage
                    objectName: "saveMessage"
                    width: parent.width
                    wrapMode: Text.Wrap
                    visible: text.length > 0
                }
            }
        }

        SymbolPreview {
            id: preview
            Layout.fillWidth: true
            Layout.fillHeight: true
            symbologyName: page.symbology.displayName
            contentRule: page.symbology.contentRule ?? ""
            barcode.barcodeType: page.symbology.type
            barcode.content: settings.content
            barcode.foregroundColor: settings.foregroundColor
            barcode.backgroundColor: settings.backgroundColor
            barcode.quietZone: settings.quietZone
            barcode.textVisible: settings.textVisible
            barcode.barHeight: settings.barHeight
        }
    }

    // Writes the symbol as shown, at its preferred size or the printed size chosen:
    // vector files through Barcode::paint, so they print sharp at any size.
    SymbolSaver {
        id: saver
        objectName: "saver"
        barcodeType: page.barcode.barcodeType
        content: page.barcode.content
        foregroundColor: page.barcode.foregroundColor
        backgroundColor: page.barcode.backgroundColor
        quietZone: page.barcode.quietZone
        textVisible: page.barcode.textVisible
        symbolOptions: settings.optionValues
        moduleWidth: settings.moduleWidth
        barHeight: page.barcode.barHeight
    }

    // What was saved is no longer what is shown once the symbol changes.
    Connections {
        target: page.barcode
        function onDimensionsChanged() {
            saveMessage.text = ""
        }
    }

    Shortcut {
        id: saveShortcut
        sequences: [StandardKey.Save]
        enabled: page.visible && saveButton.enabled
        onActivated: saveDialog.open()
    }

    SaveDialog {
        id: saveDialog
        objectName: "saveDialog"
        proposedName: page.symbology.name
        onAccepted: saveMessage.text = saver.save(selectedFile)
                    ? qsTr("Saved %1.").arg(SavePath.nativePath(selectedFile))
                    : saver.errorString
    }
}
