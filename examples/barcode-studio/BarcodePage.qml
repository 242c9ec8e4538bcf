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

    // One entry per symbology, in the shape of the module's Symbologies.list().
    readonly property var symbologies: [
        { type: Barcode.QRCode, name: "qrcode", displayName: "QR Code", dimensions: 2, quietZone: [4, 4, 4, 4],
          options: ["errorCorrectionLevel", "version", "gs1"], example: "https://example.org/tarvik?ref=demo",
          contentRule: "" },
        { type: Barcode.DataMatrix, name: "datamatrix", displayName: "Data Matrix", dimensions: 2,
          quietZone: [2, 2, 2, 2], options: ["form", "matrixSize", "gs1"], example: "Tarvik Data Matrix 0123456789",
          contentRule: "" },
        { type: Barcode.Aztec, name: "aztec", displayName: "Aztec", dimensions: 2, quietZone: [0, 0, 0, 0],
          options: ["errorCorrectionLevel", "layers", "form"], example: "Tarvik Aztec Code, ISO/IEC 24778",
          contentRule: "Latin-1 text or bytes, up to the largest symbol's capacity" },
        { type: Barcode.Code39, name: "code39", displayName: "Code 39", dimensions: 1, quietZone: [10, 0, 10, 0],
          options: [], example: "TARVIK-39", contentRule: "digits, letters, space and - . $ / + % only" },
        { type: Barcode.Code93, name: "code93", displayName: "Code 93", dimensions: 1, quietZone: [10, 0, 10, 0],
          options: [], example: "Tarvik-93 full ASCII", contentRule: "ASCII only" },
        { type: Barcode.Code128, name: "code128", displayName: "Code 128", dimensions: 1, quietZone: [10, 0, 10, 0],
          options: ["gs1"], example: "Tarvik 128: order 20240611", contentRule: "ASCII only" },
        { type: Barcode.PDF417, name: "pdf417", displayName: "PDF417", dimensions: 2, quietZone: [2, 2, 2, 2],
          options: ["errorCorrectionLevel", "columns"], example: "Tarvik PDF417 sample text",
          contentRule: "Latin-1 text or bytes, up to the largest symbol's capacity" },
        { type: Barcode.EAN13, name: "ean13", displayName: "EAN-13", dimensions: 1, quietZone: [11, 0, 7, 0],
          options: [], example: "4006381333931", contentRule: "12 digits, or 13 with a correct check digit" }
    ]
    readonly property var symbology: settings.symbology
    readonly property alias barcode: preview.barcode

    padding: 16

    RowLayout {
        anchors.fill: parent
        spacing: 24

        ColumnLayout {
            Layout.preferredWidth: 320
            Layout.maximumWidth: 320
            Layout.fillHeight: true
            spacing: 8

            ScrollView {
                id: scroller
                Layout.fillWidth: true
                Layout.fillHeight: true
                contentWidth: availableWidth
                clip: true

                SymbolSettings {
                    id: settings
                    // Room for the scroll bar.
                    width: scroller.availableWidth - 12
                    symbologies: page.symbologies
                    barcode: page.barcode
                }
            }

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
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                visible: text.length > 0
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
        }
    }

    // Writes the symbol as shown, at its preferred size or the printed size chosen:
    // vector files through Barcode::paint, so they print sharp at any size.
    SymbolSaver {
        id: saver
        barcodeType: page.barcode.barcodeType
        content: page.barcode.content
        foregroundColor: page.barcode.foregroundColor
        backgroundColor: page.barcode.backgroundColor
        quietZone: page.barcode.quietZone
        textVisible: page.barcode.textVisible
        symbolOptions: settings.optionValues
        moduleWidth: settings.moduleWidth
        barHeight: settings.barHeight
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
