import QtQuick
import QtMultimedia
import QtTest
import org.velora.tarvik.scanner
import TarvikTest

TestCase {
    id: testCase
    name: "ScannerModule"

    Component {
        id: scannerComponent
        VideoScanner {}
    }

    Component {
        id: sinkComponent
        VideoSink {}
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    function createScanner() {
        return createTemporaryObject(scannerComponent, testCase)
    }

    function spyOn(target, signalName) {
        return createTemporaryObject(spyComponent, testCase, { target: target, signalName: signalName })
    }

    function test_importLine_data() {
        return [
            { tag: "without version", line: "import org.velora.tarvik.scanner" },
            { tag: "version 1.0", line: "import org.velora.tarvik.scanner 1.0" }
        ]
    }

    function test_importLine(data) {
        const scanner = Qt.createQmlObject(data.line + "\nVideoScanner { formats: Format.Aztec }",
                                           testCase, data.tag)
        verify(scanner)
        compare(scanner.formats, Format.Aztec)
        scanner.destroy()
    }

    function test_formatKeys_data() {
        return [
            { tag: "NoFormat", key: Format.NoFormat, value: 0 },
            { tag: "Aztec", key: Format.Aztec, value: 0x1 },
            { tag: "Codabar", key: Format.Codabar, value: 0x2 },
            { tag: "Code39", key: Format.Code39, value: 0x4 },
            { tag: "Code93", key: Format.Code93, value: 0x8 },
            { tag: "Code128", key: Format.Code128, value: 0x10 },
            { tag: "DataBar", key: Format.DataBar, value: 0x20 },
            { tag: "DataBarExpanded", key: Format.DataBarExpanded, value: 0x40 },
            { tag: "DataMatrix", key: Format.DataMatrix, value: 0x80 },
            { tag: "EAN8", key: Format.EAN8, value: 0x100 },
            { tag: "EAN13", key: Format.EAN13, value: 0x200 },
            { tag: "ITF", key: Format.ITF, value: 0x400 },
            { tag: "MaxiCode", key: Format.MaxiCode, value: 0x800 },
            { tag: "PDF417", key: Format.PDF417, value: 0x1000 },
            { tag: "QRCode", key: Format.QRCode, value: 0x2000 },
            { tag: "UPCA", key: Format.UPCA, value: 0x4000 },
            { tag: "UPCE", key: Format.UPCE, value: 0x8000 },
            { tag: "MicroQRCode", key: Format.MicroQRCode, value: 0x10000 }
        ]
    }

    function test_formatKeys(data) {
        compare(data.key, data.value)
        const scanner = createScanner()
        scanner.formats = data.key
        compare(scanner.formats, data.value)
    }

    function test_formatIsNotCreatable() {
        let created = null
        let message = ""
        try {
            created = Qt.createQmlObject("import org.velora.tarvik.scanner\nFormat {}", testCase, "format")
        } catch (error) {
            message = error.qmlErrors[0].message
        }
        compare(created, null)
        verify(message.indexOf("not creatable") >= 0, message)
    }

    // The plugin carries its qmldir, so that the module loads from the resource too:
    // six lines and an empty one.
    function test_qmldirResource() {
        compare(Resources.text(":/qt/qml/org/velora/tarvik/scanner/qmldir"), [
            "module org.velora.tarvik.scanner",
            "linktarget tarvikscannerquickplugin",
            "optional plugin qml_org_velora_tarvik_scanner_tarvikscannerquickplugin",
            "classname org_velora_tarvik_scannerPlugin",
            "typeinfo tarvikscannerquickplugin.qmltypes",
            "prefer :/qt/qml/org/velora/tarvik/scanner/",
            "",
            ""
        ].join("\n"))
    }

    function test_initialState() {
        const scanner = createScanner()
        compare(scanner.formats, Format.NoFormat)
        compare(scanner.videoSink, null)
        compare(scanner.regionOfInterest, Qt.rect(0, 0, 0, 0))
        compare(scanner.thorough, false)
        compare(scanner.code39FullAscii, true)
        compare(scanner.result.hasContent, false)
        compare(scanner.result.hasText, false)
        compare(scanner.result.format, Format.NoFormat)
    }

    function test_formatsFlags() {
        const scanner = createScanner()
        const spy = spyOn(scanner, "formatsChanged")
        scanner.formats = Format.QRCode | Format.EAN13
        compare(scanner.formats, Format.QRCode | Format.EAN13)
        compare(spy.count, 1)
        scanner.formats = Format.EAN13 | Format.QRCode
        compare(spy.count, 1)
    }

    function test_videoSinkBinding() {
        const scanner = createScanner()
        const sink = createTemporaryObject(sinkComponent, testCase)
        const spy = spyOn(scanner, "videoSinkChanged")
        scanner.videoSink = sink
        compare(scanner.videoSink, sink)
        scanner.videoSink = sink
        compare(spy.count, 1)
        scanner.videoSink = null
        compare(spy.count, 2)
    }

    function test_scansFramesOfTheSink() {
        const scanner = createScanner()
        const sink = createTemporaryObject(sinkComponent, testCase)
        scanner.videoSink = sink
        const contentSpy = spyOn(scanner, "resultContentChanged")
        const resultSpy = spyOn(scanner, "resultChanged")

        const symbolRect = Frames.showQRCode(sink, "Tarvik in QML")
        contentSpy.wait(10000)
        compare(contentSpy.count, 1)
        compare(resultSpy.count, 1)
        const announced = contentSpy.signalArguments[0][0]
        compare(announced.hasText, true)
        compare(announced.text, "Tarvik in QML")
        compare(announced.format, Format.QRCode)
        compare(scanner.result.text, "Tarvik in QML")
        compare(scanner.result.hasContent, true)
        // The reader places the symbol by its corner modules, within a pixel or two.
        const found = scanner.result.boundingRect
        const near = (actual, expected) => Math.abs(actual - expected) <= 2
        verify(near(found.x, symbolRect.x) && near(found.y, symbolRect.y)
               && near(found.width, symbolRect.width) && near(found.height, symbolRect.height),
               "found " + found + ", expected about " + symbolRect)
        // The corners, top left first, within the rectangle; the symbol stands upright.
        const corners = scanner.result.corners
        compare(corners.length, 4)
        verify(near(corners[0].x, found.x) && near(corners[0].y, found.y), "top left corner " + corners[0])
        verify(near(corners[2].x, found.x + found.width - 1) && near(corners[2].y, found.y + found.height - 1),
               "bottom right corner " + corners[2])
        compare(scanner.result.orientation, 0)
    }

    function test_thoroughProperty() {
        const scanner = createScanner()
        const spy = spyOn(scanner, "thoroughChanged")
        scanner.thorough = true
        compare(scanner.thorough, true)
        scanner.thorough = true
        compare(spy.count, 1)
    }

    // Symbol characters that are also full-ASCII pairs: expanded by default, kept as
    // they are with the property off.
    function test_code39FullAscii_data() {
        return [
            { tag: "expanded", fullAscii: true, text: "12ab" },
            { tag: "plain", fullAscii: false, text: "12+A+B" }
        ]
    }

    function test_code39FullAscii(data) {
        const scanner = createScanner()
        const spy = spyOn(scanner, "code39FullAsciiChanged")
        scanner.code39FullAscii = data.fullAscii
        compare(scanner.code39FullAscii, data.fullAscii)
        compare(spy.count, data.fullAscii ? 0 : 1)
        const sink = createTemporaryObject(sinkComponent, testCase)
        scanner.videoSink = sink
        const contentSpy = spyOn(scanner, "resultContentChanged")
        Frames.showCode39Pairs(sink)
        contentSpy.wait(10000)
        compare(scanner.result.format, Format.Code39)
        compare(scanner.result.text, data.text)
    }

    // Set from QML as a rect of fractions; the symbol lies in the left part of the
    // frame, and a result keeps the whole frame's coordinates.
    function test_regionOfInterest() {
        const scanner = createScanner()
        compare(scanner.regionOfInterest.width, 0)
        compare(scanner.regionOfInterest.height, 0)
        const sink = createTemporaryObject(sinkComponent, testCase)
        scanner.videoSink = sink
        const regionSpy = spyOn(scanner, "regionOfInterestChanged")
        const resultSpy = spyOn(scanner, "resultChanged")

        scanner.regionOfInterest = Qt.rect(0.1, 0.1, 0.65, 0.8)
        compare(regionSpy.count, 1)
        compare(scanner.regionOfInterest, Qt.rect(0.1, 0.1, 0.65, 0.8))
        const symbolRect = Frames.showQRCode(sink, "in the viewfinder")
        resultSpy.wait(10000)
        compare(scanner.result.text, "in the viewfinder")
        const found = scanner.result.boundingRect
        verify(Math.abs(found.x - symbolRect.x) <= 2 && Math.abs(found.y - symbolRect.y) <= 2,
               "found " + found + ", expected about " + symbolRect)

        scanner.regionOfInterest = Qt.rect(0.7, 0, 0.3, 1)
        compare(regionSpy.count, 2)
        Frames.showQRCode(sink, "in the viewfinder")
        resultSpy.wait(10000)
        compare(scanner.result.hasContent, false)
    }

    function test_formatsRestrictScanning() {
        const scanner = createScanner()
        const sink = createTemporaryObject(sinkComponent, testCase)
        scanner.videoSink = sink
        scanner.formats = Format.QRCode | Format.EAN13
        const contentSpy = spyOn(scanner, "resultContentChanged")

        Frames.showQRCode(sink, "restricted")
        contentSpy.wait(10000)
        compare(scanner.result.text, "restricted")

        // Without QR Code in the filter, the same picture shows nothing any more.
        scanner.formats = Format.EAN13
        Frames.showQRCode(sink, "restricted")
        contentSpy.wait(10000)
        compare(scanner.result.hasContent, false)
        compare(scanner.result.format, Format.NoFormat)
    }

    function test_symbolLeavingThePicture() {
        const scanner = createScanner()
        const sink = createTemporaryObject(sinkComponent, testCase)
        scanner.videoSink = sink
        const contentSpy = spyOn(scanner, "resultContentChanged")

        Frames.showQRCode(sink, "gone soon")
        contentSpy.wait(10000)
        Frames.showBlank(sink)
        contentSpy.wait(10000)
        compare(contentSpy.count, 2)
        compare(contentSpy.signalArguments[1][0].hasContent, false)
        compare(scanner.result.text, "")
    }
}
