import QtQuick.Controls.Fusion
import QtQuick.Layouts

ApplicationWindow {
    width: 960
    height: 600
    visible: true
    title: qsTr("Barcode Studio")

    // One tab per page; each page lives in its own file.
    header: TabBar {
        id: tabs
        TabButton {
            text: qsTr("Generate")
            width: implicitWidth + 24
        }
    }

    StackLayout {
        anchors.fill: parent
        currentIndex: tabs.currentIndex

        BarcodePage {}
    }
}
