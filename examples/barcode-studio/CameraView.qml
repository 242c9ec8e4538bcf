import QtQuick
import QtQuick.Controls.Fusion
import QtMultimedia
import org.velora.tarvik.scanner

// The camera's picture, scanned as it comes, with the viewfinder and the symbol found
// framed where the video shows them. Qt Multimedia opens its backends as soon as
// devices are asked for, so the page creates this view only while it is shown.
Item {
    id: view

    // The region read, as fractions of the camera's picture, and whether it is used.
    property rect viewfinder
    property bool viewfinderUsed: true

    // The scanner announced a content other than the one before.
    signal resultAnnounced(var scanResult)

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
                regionOfInterest: view.viewfinderUsed ? view.viewfinder : Qt.rect(0, 0, 0, 0)
                onResultContentChanged: (scanResult) => view.resultAnnounced(scanResult)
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
                    visible: view.viewfinderUsed
                    x: view.viewfinder.x * parent.width
                    y: view.viewfinder.y * parent.height
                    width: view.viewfinder.width * parent.width
                    height: view.viewfinder.height * parent.height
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
