import QtQuick
import QtQuick.Controls.Fusion
import QtQuick.Layouts
import org.velora.tarvik

// One control for each option the symbology honours, given as the Barcode item's
// property names ("version", "gs1", ...). The controls write into `target`; an option
// the symbology does not honour goes back to its default, so that it never refuses
// the content. An option without an entry in `descriptions` still gets a control,
// chosen by the type of its value.
Column {
    id: controls

    // The Barcode item the options are set on.
    property Item target
    property var options: []

    // How each option is shown; `property` where the item's property has another name.
    readonly property var descriptions: ({
        errorCorrectionLevel: { label: qsTr("Error correction"), kind: "number", from: -1, to: 95,
                                special: qsTr("automatic"),
                                hint: qsTr("QR Code 0 (L) to 3 (H), Aztec 5 to 95 % of check words, PDF417 0 to 8") },
        version: { label: qsTr("Version"), kind: "number", from: 0, to: 40, special: qsTr("smallest") },
        layers: { label: qsTr("Layers"), kind: "number", from: 0, to: 32, special: qsTr("fewest") },
        columns: { label: qsTr("Columns"), kind: "number", from: 0, to: 30, special: qsTr("automatic") },
        form: { label: qsTr("Form"), kind: "form", property: "symbolForm" },
        matrixSize: { label: qsTr("Size (columns × rows)"), kind: "size", to: 144 },
        gs1: { label: qsTr("GS1 element string"), kind: "switch", hint: qsTr("such as (01)09506000134352(10)ABC123") },
        fullAscii: { label: qsTr("Full ASCII"), kind: "switch" }
    })

    readonly property var forms: [
        { text: qsTr("Any"), value: Barcode.AnyForm },
        { text: qsTr("Square (Data Matrix)"), value: Barcode.SquareForm },
        { text: qsTr("Rectangular (Data Matrix)"), value: Barcode.RectangularForm },
        { text: qsTr("Compact (Aztec)"), value: Barcode.CompactForm },
        { text: qsTr("Full range (Aztec)"), value: Barcode.FullRangeForm }
    ]

    // The options' values on the item, by property name, for whoever writes the
    // symbol elsewhere.
    readonly property var values: {
        const result = {}
        for (const option of options) {
            const name = propertyOf(option)
            result[name] = target ? target[name] : undefined
        }
        return result
    }

    // The item's values before any control touched them, by property name.
    property var defaults: ({})

    function propertyOf(option) {
        return descriptions[option]?.property ?? option
    }

    function descriptionOf(option) {
        const known = descriptions[option]
        if (known)
            return known
        const value = target[propertyOf(option)]
        const label = option.replace(/([A-Z])/g, " $1").toLowerCase()
        return {
            label: label.charAt(0).toUpperCase() + label.slice(1),
            kind: typeof value === "boolean" ? "switch" : typeof value === "number" ? "number" : "size",
            from: 0, to: 999
        }
    }

    function resetOthers() {
        if (!target)
            return
        const kept = options.map(propertyOf)
        for (const name in defaults) {
            if (!kept.includes(name) && target[name] !== defaults[name])
                target[name] = defaults[name]
        }
    }

    // Each option's value before its first control exists, which is its default.
    function rememberDefaults() {
        if (!target)
            return
        const values = defaults
        for (const option of Object.keys(descriptions).concat(options)) {
            const name = propertyOf(option)
            if (!(name in values) && target[name] !== undefined)
                values[name] = target[name]
        }
        defaults = values
    }

    onTargetChanged: rememberDefaults()
    onOptionsChanged: {
        rememberDefaults()
        resetOthers()
    }

    spacing: 8

    Repeater {
        model: controls.target ? controls.options : []

        delegate: ColumnLayout {
            id: row
            required property string modelData
            readonly property var description: controls.descriptionOf(modelData)
            readonly property string propertyName: controls.propertyOf(modelData)

            width: controls.width
            spacing: 2

            Label {
                visible: row.description.kind !== "switch"
                text: row.description.label
            }
            // One of these is shown, by the kind of option.
            SpinBox {
                objectName: visible ? "option:" + row.modelData : ""
                visible: row.description.kind === "number"
                from: row.description.from ?? 0
                to: row.description.to ?? 0
                editable: true
                value: visible ? controls.target[row.propertyName] : 0
                textFromValue: (number) => number === from && row.description.special
                               ? row.description.special : number.toString()
                valueFromText: (text) => text === row.description.special ? from : parseInt(text)
                onValueModified: controls.target[row.propertyName] = value
            }
            CheckBox {
                objectName: visible ? "option:" + row.modelData : ""
                visible: row.description.kind === "switch"
                text: row.description.label
                checked: visible && controls.target[row.propertyName]
                onToggled: controls.target[row.propertyName] = checked
            }
            ComboBox {
                objectName: visible ? "option:" + row.modelData : ""
                visible: row.description.kind === "form"
                Layout.fillWidth: true
                model: visible ? controls.forms : []
                textRole: "text"
                valueRole: "value"
                currentIndex: visible && count > 0 ? indexOfValue(controls.target[row.propertyName]) : -1
                onActivated: controls.target[row.propertyName] = currentValue
            }
            RowLayout {
                id: sizeRow
                objectName: visible ? "option:" + row.modelData : ""
                visible: row.description.kind === "size"
                readonly property size chosen: visible ? controls.target[row.propertyName] : Qt.size(0, 0)
                // 0 in either box is the smallest size that holds the content.
                function apply() {
                    controls.target[row.propertyName] = widthBox.value > 0 && heightBox.value > 0
                            ? Qt.size(widthBox.value, heightBox.value) : Qt.size(-1, -1)
                }
                SpinBox {
                    id: widthBox
                    objectName: "width"
                    from: 0
                    to: row.description.to ?? 0
                    editable: true
                    value: Math.max(0, sizeRow.chosen.width)
                    onValueModified: sizeRow.apply()
                }
                Label {
                    text: "×"
                }
                SpinBox {
                    id: heightBox
                    objectName: "height"
                    from: 0
                    to: row.description.to ?? 0
                    editable: true
                    value: Math.max(0, sizeRow.chosen.height)
                    onValueModified: sizeRow.apply()
                }
            }
            Label {
                Layout.fillWidth: true
                visible: text.length > 0
                text: row.description.hint ?? ""
                wrapMode: Text.Wrap
                font.pointSize: 8
                color: palette.placeholderText
            }
        }
    }
}
