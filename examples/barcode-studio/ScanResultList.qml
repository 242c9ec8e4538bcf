pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Fusion
import QtQuick.Layouts
import BarcodeStudio

// What was found on a picture, numbered as the marks on it, each with its symbology
// and a button that copies its content.
ColumnLayout {
    id: list

    // Scan results in reading order.
    property var results: []
    // The name to show for a result's symbology.
    property var formatName: (result) => result.formatName

    // The content as text: text as it is, bytes in hexadecimal.
    function contentOf(result) {
        if (result.hasText)
            return result.text
        return Array.from(new Uint8Array(result.binaryData),
                          (octet) => octet.toString(16).padStart(2, "0")).join(" ")
    }

    function copy(text) {
        Clipboard.copy(text)
        copiedLabel.text = qsTr("Copied.")
    }

    onResultsChanged: copiedLabel.text = ""

    spacing: 8

    Repeater {
        model: list.results

        delegate: RowLayout {
            id: entry
            required property var modelData
            required property int index

            Layout.fillWidth: true
            spacing: 8

            Label {
                Layout.alignment: Qt.AlignTop
                padding: 2
                text: entry.index + 1
                background: Rectangle {
                    color: "#ffd54f"
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2

                Label {
                    objectName: "format:" + entry.index
                    text: list.formatName(entry.modelData)
                    color: palette.placeholderText
                }
                Label {
                    objectName: "content:" + entry.index
                    Layout.fillWidth: true
                    wrapMode: Text.WrapAnywhere
                    maximumLineCount: 6
                    elide: Text.ElideRight
                    text: entry.modelData.hasText ? entry.modelData.text
                        : qsTr("%n byte(s): %1", "", entry.modelData.binaryData.byteLength)
                              .arg(list.contentOf(entry.modelData))
                }
                // The kind and fields of typed content, such as a Wi-Fi network.
                ContentFields {
                    Layout.fillWidth: true
                    text: entry.modelData.hasText ? entry.modelData.text : ""
                }
            }
            ToolButton {
                objectName: "copy:" + entry.index
                Layout.alignment: Qt.AlignTop
                text: qsTr("Copy")
                onClicked: list.copy(list.contentOf(entry.modelData))
            }
        }
    }

    RowLayout {
        visible: list.results.length > 1
        Button {
            objectName: "copyAll"
            text: qsTr("Copy all")
            // One line a symbol, in reading order.
            onClicked: list.copy(list.results.map((result) => list.contentOf(result)).join("\n"))
        }
    }
    Label {
        id: copiedLabel
        objectName: "copied"
        visible: text.length > 0
        color: palette.placeholderText
    }
}
