pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Fusion
import QtQuick.Layouts
import org.velora.tarvik

// Everything the Generate page lets one choose about a symbol: the symbology, the
// content, the symbology's own options, quiet zone, text, colours and printed size.
ColumnLayout {
    id: settings

    required property var symbologies
    // The item that shows the symbol; the symbology's options are set on it.
    required property Barcode barcode

    readonly property var symbology: symbologies[symbologyBox.currentIndex]
    readonly property alias content: contentField.text
    readonly property alias foregroundColor: foregroundPicker.color
    readonly property alias backgroundColor: backgroundPicker.color
    readonly property int quietZone: ownQuietZone.checked ? -1 : quietZoneBox.value
    readonly property bool textVisible: textSwitch.checked
    readonly property alias optionValues: optionControls.values
    // Millimetres; 0 for the preferred size.
    readonly property real moduleWidth: moduleWidthBox.value / 100
    // Modules, for linear symbols; 0 for the preferred height.
    readonly property real barHeight: settings.symbology.dimensions === Barcode.OneDimension ? barHeightBox.value : 0

    // "Standard" was pressed beside the bar height; answer with setBarHeight().
    signal standardBarHeightRequested()

    function setBarHeight(modules) {
        barHeightBox.value = Math.round(modules)
    }

    spacing: 10

    Label {
        text: qsTr("Symbology")
        font.bold: true
    }
    ComboBox {
        id: symbologyBox
        objectName: "symbologyBox"
        Layout.fillWidth: true
        model: settings.symbologies
        textRole: "displayName"
        valueRole: "type"

        // Switching symbology replaces the content only while it is the previous
        // symbology's example, so typed content survives.
        readonly property string example: settings.symbology.example
        property string shownExample

        onExampleChanged: {
            if (contentField.text === shownExample)
                contentField.text = example
            shownExample = example
        }
    }

    Label {
        text: qsTr("Content")
        font.bold: true
    }
    // Typed payloads need a symbology that holds any text.
    ContentForms {
        onPayloadChosen: (payload) => {
            if (settings.barcode.dimensions === Barcode.OneDimension)
                symbologyBox.currentIndex = symbologyBox.indexOfValue(Barcode.QRCode)
            contentField.text = payload
        }
    }
    TextArea {
        id: contentField
        objectName: "contentField"
        Layout.fillWidth: true
        Layout.preferredHeight: 64
        wrapMode: TextEdit.WrapAnywhere
        placeholderText: qsTr("Text to encode")
        background: Rectangle {
            color: palette.base
            border.color: contentField.activeFocus ? palette.highlight : palette.mid
            radius: 2
        }
    }

    OptionControls {
        id: optionControls
        Layout.fillWidth: true
        target: settings.barcode
        options: settings.symbology.options
    }

    RowLayout {
        CheckBox {
            id: ownQuietZone
            objectName: "standardQuietZone"
            text: qsTr("Standard quiet zone")
            checked: true
            // Starting from the symbology's own value.
            onToggled: quietZoneBox.value = settings.symbology.quietZone[0]
        }
        SpinBox {
            id: quietZoneBox
            objectName: "quietZoneBox"
            Layout.preferredWidth: 110
            enabled: !ownQuietZone.checked
            from: 0
            to: 40
            value: settings.symbology.quietZone[0]
            // The symbology's own, which may differ left and right, while it is used.
            textFromValue: (modules) => {
                const own = settings.symbology.quietZone
                return ownQuietZone.checked && own[0] !== own[2] ? qsTr("%1 | %2").arg(own[0]).arg(own[2])
                                                                 : modules.toString()
            }
        }
    }
    Switch {
        id: textSwitch
        objectName: "textSwitch"
        text: qsTr("Text under the bars")
        visible: settings.symbology.dimensions === Barcode.OneDimension
    }

    ColorPicker {
        id: foregroundPicker
        objectName: "foregroundPicker"
        title: qsTr("Foreground")
        color: "black"
    }
    ColorPicker {
        id: backgroundPicker
        objectName: "backgroundPicker"
        title: qsTr("Background")
        color: "white"
    }

    Label {
        text: qsTr("Printed size of saved files")
        font.bold: true
    }
    GridLayout {
        columns: 2
        columnSpacing: 12

        Label {
            text: qsTr("Module width")
        }
        SpinBox {
            id: moduleWidthBox
            objectName: "moduleWidthBox"
            from: 0
            to: 200
            stepSize: 1
            editable: true
            textFromValue: (hundredths) => hundredths === 0 ? qsTr("preferred")
                                                            : qsTr("%1 mm").arg((hundredths / 100).toFixed(2))
            valueFromText: (text) => Math.round(parseFloat(text.replace(",", ".")) * 100) || 0
            validator: RegularExpressionValidator {
                regularExpression: /preferred|\d{0,1}([.,]\d{0,2})?( mm)?/
            }
        }
        Label {
            visible: settings.symbology.dimensions === Barcode.OneDimension
            text: qsTr("Bar height")
        }
        RowLayout {
            visible: settings.symbology.dimensions === Barcode.OneDimension
            SpinBox {
                id: barHeightBox
                objectName: "barHeightBox"
                from: 0
                to: 500
                editable: true
                textFromValue: (modules) => modules === 0 ? qsTr("preferred") : qsTr("%1 modules").arg(modules)
                valueFromText: (text) => parseInt(text) || 0
                validator: RegularExpressionValidator {
                    regularExpression: /preferred|\d{0,3}( modules)?/
                }
            }
            Button {
                objectName: "standardBarHeight"
                text: qsTr("Standard")
                onClicked: settings.standardBarHeightRequested()
                ToolTip.visible: hovered
                ToolTip.text: qsTr("The height the symbology's standard asks at this module width")
            }
        }
    }

    GridLayout {
        columns: 2
        columnSpacing: 12

        Label { text: qsTr("Minimum size") }
        Label { text: qsTr("%1 × %2 px").arg(settings.barcode.minimumWidth).arg(settings.barcode.minimumHeight) }
        Label { text: qsTr("Shown at") }
        Label {
            text: settings.barcode.minimumWidth > 0
                  ? qsTr("%1 px a module").arg(settings.barcode.width / settings.barcode.minimumWidth) : "–"
        }
    }
}
