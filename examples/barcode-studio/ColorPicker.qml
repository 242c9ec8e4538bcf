pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Fusion
import QtQuick.Layouts

// A row of colour swatches and a field for any colour as #rrggbb or #aarrggbb.
ColumnLayout {
    id: picker

    property alias title: titleLabel.text
    property color color: "black"
    property var swatches: ["#000000", "#ffffff", "#1a237e", "#b71c1c", "#1b5e20", "#e65100", "#4a148c", "#fff59d"]

    spacing: 4

    Label {
        id: titleLabel
        font.bold: true
    }

    RowLayout {
        spacing: 4

        Repeater {
            model: picker.swatches

            delegate: Rectangle {
                required property string modelData

                implicitWidth: 22
                implicitHeight: 22
                radius: 3
                color: modelData
                border.width: Qt.colorEqual(picker.color, modelData) ? 3 : 1
                border.color: Qt.colorEqual(picker.color, modelData) ? palette.highlight : palette.mid

                TapHandler {
                    onTapped: picker.color = parent.modelData
                }
            }
        }

        TextField {
            objectName: "colorField"
            Layout.preferredWidth: 86
            text: picker.color.toString()
            validator: RegularExpressionValidator {
                regularExpression: /#([0-9a-fA-F]{6}|[0-9a-fA-F]{8})/
            }
            onEditingFinished: picker.color = text
        }
    }
}
