import QtQuick
import QtTest
import org.velora.tarvik
import BarcodeStudio
import StudioTest
import "overlaps.js" as Overlaps

// The Scan page with pictures: what it lists, in which order, what it copies, and a
// picture dropped onto it.
TestCase {
    id: testCase
    name: "ScanPage"
    width: 960
    height: 600
    when: windowShown

    Component {
        id: pageComponent
        CameraPage {
            anchors.fill: parent
        }
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    property var page
    property url folder

    // Four symbols of three symbologies, two a row.
    readonly property var scene: [[Barcode.DataMatrix, "first"], [Barcode.QRCode, "second"],
                                  [Barcode.Aztec, "third"], [Barcode.QRCode, "fourth"]]

    function picture(name, symbols, perRow) {
        const file = folder + "/" + name
        verify(Files.writeScene(file, symbols, perRow ?? 2))
        return file
    }

    // The page as the studio shows it for --scan-picture, with the camera never opened.
    function showPage(file) {
        page = createTemporaryObject(pageComponent, testCase.Window.window.contentItem, { picture: file })
        verify(page)
        const marked = createTemporaryObject(spyComponent, testCase, { target: page, signalName: "pictureMarked" })
        page.scanPicture(file)
        marked.wait(20000)
    }

    function listed(what, index) {
        const label = findChild(page, what + ":" + index)
        verify(label, what + ":" + index)
        return label.text
    }

    // Once the layouts have had their turn.
    function verifyNothingOverlaps() {
        tryVerify(() => Overlaps.firstOverlap(page, testCase.Window.window) === "", 1000,
                  Overlaps.firstOverlap(page, testCase.Window.window))
    }

    function init() {
        folder = Files.newFolder()
    }

    function test_resultsInReadingOrderWithTheirFormats() {
        showPage(picture("scene.png", scene))
        compare(page.pictureResults.length, 4)
        compare(page.pictureResults.map((result) => result.text), ["first", "second", "third", "fourth"])
        compare(listed("content", 0), "first")
        compare(listed("format", 0), "Data Matrix")
        compare(listed("content", 1), "second")
        compare(listed("format", 1), "QR Code")
        compare(listed("content", 2), "third")
        compare(listed("format", 2), "Aztec")
        compare(listed("content", 3), "fourth")
        compare(listed("format", 3), "QR Code")
        verifyNothingOverlaps()
    }

    // A long list scrolls; the picture keeps its pane inside the window.
    function test_longListsScroll() {
        const entries = []
        const types = [Barcode.DataMatrix, Barcode.QRCode, Barcode.Aztec]
        for (let index = 0; index < 6; ++index)
            entries.push([types[index % 3], "%1: ".arg(index + 1) + "a content long enough to wrap ".repeat(4)])
        showPage(picture("long.png", entries, 3))
        compare(page.pictureResults.length, 6)
        const pane = findChild(page, "picturePane")
        const bottom = pane.mapToItem(null, 0, pane.height).y
        verify(bottom <= testCase.Window.window.height, "the pane ends at %1".arg(bottom))
        verifyNothingOverlaps()
    }

    function test_copyToTheClipboard() {
        showPage(picture("scene.png", scene))
        const list = findChild(page, "pictureResults")
        mouseClick(findChild(list, "copy:2"))
        compare(Files.clipboardText(), "third")
        compare(findChild(list, "copied").text, "Copied.")
        mouseClick(findChild(list, "copyAll"))
        compare(Files.clipboardText(), "first\nsecond\nthird\nfourth")
    }

    // Dropped onto the camera's side, which then gives way to the picture.
    function test_droppedPictureIsScanned() {
        page = createTemporaryObject(pageComponent, testCase.Window.window.contentItem)
        verify(page)
        const other = picture("other.png", [[Barcode.Code128, "dropped 128"]])
        const marked = createTemporaryObject(spyComponent, testCase, { target: page, signalName: "pictureMarked" })
        verify(Files.dropFiles(page, [other]))
        compare(page.picture.toString(), other)
        marked.wait(20000)
        compare(page.pictureResults.length, 1)
        compare(listed("content", 0), "dropped 128")
        compare(listed("format", 0), "Code 128")
        verifyNothingOverlaps()

        // And a second picture onto the first.
        verify(Files.dropFiles(page, [picture("scene.png", scene)]))
        marked.wait(20000)
        compare(page.pictureResults.length, 4)
        verifyNothingOverlaps()
    }
}
