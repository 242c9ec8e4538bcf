import QtQuick
import QtTest
import org.velora.tarvik
import BarcodeStudio
import StudioTest
import "overlaps.js" as Overlaps

// The Generate page's controls as a user sets them, each checked where it lands: on
// the Barcode item that shows the symbol.
TestCase {
    id: testCase
    name: "GeneratePage"
    width: 960
    height: 600
    when: windowShown

    Component {
        id: pageComponent
        BarcodePage {
            anchors.fill: parent
        }
    }

    property var page
    property var barcode

    function init() {
        page = createTemporaryObject(pageComponent, testCase.Window.window.contentItem)
        verify(page)
        barcode = findChild(page, "barcode")
        verify(barcode)
        tryVerify(() => barcode.minimumWidth > 0)
    }

    function control(name) {
        const item = findChild(page, name)
        verify(item, name)
        return item
    }

    function choose(symbologyName) {
        const index = page.symbologies.findIndex((row) => row.name === symbologyName)
        verify(index >= 0, symbologyName)
        control("symbologyBox").currentIndex = index
        compare(barcode.barcodeType, page.symbologies[index].type)
    }

    function setContent(text) {
        control("contentField").text = text
    }

    function grab(item) {
        let image = null
        verify(item.grabToImage((result) => image = result.image))
        tryVerify(() => image !== null)
        return image
    }

    // Once the layouts have had their turn.
    function verifyNothingOverlaps(root) {
        tryVerify(() => Overlaps.firstOverlap(root, testCase.Window.window) === "", 1000,
                  Overlaps.firstOverlap(root, testCase.Window.window))
    }

    // One row per symbology of the library's table, new ones included.
    function everySymbology() {
        return Symbologies.list().map((row) => ({ tag: row.name, name: row.name }))
    }

    // The symbology's name comes once, from the library's reason; what it holds follows.
    function test_refusalSaysItOnce() {
        choose("code39")
        setContent("TARVIK@39")
        tryCompare(barcode, "minimumWidth", 0)
        const refusal = control("refusal")
        verify(refusal.visible)
        compare(refusal.text.split("Code 39").length - 1, 1, refusal.text)
        verify(refusal.text.startsWith(barcode.errorString + "."), refusal.text)
        verify(refusal.text.endsWith("It holds digits, letters, space and - . $ / + % only."), refusal.text)
    }

    function test_standardQuietZoneIsTheSymbologysOwn_data() {
        return [
            { tag: "qrcode", name: "qrcode", shown: "4", own: 4 },
            { tag: "datamatrix", name: "datamatrix", shown: "2", own: 2 },
            { tag: "aztec", name: "aztec", shown: "0", own: 0 },
            { tag: "code39", name: "code39", shown: "10", own: 10 },
            { tag: "pdf417", name: "pdf417", shown: "2", own: 2 },
            { tag: "ean13, its own left and right", name: "ean13", shown: "11 | 7", own: 11 },
        ]
    }

    function test_standardQuietZoneIsTheSymbologysOwn(data) {
        choose(data.name)
        const box = control("quietZoneBox")
        compare(box.displayText, data.shown)
        compare(barcode.quietZone, -1)
        // Choosing one's own starts from the symbology's.
        mouseClick(control("standardQuietZone"))
        compare(box.value, data.own)
        compare(barcode.quietZone, data.own)
        box.forceActiveFocus()
        keyClick(Qt.Key_Up)
        compare(barcode.quietZone, data.own + 1)
    }

    // As large as the pane allows, in whole pixels a module, every module alike.
    function test_previewUsesTheRoom_data() {
        return everySymbology()
    }

    function test_previewUsesTheRoom(data) {
        choose(data.name)
        tryVerify(() => barcode.minimumWidth > 0)
        const preview = barcode.parent
        const scale = barcode.width / barcode.minimumWidth
        compare(scale, Math.floor(scale))
        const twoDimensional = barcode.dimensions === Barcode.TwoDimensions
        // Long linear examples may take the width at one pixel a module.
        verify(scale >= (twoDimensional ? 4 : 1), "%1 px a module".arg(scale))
        // One more pixel a module would not fit.
        const nextWidth = (scale + 1) * barcode.minimumWidth
        const nextHeight = (scale + 1) * barcode.minimumHeight
        verify(nextWidth > preview.availableWidth || (twoDimensional && nextHeight > preview.availableHeight))
        compare(barcode.x, Math.round(barcode.x))
        compare(barcode.y, Math.round(barcode.y))

        const picture = grab(barcode)
        // ITF-14's bearer bars are rows of their own, whose height is not a whole
        // factor of the item's: its columns are checked row by row.
        const moduleHeight = twoDimensional ? scale : (barcode.minimumHeight > 1 ? 1 : barcode.height)
        verify(Files.modulesAreWhole(picture, scale, moduleHeight))
        // Readers leave out Codabar's start and stop characters.
        const read = Files.readPicture(picture)
        compare(barcode.barcodeType === Barcode.Codabar && read.length === barcode.content.length - 2
                ? barcode.content.slice(1, -1) : barcode.content,
                read)
    }

    // Each control the row's option list calls for, set as a user does, reaches the item.
    function test_everyOptionReachesTheSymbol_data() {
        return everySymbology()
    }

    function test_everyOptionReachesTheSymbol(data) {
        choose(data.name)
        const row = page.symbologies.find((entry) => entry.name === data.name)
        for (const option of row.options) {
            const item = control("option:" + option)
            const property = option === "form" ? "symbolForm" : option
            if ("checked" in item) {
                item.forceActiveFocus()
                keyClick(Qt.Key_Space)
                compare(barcode[property], true, option)
                keyClick(Qt.Key_Space)
                compare(barcode[property], false, option)
            } else if ("currentValue" in item) {
                compare(item.currentValue, Barcode.AnyForm, option)
                item.forceActiveFocus()
                keyClick(Qt.Key_Down)
                compare(barcode[property], item.currentValue, option)
                verify(barcode[property] !== Barcode.AnyForm, option)
            } else if ("value" in item) {
                item.forceActiveFocus()
                keyClick(Qt.Key_Up)
                keyClick(Qt.Key_Up)
                compare(barcode[property], item.value, option)
                verify(item.value !== item.from, option)
            } else {
                const width = findChild(item, "width")
                const height = findChild(item, "height")
                width.forceActiveFocus()
                for (let step = 0; step < 16; ++step)
                    keyClick(Qt.Key_Up)
                height.forceActiveFocus()
                for (let step = 0; step < 16; ++step)
                    keyClick(Qt.Key_Up)
                compare(barcode[property], Qt.size(16, 16), option)
            }
        }
    }

    function test_nothingOverlaps_data() {
        return everySymbology()
    }

    function test_nothingOverlaps(data) {
        choose(data.name)
        verifyNothingOverlaps(page)
        findChild(page, "saveMessage").text = "Saved /tmp/a file with a long name in a folder with a long name.png."
        verifyNothingOverlaps(page)
    }

    // Switching symbology drops what the new one does not honour, so that its symbol shows.
    function test_switchingDropsForeignOptions() {
        choose("qrcode")
        const version = control("option:version")
        version.forceActiveFocus()
        keyClick(Qt.Key_Up)
        keyClick(Qt.Key_Up)
        compare(barcode.version, 2)
        choose("code39")
        compare(barcode.version, 0)
        tryVerify(() => barcode.minimumWidth > 0)
        choose("qrcode")
        compare(barcode.version, 0)
    }

    function test_barHeightReachesTheSymbol() {
        choose("code128")
        const box = control("barHeightBox")
        verify(box.visible)
        box.forceActiveFocus()
        keyClick(Qt.Key_Up)
        keyClick(Qt.Key_Up)
        keyClick(Qt.Key_Up)
        compare(barcode.barHeight, 3)
        compare(findChild(page, "saver").barHeight, 3)

        // The standard's height at the preferred size: 15 % of the length, in modules.
        mouseClick(control("standardBarHeight"))
        const standard = Math.round(findChild(page, "saver").standardBarHeight())
        verify(standard > 20, standard)
        compare(barcode.barHeight, standard)
        compare(box.value, standard)

        choose("qrcode")
        verify(!box.visible)
        compare(barcode.barHeight, 0)
    }

    function test_textAndColoursReachTheSymbol() {
        choose("code128")
        const text = control("textSwitch")
        verify(text.visible)
        mouseClick(text)
        compare(barcode.textVisible, true)

        const swatchField = findChild(control("foregroundPicker"), "colorField")
        swatchField.text = "#1a237e"
        swatchField.editingFinished()
        compare(barcode.foregroundColor, Qt.color("#1a237e"))
        const backgroundField = findChild(control("backgroundPicker"), "colorField")
        backgroundField.text = "#fff59d"
        backgroundField.editingFinished()
        compare(barcode.backgroundColor, Qt.color("#fff59d"))

        choose("qrcode")
        verify(!control("textSwitch").visible)
    }
}
