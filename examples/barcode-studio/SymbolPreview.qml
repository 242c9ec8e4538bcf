import QtQuick
import QtQuick.Controls.Fusion
import org.velora.tarvik

// Shows the symbol as large as the pane allows in whole pixels a module, so that
// every module is drawn alike and sharp, or says why the content gives no symbol.
Rectangle {
    id: preview

    property alias barcode: barcode
    // What the symbology holds, for a refusal; empty where its capacity is the limit.
    property string contentRule
    property string symbologyName

    readonly property real room: 24
    readonly property real availableWidth: width - 2 * room
    readonly property real availableHeight: height - 2 * room
    // Module scale: the largest whole number at which the symbol fits.
    readonly property int scale: barcode.minimumWidth <= 0 ? 1
        : Math.max(1, Math.floor(barcode.dimensions === Barcode.TwoDimensions
                                 ? Math.min(availableWidth / barcode.minimumWidth,
                                            availableHeight / barcode.minimumHeight)
                                 : availableWidth / barcode.minimumWidth))

    // Darker than white, so that the symbol's quiet zone shows.
    color: "#dfe2e7"
    border.color: palette.mid
    radius: 4
    clip: true

    Barcode {
        id: barcode
        objectName: "barcode"
        // Whole pixels, so that the item draws its image without shifting a module.
        x: Math.round((preview.width - width) / 2)
        y: Math.round((preview.height - height) / 2)
        width: barcode.minimumWidth * preview.scale
        // A linear symbol keeps the proportions of its preferred size.
        height: dimensions === Barcode.TwoDimensions ? barcode.minimumHeight * preview.scale
            : Math.round(Math.min(preview.availableHeight,
                                  Math.max(implicitHeight, width * implicitHeight / Math.max(1, implicitWidth))))
    }

    Label {
        objectName: "refusal"
        anchors.centerIn: parent
        width: parent.width - 48
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        visible: barcode.minimumWidth === 0
        text: {
            if (barcode.content.length === 0)
                return qsTr("Type some content to see its symbol.")
            // The reason names the symbology already.
            const reason = barcode.errorString.length > 0 ? barcode.errorString + "."
                : qsTr("%1 cannot show this content.").arg(preview.symbologyName)
            return preview.contentRule.length > 0 ? reason + " " + qsTr("It holds %1.").arg(preview.contentRule)
                                                  : reason
        }
    }
}
