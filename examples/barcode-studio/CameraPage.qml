import QtQuick
import QtQuick.Controls.Fusion
import QtQuick.Dialogs
import QtQuick.Layouts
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

    // The symbology's name as people write it, or the scanner's own for one not listed.
    function formatNameOf(scanResult) {
        return formatNames[scanResult.format] ?? scanResult.formatName
    }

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

        // What was found scrolls beside the picture; positioners rather than layouts,
        // since Qt 6.4 leaves a layout inside another one unarranged when a child
        // appears while its own size stays the same.
        ScrollView {
            id: scroller
            Layout.preferredWidth: 300
            Layout.maximumWidth: 300
            Layout.fillHeight: true
            contentWidth: availableWidth
            clip: true

            Column {
                // Room for the scroll bar.
                width: scroller.availableWidth - 12
                spacing: 12

                Button {
                    text: qsTr("Scan a picture…")
                    onClicked: pictureDialog.open()
                }

                // The camera's side.
                Column {
                    width: parent.width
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
                        width: parent.width
                        results: page.lastResult ? [page.lastResult] : []
                        formatName: page.formatNameOf
                    }
                }

                // The picture's side: what was found on it, numbered as on the picture.
                Column {
                    width: parent.width
                    visible: page.picture.toString() !== ""
                    spacing: 12

                    Button {
                        text: qsTr("Back to the camera")
                        onClicked: page.picture = ""
                    }
                    Label {
                        width: parent.width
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
                        width: parent.width
                        results: page.pictureResults
                        formatName: page.formatNameOf
                    }
                }
            }
        }

        Rectangle {
            objectName: "picturePane"
            Layout.fillWidth: true
            Layout.fillHeight: true
            color: "black"
            radius: 4
            clip: true

            // The camera exists only while no picture is shown.
            Loader {
                anchors.fill: parent
                active: page.picture.toString() === ""
                sourceComponent: CameraView {
                    viewfinder: page.viewfinder
                    viewfinderUsed: viewfinderBox.checked
                    onResultAnnounced: (scanResult) => page.announce(scanResult)
                }
            }

            Loader {
                anchors.fill: parent
                active: page.picture.toString() !== ""
                sourceComponent: MarkedPicture {
                    source: page.picture
                    pictureSize: pictureScanner.pictureSize
                    results: page.pictureResults
                }
            }
        }
    }
}
