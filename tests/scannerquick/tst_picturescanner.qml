import QtQuick
import QtTest
import org.velora.tarvik.scanner
import TarvikTest

TestCase {
    id: testCase
    name: "PictureScanner"
    when: windowShown
    width: 400
    height: 400

    Component {
        id: scannerComponent
        PictureScanner {}
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    Component {
        id: imageComponent
        Image {}
    }

    function createScanner() {
        return createTemporaryObject(scannerComponent, testCase)
    }

    function finishedSpy(scanner) {
        return createTemporaryObject(spyComponent, testCase, { target: scanner, signalName: "finished" })
    }

    function texts(results) {
        return Array.from(results, (result) => result.text)
    }

    function test_initialState() {
        const scanner = createScanner()
        compare(scanner.status, PictureScanner.Null)
        compare(scanner.formats, Format.NoFormat)
        compare(scanner.thorough, true)
        compare(scanner.code39FullAscii, true)
        compare(scanner.results.length, 0)
        compare(scanner.errorString, "")
    }

    // Every symbol of the picture, as the library's own scan finds them, in its order,
    // and off the GUI thread: the call returns before the results are there.
    function test_fileWithSeveralSymbols() {
        const scanner = createScanner()
        const spy = finishedSpy(scanner)
        scanner.scan(Pictures.writeScene())
        compare(scanner.status, PictureScanner.Scanning)
        compare(spy.count, 0)
        spy.wait(20000)
        compare(scanner.status, PictureScanner.Ready)
        compare(scanner.errorString, "")

        const expected = Pictures.sceneResults(true)
        compare(texts(scanner.results), texts(expected))
        compare(texts(scanner.results).sort(), Pictures.scenePayloads().sort())
        for (let i = 0; i < expected.length; ++i)
            compare(scanner.results[i].boundingRect, expected[i].boundingRect)
        compare(texts(spy.signalArguments[0][0]), texts(expected))
        verify(scanner.pictureSize.width > 0 && scanner.pictureSize.height > 0)
    }

    // The symbology by name as well as by number, in the order of the picture.
    function test_formatNames() {
        const scanner = createScanner()
        const spy = finishedSpy(scanner)
        scanner.scan(Pictures.writeScene())
        spy.wait(20000)
        compare(Array.from(scanner.results, (result) => result.formatName), ["QRCode", "DataMatrix", "Aztec"])
        compare(scanner.results[0].format, Format.QRCode)
    }

    // GS1 data is bytes, shown as text with its group separators, beside the parenthesised form.
    function test_gs1Text() {
        const scanner = createScanner()
        const spy = finishedSpy(scanner)
        scanner.scan(Pictures.gs1Symbol())
        spy.wait(20000)
        compare(scanner.results.length, 1)
        const result = scanner.results[0]
        compare(result.gs1, true)
        compare(result.hasBinaryData, true)
        compare(result.text, "10ABC123\u001d17201225")
        compare(result.gs1ElementString, "(10)ABC123(17)201225")
        compare(result.formatName, "DataMatrix")
    }

    // Symbol characters that are also full-ASCII pairs: expanded by default, kept as
    // they are with the property off, in a single read and a thorough one.
    function test_code39FullAscii_data() {
        return [
            { tag: "expanded", fullAscii: true, thorough: true, text: "12ab", identifier: "]A4" },
            { tag: "plain", fullAscii: false, thorough: true, text: "12+A+B", identifier: "]A0" },
            { tag: "plain, single read", fullAscii: false, thorough: false, text: "12+A+B", identifier: "]A0" }
        ]
    }

    function test_code39FullAscii(data) {
        const scanner = createScanner()
        const changed = createTemporaryObject(spyComponent, testCase,
                                              { target: scanner, signalName: "code39FullAsciiChanged" })
        scanner.code39FullAscii = data.fullAscii
        scanner.thorough = data.thorough
        compare(changed.count, data.fullAscii ? 0 : 1)
        const spy = finishedSpy(scanner)
        scanner.scan(Pictures.code39Pairs())
        spy.wait(20000)
        compare(texts(scanner.results), [data.text])
        compare(scanner.results[0].formatName, "Code39")
        compare(scanner.results[0].symbologyIdentifier, data.identifier)
    }

    function test_localPath() {
        const scanner = createScanner()
        const spy = finishedSpy(scanner)
        scanner.scan(Pictures.writeScene().toString().replace("file://", ""))
        spy.wait(20000)
        compare(scanner.status, PictureScanner.Ready)
        compare(scanner.results.length, Pictures.scenePayloads().length)
    }

    function test_formatsRestrictScanning() {
        const scanner = createScanner()
        scanner.formats = Format.DataMatrix
        const spy = finishedSpy(scanner)
        scanner.scan(Pictures.writeScene())
        spy.wait(20000)
        compare(texts(scanner.results), ["second in the picture"])
        compare(scanner.results[0].format, Format.DataMatrix)
    }

    // A light-on-dark symbol is read only by the thorough mode, which is on by default,
    // where the reader does not invert pictures itself.
    function test_thoroughImage_data() {
        const singleReadFinds = Pictures.expectedOfReader("single read finds a light-on-dark QR Code")
        return [
            { tag: "thorough", thorough: true, found: ["light on dark"] },
            { tag: "single read", thorough: false, found: singleReadFinds ? ["light on dark"] : [] }
        ]
    }

    function test_thoroughImage(data) {
        const scanner = createScanner()
        scanner.thorough = data.thorough
        const spy = finishedSpy(scanner)
        scanner.scan(Pictures.invertedSymbol())
        spy.wait(20000)
        compare(scanner.status, PictureScanner.Ready)
        compare(texts(scanner.results), data.found)
    }

    // The picture of an item, as a grab gives it: the result object or its image, taken
    // at once, since the object is gone when the callback returns.
    function test_itemGrab_data() {
        return [
            { tag: "grab result", useImage: false },
            { tag: "its image", useImage: true }
        ]
    }

    function test_itemGrab(data) {
        const image = createTemporaryObject(imageComponent, testCase, { source: Pictures.writeScene() })
        compare(image.status, Image.Ready)
        const scanner = createScanner()
        const spy = finishedSpy(scanner)
        verify(image.grabToImage((grab) => scanner.scan(data.useImage ? grab.image : grab)))
        spy.wait(20000)
        compare(scanner.errorString, "")
        compare(scanner.status, PictureScanner.Ready)
        compare(texts(scanner.results).sort(), Pictures.scenePayloads().sort())
    }

    function test_errors_data() {
        return [
            { tag: "missing file", picture: "file://" + Pictures.folder() + "/missing.png", message: "missing.png" },
            { tag: "no picture in the file", picture: Pictures.writeNonsense(), message: "nonsense.png" },
            { tag: "remote URL", picture: "https://example.org/code.png", message: "only local files" },
            { tag: "empty", picture: "", message: "No picture" },
            { tag: "a number", picture: 42, message: "expected the URL of a file or an image" },
            { tag: "undefined", picture: undefined, message: "No picture" },
            { tag: "an object without an image", picture: testCase, message: "has no image" },
            { tag: "null image", picture: Pictures.nullImage(), message: "empty" },
            // Refused without opening it: an open would wait for a writer.
            { tag: "a FIFO", picture: Pictures.writeFifo(), message: "not a regular file" },
            { tag: "an SVG drawing", picture: Pictures.writeDrawing(), message: "SVG drawings are not read" },
            { tag: "a picture claiming too many pixels", picture: Pictures.writeBomb(),
              message: "the image claims 100000x100000 pixels" }
        ]
    }

    // Reported like any outcome, after the call has returned.
    function test_errors(data) {
        const scanner = createScanner()
        const spy = finishedSpy(scanner)
        scanner.scan(data.picture)
        compare(spy.count, 0)
        spy.wait(20000)
        compare(scanner.status, PictureScanner.Error)
        verify(scanner.errorString.indexOf(data.message) >= 0, scanner.errorString)
        compare(scanner.results.length, 0)
        compare(spy.signalArguments[0][0].length, 0)
    }

    // A new scan replaces the one still running: only its outcome is reported.
    function test_newerScanWins() {
        const scanner = createScanner()
        const spy = finishedSpy(scanner)
        scanner.scan(Pictures.writeScene())
        scanner.scan(Pictures.invertedSymbol())
        spy.wait(20000)
        wait(200)
        compare(spy.count, 1)
        compare(texts(scanner.results), ["light on dark"])

        // After an error, a good scan is Ready again.
        scanner.scan("")
        spy.wait(20000)
        compare(scanner.status, PictureScanner.Error)
        scanner.scan(Pictures.invertedSymbol())
        compare(scanner.status, PictureScanner.Scanning)
        spy.wait(20000)
        compare(scanner.status, PictureScanner.Ready)
        compare(scanner.errorString, "")
    }
}
