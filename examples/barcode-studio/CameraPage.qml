import QtQuick
import QtQuick.Controls.Fusion
import QtQuick.Dialogs
import QtQuick.Layouts
import QtMultimedia
import org.velora.tarvik.scanner

// Scans the camera's picture for barcodes and marks the symbol found in it, or scans a
// picture from a file and marks every symbol found on it.
Page {
    id: page

    // What the scanner announced last, kept after the symbol has left the picture.
    property var lastResult: null

    // The picture shown instead of the camera; empty while the camera is shown.
    property url picture

    // The viewfinder, as fractions of the camera's picture: only its inside is read.
    readonly property rect viewfinder: Qt.rect(0.2, 0.15, 0.6, 0.7)

    // What was found on the picture, numbered alike on it and in the list; the scanner
    // gives them in reading order.
    readonly property var pictureResults: pictureScanner.status === PictureScanner.Ready
                                          ? pictureScanner.results : []

    // Emitted once the symbols found on a picture are marked on it.
    signal pictureMarked()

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
        [Format.MicroQRCode]: "Micro QR Code",
        [Format.PDF417]: "PDF417",
        [Format.QRCode]: "QR Code",
        [Format.UPCA]: "UPC-A",
        [Format.UPCE]: "UPC-E"
    })

    function announce(scanResult) {
        if (scanResult.hasContent)
            lastResult = scanResult
    }

    function scanPicture(url) {
        picture = url
        pictureScanner.scan(url)
    }

    padding: 16

    // A picture dragged from a file manager is scanned where it is dropped.
    DropArea {
        id: dropArea
        objectName: "dropArea"
        anchors.fill: parent
        z: 1
        onEntered: (drag) => drag.accepted = drag.hasUrls
        onDropped: (drop) => {
            if (!drop.hasUrls)
                return
            page.scanPicture(drop.urls[0])
            drop.accept(Qt.CopyAction)
        }

        Rectangle {
            anchors.fill: parent
            visible: dropArea.containsDrag
            color: "#603ddc84"
            border.color: "#3ddc84"
            border.width: 3
            radius: 4

            Label {
                anchors.centerIn: parent
                text: qsTr("Drop the picture to scan it")
                font.bold: true
            }
        }
    }

    PictureScanner {
        id: pictureScanner
        onFinished: Qt.callLater(page.pictureMarked)
    }

    FileDialog {
        id: pictureDialog
        title: qsTr("Scan a picture")
        nameFilters: [qsTr("Pictures (*.png *.jpg *.jpeg *.bmp *.gif *.webp *.tif *.tiff)"), qsTr("All files (*)")]
        onAccepted: page.scanPicture(selectedFile)
    }

    RowLayout {
        anchors.fill: parent
        spacing: 24

        ColumnLayout {
            Layout.preferredWidth: 300
            Layout.maximumWidth: 300
            Layout.fillHeight: true
            spacing: 12

            Button {
                text: qsTr("Scan a picture…")
                onClicked: pictureDialog.open()
            }

            // The camera's side.
            ColumnLayout {
                visible: page.picture.toString() === ""
                spacing: 12

                CheckBox {
                    id: viewfinderBox
                    text: qsTr("Read only inside the viewfinder")
                    checked: true
                }
                Label {
                    text: qsTr("Last result")
                    font.bold: true
                }
                Label {
                    visible: !page.lastResult
                    text: qsTr("Nothing scanned yet.")
                }
                ScanResultList {
                    Layout.preferredWidth: 300
                    results: page.lastResult ? [page.lastResult] : []
                    formatName: (format) => page.formatNames[format] ?? qsTr("other symbology")
                }
            }

            // The picture's side: what was found on it, numbered as on the picture.
            ColumnLayout {
                visible: page.picture.toString() !== ""
                spacing: 12

                Button {
                    text: qsTr("Back to the camera")
                    onClicked: page.picture = ""
                }
                Label {
                    Layout.preferredWidth: 300
                    wrapMode: Text.Wrap
                    font.bold: true
                    text: {
                        switch (pictureScanner.status) {
                        case PictureScanner.Scanning:
                            return qsTr("Scanning…")
                        case PictureScanner.Error:
                            return pictureScanner.errorString
                        default:
                            return pictureScanner.results.length > 0
                                    ? qsTr("%n symbol(s) found", "", pictureScanner.results.length)
                                    : qsTr("No symbol found.")
                        }
                    }
                }
                ScanResultList {
                    objectName: "pictureResults"
                    Layout.preferredWidth: 300
                    results: page.pictureResults
                    formatName: (format) => page.formatNames[format] ?? qsTr("other symbology")
                }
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

            // Qt Multimedia opens its backends as soon as devices are asked for, so the
            // camera's side exists only while no picture is shown.
            Loader {
                anchors.fill: parent
                active: page.picture.toString() === ""
                sourceComponent: cameraSide
            }

            Loader {
                anchors.fill: parent
                active: page.picture.toString() !== ""
                sourceComponent: pictureView
            }
        }
    }

    Component {
        id: cameraSide

        Item {
            MediaDevices {
                id: devices
            }

            // The camera exists only while there is a device to open.
            Loader {
                anchors.fill: parent
                active: devices.videoInputs.length > 0
                sourceComponent: cameraView
            }

            Label {
                anchors.centerIn: parent
                width: parent.width - 48
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                visible: devices.videoInputs.length === 0
                color: "white"
                text: qsTr("No camera found. Connect a camera to scan barcodes, or scan a picture.")
            }

            Component {
                id: cameraView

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
                        regionOfInterest: viewfinderBox.checked ? page.viewfinder : Qt.rect(0, 0, 0, 0)
                        onResultContentChanged: (scanResult) => page.announce(scanResult)
                    }

                    // The scanner's coordinates are those of the picture as the output shows
                    // it, turned and mirrored as the camera's frames say; sourceRect is in the
                    // same coordinates, contentRect where the output draws it.
                    Item {
                        id: shownPicture
                        readonly property real scaleX: output.contentRect.width / output.sourceRect.width
                        readonly property real scaleY: output.contentRect.height / output.sourceRect.height
                        visible: output.sourceRect.width > 0
                        x: output.contentRect.x - output.sourceRect.x * scaleX
                        y: output.contentRect.y - output.sourceRect.y * scaleY
                        width: output.sourceRect.width * scaleX
                        height: output.sourceRect.height * scaleY

                        Rectangle {
                            visible: viewfinderBox.checked
                            x: page.viewfinder.x * parent.width
                            y: page.viewfinder.y * parent.height
                            width: page.viewfinder.width * parent.width
                            height: page.viewfinder.height * parent.height
                            color: "transparent"
                            border.color: "white"
                            border.width: 2
                            radius: 8
                            opacity: 0.8
                        }

                        Rectangle {
                            readonly property rect symbol: scanner.result.boundingRect
                            visible: scanner.result.hasContent
                            x: symbol.x * shownPicture.scaleX
                            y: symbol.y * shownPicture.scaleY
                            width: symbol.width * shownPicture.scaleX
                            height: symbol.height * shownPicture.scaleY
                            color: "transparent"
                            border.color: "#3ddc84"
                            border.width: 3
                        }
                    }
                }
            }
        }
    }

    Component {
        id: pictureView

        Item {
            Image {
                id: image
                anchors.fill: parent
                anchors.margins: 8
                source: page.picture
                fillMode: Image.PreserveAspectFit
                // As the scanner reads a photograph: upright, as its camera noted.
                autoTransform: true

                // Where the picture's pixels are drawn.
                Item {
                    id: paintedPicture
                    readonly property real pixelScale: pictureScanner.pictureSize.width > 0
                                                       ? image.paintedWidth / pictureScanner.pictureSize.width : 0
                    x: (image.width - image.paintedWidth) / 2
                    y: (image.height - image.paintedHeight) / 2
                    width: image.paintedWidth
                    height: image.paintedHeight

                    Repeater {
                        model: page.pictureResults

                        Rectangle {
                            required property var modelData
                            required property int index
                            readonly property rect symbol: modelData.boundingRect
                            readonly property real pixelScale: paintedPicture.pixelScale
                            // A little outside the symbol, so that the mark leaves it readable.
                            x: symbol.x * pixelScale - 4
                            y: symbol.y * pixelScale - 4
                            width: symbol.width * pixelScale + 8
                            height: symbol.height * pixelScale + 8
                            color: "transparent"
                            border.color: "#3ddc84"
                            border.width: 3

                            Label {
                                anchors.left: parent.left
                                anchors.bottom: parent.top
                                padding: 2
                                text: index + 1
                                color: "black"
                                background: Rectangle {
                                    color: "#ffd54f"
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
