import QtQuick
import QtTest
import org.velora.tarvik
import TarvikTest

TestCase {
    id: testCase
    name: "Barcode"
    width: 400
    height: 400
    when: windowShown

    Component {
        id: barcodeComponent
        Barcode {
            // What a binding on the minimum size shows.
            property real shownMinimumWidth: minimumWidth
        }
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    Component {
        id: containerComponent
        Item {
            width: 50
            height: 50
        }
    }

    function createBarcode(properties, parentItem) {
        const item = createTemporaryObject(barcodeComponent, parentItem ? parentItem : testCase, properties)
        verify(item)
        return item
    }

    function spy(target, signalName) {
        return createTemporaryObject(spyComponent, testCase, { target: target, signalName: signalName })
    }

    function grab(item) {
        let image = null
        verify(item.grabToImage(function (result) { image = result.image }))
        tryVerify(function () { return image !== null })
        return image
    }

    function bytes(text) {
        const array = new Uint8Array(text.length)
        for (let i = 0; i < text.length; ++i)
            array[i] = text.charCodeAt(i)
        return array.buffer
    }

    function test_qrCodeAfterCreation() {
        const barcode = createBarcode({ barcodeType: Barcode.QRCode, content: "hello" })
        compare(barcode.dimensions, Barcode.TwoDimensions)
        compare(barcode.minimumWidth, 29)
        compare(barcode.minimumHeight, 29)
        // The offscreen screen has a device pixel ratio of 1.
        compare(barcode.implicitWidth, 4 * barcode.minimumWidth)
        compare(barcode.implicitHeight, 4 * barcode.minimumHeight)
    }

    function test_symbolOptions() {
        const barcode = createBarcode({ barcodeType: Barcode.QRCode, content: "HELLO",
                                        errorCorrectionLevel: Barcode.LevelH, version: 5 })
        compare(barcode.minimumWidth, 37 + 8)
        const changes = spy(barcode, "symbolOptionsChanged")
        barcode.version = 0
        compare(changes.count, 1)
        compare(barcode.minimumWidth, 21 + 8)
        barcode.version = 0
        compare(changes.count, 1)
        // One version below what the content needs at H gives no symbol.
        barcode.content = "HELLO WORLD, FROM TARVIK"
        barcode.version = 1
        compare(barcode.minimumWidth, 0)

        const matrix = createBarcode({ barcodeType: Barcode.DataMatrix, content: "HELLO",
                                       matrixSize: Qt.size(48, 16) })
        compare([matrix.minimumWidth, matrix.minimumHeight], [48 + 4, 16 + 4])
        matrix.matrixSize = Qt.size(0, 0)
        matrix.symbolForm = Barcode.RectangularForm
        compare([matrix.minimumWidth, matrix.minimumHeight], [18 + 4, 8 + 4])

        const label = createBarcode({ barcodeType: Barcode.Code128, gs1: true,
                                      content: "(01)09506000134352(10)ABC123" })
        verify(label.minimumWidth > 0)
        label.content = "(01)09506000134353"
        compare(label.minimumWidth, 0)

        const code39 = createBarcode({ barcodeType: Barcode.Code39, content: "tarvik@39" })
        compare(code39.minimumWidth, 0)
        code39.fullAscii = true
        // '@' as %V and each small letter as + and the letter: 16 characters.
        compare(code39.minimumWidth, 13 * 16 + 25 + 20)

        const micro = createBarcode({ barcodeType: Barcode.MicroQRCode, content: "12345" })
        compare(micro.minimumWidth, 11 + 4)
        micro.version = 3
        compare(micro.minimumWidth, 15 + 4)
        micro.errorCorrectionLevel = Barcode.LevelQ
        compare(micro.minimumWidth, 0)
    }

    function test_symbolOptionDefaults() {
        const barcode = createBarcode({})
        compare([barcode.errorCorrectionLevel, barcode.version, barcode.layers, barcode.columns], [-1, 0, 0, 0])
        compare(barcode.symbolForm, Barcode.AnyForm)
        compare(barcode.gs1, false)
        compare(barcode.fullAscii, false)
        compare([Barcode.LevelL, Barcode.LevelM, Barcode.LevelQ, Barcode.LevelH], [0, 1, 2, 3])
    }

    function test_enumerations() {
        compare([Barcode.QRCode, Barcode.DataMatrix, Barcode.Aztec, Barcode.Code39, Barcode.Code93,
                 Barcode.Code128, Barcode.PDF417, Barcode.EAN13], [0, 1, 2, 3, 4, 5, 6, 7])
        compare([Barcode.EAN8, Barcode.UPCA, Barcode.UPCE, Barcode.ITF14, Barcode.Codabar,
                 Barcode.MicroQRCode], [8, 9, 10, 11, 12, 13])
        compare([Barcode.NoDimensions, Barcode.OneDimension, Barcode.TwoDimensions], [0, 1, 2])
    }

    function test_defaults() {
        const barcode = createBarcode({})
        compare(barcode.content, undefined)
        compare(barcode.barcodeType, undefined)
        compare(barcode.foregroundColor, Qt.color("black"))
        compare(barcode.backgroundColor, Qt.color("white"))
        compare(barcode.dimensions, Barcode.NoDimensions)
        compare(barcode.minimumWidth, 0)
        compare(barcode.minimumHeight, 0)
    }

    function test_barcodeType() {
        const barcode = createBarcode({ content: "hello" })
        const typeSpy = spy(barcode, "barcodeTypeChanged")
        barcode.barcodeType = undefined
        compare(typeSpy.count, 0)

        barcode.barcodeType = 2.7
        compare(barcode.barcodeType, Barcode.Aztec)
        compare(typeSpy.count, 1)
        barcode.barcodeType = 2
        compare(typeSpy.count, 1)

        barcode.barcodeType = Barcode.Code39
        compare(barcode.dimensions, Barcode.OneDimension)
        barcode.barcodeType = "Code39"
        compare(barcode.barcodeType, undefined)
        compare(barcode.dimensions, Barcode.NoDimensions)
        compare(typeSpy.count, 3)
        barcode.barcodeType = null
        compare(typeSpy.count, 3)
    }

    function test_typeChangeRebuilds() {
        const barcode = createBarcode({ barcodeType: Barcode.QRCode, content: "HELLO" })
        const dimensionsSpy = spy(barcode, "dimensionsChanged")
        barcode.barcodeType = Barcode.Code39
        compare(dimensionsSpy.count, 1)
        compare(barcode.dimensions, Barcode.OneDimension)
        compare(barcode.minimumHeight, 1)
        compare(barcode.implicitWidth, 2 * barcode.minimumWidth)
        compare(barcode.implicitHeight, 50)
    }

    // A type the factory does not know leaves no barcode, and the item says so:
    // its dimensions and minimum size are announced and the old symbol is cleared.
    function test_unknownType() {
        const barcode = createBarcode({ barcodeType: Barcode.QRCode, content: "hello", width: 120, height: 120 })
        const dimensionsSpy = spy(barcode, "dimensionsChanged")
        barcode.barcodeType = 99
        compare(barcode.barcodeType, 99)
        compare(barcode.dimensions, Barcode.NoDimensions)
        compare(dimensionsSpy.count, 1)
        compare(barcode.minimumWidth, 0)
        compare(barcode.shownMinimumWidth, 0)
        compare(Inspector.paintedRect(grab(barcode)), Qt.rect(0, 0, 0, 0))
    }

    function test_content() {
        const barcode = createBarcode({ barcodeType: Barcode.QRCode, content: "hello" })
        const contentSpy = spy(barcode, "contentChanged")
        const dimensionsSpy = spy(barcode, "dimensionsChanged")
        barcode.content = "hello"
        compare(contentSpy.count, 0)
        compare(dimensionsSpy.count, 0)

        barcode.content = bytes("hello")
        compare(contentSpy.count, 1)
        barcode.content = bytes("hello")
        compare(contentSpy.count, 1)

        const implicitWidth = barcode.implicitWidth
        barcode.content = ""
        compare(contentSpy.count, 2)
        compare(dimensionsSpy.count, 2)
        compare(barcode.dimensions, Barcode.NoDimensions)
        compare(barcode.implicitWidth, implicitWidth)
        compare(barcode.minimumWidth, 0)
        compare(barcode.shownMinimumWidth, 0)
    }

    function test_contentKinds_data() {
        return [
            { tag: "text is trimmed", content: " hello ", decoded: "hello" },
            { tag: "bytes are kept", content: bytes(" hello "), decoded: " hello " },
        ]
    }

    function test_contentKinds(data) {
        const barcode = createBarcode({ barcodeType: Barcode.QRCode, content: data.content, width: 200, height: 200 })
        compare(Inspector.decode(grab(barcode), "QRCode"), data.decoded)
    }

    function test_emptyContent_data() {
        return [
            { tag: "number", content: 42 },
            { tag: "empty text", content: "" },
            { tag: "empty bytes", content: new ArrayBuffer(0) },
            { tag: "object", content: { text: "hello" } },
        ]
    }

    function test_emptyContent(data) {
        const barcode = createBarcode({ barcodeType: Barcode.QRCode, content: data.content, width: 100, height: 100 })
        compare(barcode.dimensions, Barcode.NoDimensions)
        compare(barcode.minimumWidth, 0)
        compare(Inspector.paintedRect(grab(barcode)), Qt.rect(0, 0, 0, 0))
    }

    // One character the symbology cannot hold leaves the whole symbol out.
    function test_unencodableContent_data() {
        return [
            { tag: "code 39, euro sign", type: Barcode.Code39, content: "\u20ac" },
            { tag: "code 39, at sign", type: Barcode.Code39, content: "hello@world" },
            { tag: "code 93, Latin-1 letter", type: Barcode.Code93, content: "caf\u00e9" },
            { tag: "code 128, Latin-1 letter", type: Barcode.Code128, content: "caf\u00e9" },
        ]
    }

    function test_unencodableContent(data) {
        const barcode = createBarcode({ barcodeType: data.type, content: data.content, width: 100, height: 100 })
        compare(barcode.dimensions, Barcode.OneDimension)
        compare(barcode.minimumWidth, 0)
        compare(barcode.implicitWidth, 0)
        compare(barcode.implicitHeight, 50)
        compare(Inspector.paintedRect(grab(barcode)), Qt.rect(0, 0, 0, 0))
    }

    function test_errorString() {
        const barcode = createBarcode({ barcodeType: Barcode.Code39, content: "a@b" })
        const errorSpy = spy(barcode, "errorStringChanged")
        compare(barcode.errorString, "Code 39 cannot encode '@' (position 2)")
        barcode.content = "ab"
        compare(barcode.errorString, "")
        compare(errorSpy.count, 1)
        barcode.barcodeType = Barcode.EAN13
        compare(barcode.errorString, "EAN-13 takes 12 digits, or 13 with a correct check digit")
        barcode.content = ""
        compare(barcode.errorString, "")
        compare(errorSpy.count, 3)
    }

    function test_colours() {
        const barcode = createBarcode({ barcodeType: Barcode.QRCode, content: "hello", width: 116, height: 116 })
        const foregroundSpy = spy(barcode, "foregroundColorChanged")
        const backgroundSpy = spy(barcode, "backgroundColorChanged")
        barcode.foregroundColor = "black"
        barcode.backgroundColor = "#ffffff"
        compare(foregroundSpy.count, 0)
        compare(backgroundSpy.count, 0)

        barcode.foregroundColor = "red"
        barcode.backgroundColor = "yellow"
        compare(foregroundSpy.count, 1)
        compare(backgroundSpy.count, 1)
        const image = grab(barcode)
        compare(Inspector.countPixels(image, "black"), 0)
        compare(Inspector.countPixels(image, "white"), 0)
        const red = Inspector.countPixels(image, "red")
        verify(red > 0)
        compare(red + Inspector.countPixels(image, "yellow"), 116 * 116)
        compare(Inspector.decode(image, "QRCode"), "hello")
    }

    function test_translucentColours() {
        const barcode = createBarcode({ barcodeType: Barcode.QRCode, content: "hello", width: 29, height: 29,
                                        foregroundColor: "#c0000080", backgroundColor: "#40ffff00" })
        const image = grab(barcode)
        const quiet = Inspector.pixel(image, 0, 0)
        const finder = Inspector.pixel(image, 4, 4)
        fuzzyCompare(quiet.a, 0x40 / 255, 0.01)
        fuzzyCompare(finder.a, 0xc0 / 255, 0.01)
        fuzzyCompare(finder.b, 0x80 / 255, 0.02)
    }

    function test_painting_data() {
        return [
            // 29 x 29 symbol: factor 10, 290 x 290, centred
            { tag: "qr centred", type: Barcode.QRCode, content: "hello", format: "QRCode",
              width: 300, height: 300, painted: Qt.rect(5, 5, 290, 290) },
            // uniform factor from the smaller side, min(10, 3) = 3; the half-pixel
            // offsets (106.5, 6.5) land on whole pixels and every module stays 3 wide
            { tag: "qr in a wide item", type: Barcode.QRCode, content: "hello", format: "QRCode",
              width: 300, height: 100, painted: Qt.rect(107, 7, 87, 87) },
            // 6 characters: 13 * 6 + 45 = 123 modules wide, factors 2 and 80
            { tag: "code 39", type: Barcode.Code39, content: "TARVIK", format: "Code39",
              width: 300, height: 80, painted: Qt.rect(27, 0, 246, 80) },
        ]
    }

    function test_painting(data) {
        const barcode = createBarcode({ barcodeType: data.type, content: data.content,
                                        width: data.width, height: data.height })
        const image = grab(barcode)
        compare(Inspector.paintedRect(image), data.painted)
        compare(Inspector.decode(image, data.format), data.content)
    }

    // A 29 x 29 symbol in a 10 x 10 item is drawn unscaled from the top-left corner:
    // the four quiet modules, then the finder pattern's dark, light and dark rings.
    function test_smallItem() {
        const container = createTemporaryObject(containerComponent, testCase)
        const barcode = createBarcode({ barcodeType: Barcode.QRCode, content: "hello", width: 10, height: 10 }, container)
        const image = grab(barcode)
        compare(Inspector.paintedRect(image), Qt.rect(0, 0, 10, 10))
        compare(Inspector.pixel(image, 3, 3), Qt.color("white"))
        compare(Inspector.pixel(image, 4, 4), Qt.color("black"))
        compare(Inspector.pixel(image, 5, 5), Qt.color("white"))
        compare(Inspector.pixel(image, 6, 6), Qt.color("black"))
        compare(Inspector.pixel(image, 9, 9), Qt.color("white"))
    }

    function test_quietZone() {
        const barcode = createBarcode({ barcodeType: Barcode.QRCode, content: "hello" })
        compare(barcode.quietZone, -1)
        const changed = spy(barcode, "quietZoneChanged")
        barcode.quietZone = 0
        compare(changed.count, 1)
        compare(barcode.minimumWidth, 21)
        compare(barcode.implicitWidth, 4 * 21)
        barcode.quietZone = 0
        compare(changed.count, 1)
        barcode.quietZone = -1
        compare(barcode.minimumWidth, 29)
    }

    function test_textVisible() {
        const barcode = createBarcode({ barcodeType: Barcode.Code128, content: "Tarvik 128" })
        compare(barcode.textVisible, false)
        barcode.width = barcode.implicitWidth
        barcode.height = 80
        const plain = grab(barcode)
        const changed = spy(barcode, "textVisibleChanged")
        barcode.textVisible = true
        compare(changed.count, 1)
        const labelled = grab(barcode)
        // The bars end above the text: the bottom row is no longer a copy of the top one.
        verify(Inspector.countPixels(labelled, "black") < Inspector.countPixels(plain, "black"))
        compare(Inspector.decode(labelled, "Code128"), "Tarvik 128")
    }

    // The bars' height in modules sets a linear symbol's implicit height, two pixels a
    // module below a device pixel ratio of 2; two-dimensional symbols ignore it.
    function test_barHeight() {
        const barcode = createBarcode({ barcodeType: Barcode.Code128, content: "Tarvik 128" })
        compare(barcode.barHeight, 0)
        compare(barcode.implicitHeight, 50)
        const changed = spy(barcode, "barHeightChanged")
        barcode.barHeight = 40
        compare(changed.count, 1)
        compare(barcode.implicitHeight, 80)
        barcode.barHeight = -3
        compare(barcode.barHeight, 0)
        compare(barcode.implicitHeight, 50)
        const matrix = createBarcode({ barcodeType: Barcode.QRCode, content: "Hello", barHeight: 40 })
        compare(matrix.implicitHeight, 4 * 29)
    }
}
