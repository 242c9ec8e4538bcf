import QtQuick
import QtQuick.Controls.Fusion
import QtQuick.Layouts

ApplicationWindow {
    id: window

    // A picture to scan on the Scan page at start, given on the command line.
    property url initialPicture
    // Emitted once the symbols found on that picture are marked.
    signal pictureMarked()

    width: 960
    height: 600
    visible: true
    title: qsTr("Barcode Studio")

    // One tab per page; each page lives in its own file.
    header: TabBar {
        id: tabs
        currentIndex: window.initialPicture.toString() !== "" ? 1 : 0
        TabButton {
            text: qsTr("Generate")
            width: implicitWidth + 24
        }
        TabButton {
            text: qsTr("Scan")
            width: implicitWidth + 24
        }
    }

    StackLayout {
        anchors.fill: parent
        currentIndex: tabs.currentIndex

        BarcodePage {}
        // Qt Multimedia opens its audio and video backends as soon as the page asks
        // for devices, so the page exists only while it is shown; leaving it also
        // releases the camera.
        Loader {
            active: tabs.currentIndex === 1
            sourceComponent: CameraPage {
                // Shown from the start, so that the camera is not opened for it.
                picture: window.initialPicture
                onPictureMarked: window.pictureMarked()
                Component.onCompleted: {
                    if (picture.toString() !== "")
                        scanPicture(picture)
                }
            }
        }
    }
}
