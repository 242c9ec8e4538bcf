import QtQuick
import QtQuick.Controls.Fusion
import QtQuick.Layouts
import org.velora.tarvik
import BarcodeStudio

// Generates a symbol from a symbology, a content and two colours, and shows it in
// a Barcode item together with the sizes the item reports.
Page {
    id: page

    // Switching symbology replaces the content only while it is the previous
    // symbology's sample, so typed content survives. A symbology never leaves out a
    // character it cannot hold; `holds` says what it takes when it refuses.
    readonly property var symbologies: [
        { text: "QR Code", value: Barcode.QRCode, sample: "https://velora.org/tarvik",
          holds: qsTr("It holds any text up to the capacity of its largest symbol.") },
        { text: "Data Matrix", value: Barcode.DataMatrix, sample: "TARVIK-0042",
          holds: qsTr("It holds text other than white space alone, up to the capacity of its largest symbol (132 × 132 modules).") },
        { text: "Aztec", value: Barcode.Aztec, sample: "Tarvik Aztec Code",
          holds: qsTr("It holds Latin-1 text, up to the capacity of its largest symbol.") },
        { text: "Code 39", value: Barcode.Code39, sample: "TARVIK-39",
          holds: qsTr("It holds only digits, letters, space and - . $ / + %; small letters are written as capitals.") },
        { text: "Code 93", value: Barcode.Code93, sample: "TARVIK-93",
          holds: qsTr("It holds only ASCII characters.") },
        { text: "Code 128", value: Barcode.Code128, sample: "Tarvik 128",
          holds: qsTr("It holds only ASCII characters.") },
        { text: "PDF417", value: Barcode.PDF417, sample: "Tarvik PDF417 sample",
          holds: qsTr("It holds Latin-1 text, up to the capacity of its largest symbol.") },
        { text: "EAN-13", value: Barcode.EAN13, sample: "400638133393",
          holds: qsTr("It holds 12 digits, or 13 with a correct check digit.") }
    ]

    padding: 16

    RowLayout {
        anchors.fill: parent
        spacing: 24

        ColumnLayout {
            Layout.preferredWidth: 300
            Layout.maximumWidth: 300
            Layout.fillHeight: true
            spacing: 12

            Label {
                text: qsTr("Symbology")
                font.bold: true
            }
            ComboBox {
                id: symbologyBox
                Layout.fillWidth: true
                model: page.symbologies
                textRole: "text"
                valueRole: "value"

                readonly property string sample: currentIndex >= 0 ? page.symbologies[currentIndex].sample : ""
                property string shownSample

                onSampleChanged: {
                    if (contentField.text === shownSample)
                        contentField.text = sample
                    shownSample = sample
                }
            }

            Label {
                text: qsTr("Content")
                font.bold: true
            }
            TextArea {
                id: contentField
                Layout.fillWidth: true
                Layout.preferredHeight: 80
                wrapMode: TextEdit.WrapAnywhere
                placeholderText: qsTr("Text to encode")
                background: Rectangle {
                    color: palette.base
                    border.color: contentField.activeFocus ? palette.highlight : palette.mid
                    radius: 2
                }
            }

            ColorPicker {
                id: foregroundPicker
                title: qsTr("Foreground")
                color: "black"
            }
            ColorPicker {
                id: backgroundPicker
                title: qsTr("Background")
                color: "white"
            }

            Switch {
                id: fillSwitch
                text: qsTr("Fill the preview")
            }
            Switch {
                id: textSwitch
                text: qsTr("Text under the bars")
                enabled: barcode.dimensions === Barcode.OneDimension
            }
            RowLayout {
                CheckBox {
                    id: ownQuietZone
                    text: qsTr("Standard quiet zone")
                    checked: true
                }
                SpinBox {
                    id: quietZoneBox
                    Layout.preferredWidth: 110
                    enabled: !ownQuietZone.checked
                    from: 0
                    to: 40
                    value: 4
                }
            }

            GridLayout {
                columns: 2
                columnSpacing: 12

                Label { text: qsTr("Implicit size") }
                Label { text: qsTr("%1 × %2 px").arg(barcode.implicitWidth).arg(barcode.implicitHeight) }
                Label { text: qsTr("Minimum size") }
                Label { text: qsTr("%1 × %2 px").arg(barcode.minimumWidth).arg(barcode.minimumHeight) }
                Label { text: qsTr("Dimensions") }
                Label {
                    text: barcode.dimensions === Barcode.TwoDimensions ? qsTr("two-dimensional")
                        : barcode.dimensions === Barcode.OneDimension ? qsTr("linear")
                        : qsTr("none")
                }
            }

            Item {
                Layout.fillHeight: true
            }

            Button {
                id: saveButton
                objectName: "saveSymbolButton"
                text: qsTr("Save…")
                enabled: barcode.minimumWidth > 0
                onClicked: saveDialog.open()
                ToolTip.visible: hovered
                ToolTip.text: saveShortcut.nativeText
            }
            Label {
                id: saveMessage
                objectName: "saveMessage"
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                visible: text.length > 0
            }
        }

        Rectangle {
            id: preview
            Layout.fillWidth: true
            Layout.fillHeight: true
            // Darker than white, so that the symbol's quiet zone shows.
            color: "#dfe2e7"
            border.color: palette.mid
            radius: 4
            clip: true

            Barcode {
                id: barcode
                anchors.centerIn: parent
                width: fillSwitch.checked ? preview.width - 32 : implicitWidth
                height: fillSwitch.checked ? preview.height - 32 : implicitHeight
                barcodeType: symbologyBox.currentValue
                content: contentField.text
                foregroundColor: foregroundPicker.color
                backgroundColor: backgroundPicker.color
                quietZone: ownQuietZone.checked ? -1 : quietZoneBox.value
                textVisible: textSwitch.checked
            }

            Label {
                anchors.centerIn: parent
                width: parent.width - 48
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                visible: barcode.minimumWidth === 0
                text: contentField.text.length === 0
                      ? qsTr("Type some content to see its symbol.")
                      : barcode.errorString.length > 0
                        ? qsTr("%1 cannot show this content: %2. %3").arg(symbologyBox.currentText)
                              .arg(barcode.errorString).arg(page.symbologies[symbologyBox.currentIndex].holds)
                        : qsTr("%1 cannot show this content. %2").arg(symbologyBox.currentText)
                              .arg(page.symbologies[symbologyBox.currentIndex].holds)
            }
        }
    }

    // Writes the symbol as shown, at its preferred size: vector files through
    // Barcode::paint, so they print sharp at any size.
    SymbolSaver {
        id: saver
        barcodeType: symbologyBox.currentValue
        content: contentField.text
        foregroundColor: foregroundPicker.color
        backgroundColor: backgroundPicker.color
        quietZone: barcode.quietZone
        textVisible: barcode.textVisible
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
        proposedName: symbologyBox.currentText.toLowerCase().replace(/[^a-z0-9]+/g, "")
        onAccepted: saveMessage.text = saver.save(selectedFile)
                    ? qsTr("Saved %1.").arg(SavePath.nativePath(selectedFile))
                    : saver.errorString
    }
}
