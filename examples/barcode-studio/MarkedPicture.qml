import QtQuick
import QtQuick.Controls.Fusion

// A scanned picture with every symbol found framed and numbered on it.
Item {
    id: view

    property url source
    // The size of the picture the scanner read, and what it found there, in order.
    property size pictureSize
    property var results: []

    Image {
        id: image
        anchors.fill: parent
        anchors.margins: 8
        source: view.source
        fillMode: Image.PreserveAspectFit
        // As the scanner reads a photograph: upright, as its camera noted.
        autoTransform: true

        // Where the picture's pixels are drawn.
        Item {
            id: paintedPicture
            readonly property real pixelScale: view.pictureSize.width > 0
                                               ? image.paintedWidth / view.pictureSize.width : 0
            x: (image.width - image.paintedWidth) / 2
            y: (image.height - image.paintedHeight) / 2
            width: image.paintedWidth
            height: image.paintedHeight

            Repeater {
                model: view.results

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
