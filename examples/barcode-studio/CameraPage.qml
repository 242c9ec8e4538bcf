import QtQuick
import QtQuick.Controls.Fusion
import QtQuick.Layouts
import QtMultimedia
import org.velora.tarvik.scanner

// Scans the camera's picture for barcodes and marks the symbol found in it.
Page {
    id: page

    // What the scanner announced last, kept after the symbol has left the picture.
    property string lastText
    property int lastFormat: Format.NoFormat

    readonly property var formatNames: ({
        [Format.Aztec]: "Aztec",
        [Format.Codabar]: "Codabar",
        [Format.Code39]: "Code 39",
        [Format.Code93]: "Code 93",
        [Format.Code128]: "Code 128",
        [Format.DataBar]: "DataBar",
        [Format.DataBarExpanded]: "DataBar Expanded",
        [Format.DataMatrix]: "Data Matrix",
        [Format.EAN8]: "EAN-8",
        [Format.EAN13]: "EAN-13",
        [Format.ITF]: "ITF",
        [Format.MaxiCode]: "MaxiCode",
        [Format.PDF417]: "PDF417",
        [Format.QRCode]: "QR Code",
        [Format.UPCA]: "UPC-A",
        [Format.UPCE]: "UPC-E"
    })

    function announce(scanResult) {
        if (!scanResult.hasContent)
            return
        lastText = scanResult.hasText ? scanResult.text
                                      : qsTr("(binary data, %n byte(s))", "", scanResult.binaryData.byteLength)
        lastFormat = scanResult.format
    }

    padding: 16

    MediaDevices {
        id: devices
    }

    RowLayout {
        anchors.fill: parent
        spacing: 24

        ColumnLayout {
            Layout.preferredWidth: 300
            Layout.maximumWidth: 300
            Layout.fillHeight: true
            spacing: 12

            Label {
                text: qsTr("Last result")
                font.bold: true
            }
            Label {
                Layout.fillWidth: true
                wrapMode: Text.WrapAnywhere
                text: page.lastText.length > 0 ? page.lastText : qsTr("Nothing scanned yet.")
            }
            Label {
                visible: page.lastText.length > 0
                text: page.formatNames[page.lastFormat] ?? qsTr("other symbology")
                color: palette.placeholderText
            }

            Item {
                Layout.fillHeight: true
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.fillHeight: true
            color: "black"
            radius: 4
            clip: true

            // The camera exists only while there is a device to open.
            Loader {
                anchors.fill: parent
                active: devices.videoInputs.length > 0
                sourceComponent: viewfinder
            }

            Label {
                anchors.centerIn: parent
                width: parent.width - 48
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                visible: devices.videoInputs.length === 0
                color: "white"
                text: qsTr("No camera found. Connect a camera to scan barcodes.")
            }
        }
    }

    Component {
        id: viewfinder

        Item {
            CaptureSession {
                camera: Camera {
                    cameraDevice: devices.defaultVideoInput
                    active: true
                }
                videoOutput: output
            }

            VideoOutput {
                id: output
                anchors.fill: parent
            }

            VideoScanner {
                id: scanner
                videoSink: output.videoSink
                onResultContentChanged: (scanResult) => page.announce(scanResult)
            }

            // The symbol's rectangle, from frame pixels to where the frame is shown.
            Rectangle {
                readonly property rect symbol: scanner.result.boundingRect
                readonly property real scaleX: output.contentRect.width / output.sourceRect.width
                readonly property real scaleY: output.contentRect.height / output.sourceRect.height

                visible: scanner.result.hasContent && output.sourceRect.width > 0
                x: output.contentRect.x + (symbol.x - output.sourceRect.x) * scaleX
                y: output.contentRect.y + (symbol.y - output.sourceRect.y) * scaleY
                width: symbol.width * scaleX
                height: symbol.height * scaleY
                color: "transparent"
                border.color: "#3ddc84"
                border.width: 3
            }
        }
    }
}
