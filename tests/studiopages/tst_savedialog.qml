import QtQuick
import QtTest
import BarcodeStudio
import StudioTest

// Saving from the Generate page as a user does: Ctrl+S, a typed name, Return; what
// the dialog hands over, and the file that comes out of it read back.
TestCase {
    id: testCase
    name: "SaveDialog"
    width: 960
    height: 600
    when: windowShown

    Component {
        id: pageComponent
        BarcodePage {
            anchors.fill: parent
        }
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    property var page
    property var dialog
    property var acceptedSpy
    property url folder

    function initTestCase() {
        // Shortcuts reach only the active window.
        testCase.Window.window.requestActivate()
        tryCompare(testCase.Window.window, "active", true)
    }

    function init() {
        // Shown in the window, as the shortcut serves only a page on screen.
        page = createTemporaryObject(pageComponent, testCase.Window.window.contentItem)
        verify(page)
        dialog = findChild(page, "saveDialog")
        verify(dialog)
        folder = Files.newFolder()
        dialog.folder = folder
        acceptedSpy = createTemporaryObject(spyComponent, testCase, { target: dialog, signalName: "accepted" })
        // The page's sample symbol is ready to save.
        tryVerify(() => findChild(page, "saveSymbolButton").enabled)
    }

    function child(name) {
        const item = findChild(dialog, name)
        verify(item, name)
        return item
    }

    // StandardKey.Save, as Linux desktops have it.
    function openWithShortcut() {
        keyClick(Qt.Key_S, Qt.ControlModifier)
        tryCompare(dialog, "opened", true)
    }

    function type(text) {
        for (const character of text)
            keyClick(character)
    }

    function fileIn(name) {
        return folder + "/" + name
    }

    function test_ctrlSOpensWithTheNameFieldFocused() {
        openWithShortcut()
        const nameField = child("nameField")
        tryCompare(nameField, "activeFocus", true)
        // The proposed name is selected, so that typing replaces it.
        compare(nameField.selectedText, nameField.text)
        verify(nameField.text.length > 0)
        compare(child("saveButton").text, "Save")
    }

    function test_typedNameAndReturnSave() {
        openWithShortcut()
        type("ticket")
        keyClick(Qt.Key_Return)
        compare(acceptedSpy.count, 1)
        compare(dialog.selectedFile.toString(), fileIn("ticket.png"))
        tryCompare(dialog, "visible", false)
        compare(Files.readSymbol(dialog.selectedFile), page.barcode.content)
        compare(findChild(page, "saveMessage").text, "Saved %1.".arg(dialog.selectedFile.toString().slice(7)))
        // A changed symbol is no longer the one saved.
        findChild(page, "contentField").text = "changed"
        compare(findChild(page, "saveMessage").text, "")
    }

    // 0.5 mm a module, typed as a user does; the picture says so in its resolution.
    function test_savedAtTheModuleWidth() {
        const box = findChild(page, "moduleWidthBox")
        box.forceActiveFocus()
        box.contentItem.selectAll()
        type("0.5")
        keyClick(Qt.Key_Return)
        compare(box.value, 50)
        compare(findChild(page, "saver").moduleWidth, 0.5)
        openWithShortcut()
        type("printed")
        keyClick(Qt.Key_Return)
        // Four pixels a module.
        compare(Files.dotsPerMetre(dialog.selectedFile), 8000)
        compare(Files.readSymbol(dialog.selectedFile), page.barcode.content)
    }

    function test_suffixFromTheChosenFormat_data() {
        return [
            { tag: "no suffix, PNG", typed: "label", format: 0, file: "label.png" },
            { tag: "no suffix, SVG", typed: "label", format: 1, file: "label.svg" },
            { tag: "no suffix, EPS", typed: "label", format: 2, file: "label.eps" },
            { tag: "no suffix, PDF", typed: "label", format: 3, file: "label.pdf" },
            { tag: "own suffix kept", typed: "label.pdf", format: 0, file: "label.pdf" },
            { tag: "capital suffix kept", typed: "LABEL.PNG", format: 1, file: "LABEL.PNG" },
            { tag: "a dot that is no suffix", typed: "label.v2", format: 0, file: "label.v2.png" },
            { tag: "in a subfolder", typed: "sub/label", format: 0, file: "sub/label.png" },
        ]
    }

    function test_suffixFromTheChosenFormat(data) {
        verify(Files.makeFolder(fileIn("sub")))
        openWithShortcut()
        child("formatBox").currentIndex = data.format
        type(data.typed)
        keyClick(Qt.Key_Return)
        compare(acceptedSpy.count, 1)
        compare(dialog.selectedFile.toString(), fileIn(data.file))
        verify(Files.exists(dialog.selectedFile))
    }

    function test_overwritingAsksFirst() {
        const existing = fileIn("old.png")
        verify(Files.writeFile(existing, "keep me"))
        openWithShortcut()
        type("old")
        keyClick(Qt.Key_Return)
        const question = child("replaceDialog")
        tryCompare(question, "opened", true)
        compare(acceptedSpy.count, 0)
        compare(Files.readFile(existing), "keep me")

        // Keeping the file leaves the save dialog open for another name.
        question.reject()
        tryCompare(question, "visible", false)
        compare(dialog.visible, true)
        compare(Files.readFile(existing), "keep me")

        keyClick(Qt.Key_Return)
        tryCompare(question, "opened", true)
        mouseClick(findChild(question, "replaceButton"))
        compare(acceptedSpy.count, 1)
        compare(dialog.selectedFile.toString(), existing)
        compare(Files.readSymbol(existing), page.barcode.content)
    }

    function test_typingAFolderNameEntersIt() {
        verify(Files.makeFolder(fileIn("labels")))
        openWithShortcut()
        type("labels")
        keyClick(Qt.Key_Return)
        compare(acceptedSpy.count, 0)
        compare(dialog.folder.toString(), fileIn("labels"))
        type("first")
        keyClick(Qt.Key_Return)
        compare(dialog.selectedFile.toString(), fileIn("labels/first.png"))
    }

    function test_whatIsMissingIsSaid_data() {
        return [
            { tag: "no name", typed: "", problem: "Type a name for the file." },
            { tag: "no such folder", typed: "missing/label", problem: "There is no folder %1." },
        ]
    }

    function test_whatIsMissingIsSaid(data) {
        openWithShortcut()
        keyClick(Qt.Key_Delete)
        type(data.typed)
        keyClick(Qt.Key_Return)
        compare(acceptedSpy.count, 0)
        compare(dialog.visible, true)
        compare(child("problem").text, data.problem.replace("%1", fileIn("missing").slice(7)))
    }

    // A file that cannot be written: the page names it and says why.
    function test_saveErrorNamesTheFile() {
        verify(Files.makeFolder(fileIn("taken.png")))
        dialog.selectedFile = fileIn("taken.png")
        dialog.accepted()
        const message = findChild(page, "saveMessage").text
        verify(message.startsWith("Cannot write %1: ".arg(fileIn("taken.png").slice(7))), message)
    }
}
