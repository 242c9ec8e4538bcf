import QtQuick
import QtTest
import org.velora.tarvik
import "../../examples/barcode-studio"

// The studio's forms for typed payloads and its view of scanned content, loaded
// from its sources.
TestCase {
    id: testCase
    name: "ContentForms"
    width: 800
    height: 600
    when: windowShown

    Component {
        id: wifiComponent
        WifiForm {}
    }
    Component {
        id: contactComponent
        ContactForm {}
    }
    Component {
        id: fieldsComponent
        ContentFields {}
    }
    Component {
        id: formsComponent
        ContentForms {}
    }
    Component {
        id: spyComponent
        SignalSpy {}
    }

    function test_wifiForm() {
        const form = createTemporaryObject(wifiComponent, testCase)
        compare(form.payload, "")
        verify(form.refusal.indexOf("ssid") >= 0)
        findChild(form, "ssidField").text = "Café;1"
        verify(form.refusal.indexOf("password") >= 0)
        findChild(form, "passwordField").text = "se:cret12"
        findChild(form, "hiddenBox").checked = true
        compare(form.refusal, "")
        compare(form.payload, "WIFI:T:WPA;S:Café\\;1;P:se\\:cret12;H:true;;")
        const content = Content.parse(form.payload)
        compare(content.ssid, "Café;1")
        compare(content.password, "se:cret12")
        findChild(form, "securityBox").currentIndex = 3
        compare(form.payload, "WIFI:T:nopass;S:Café\\;1;H:true;;")
    }

    function test_contactForm() {
        const form = createTemporaryObject(contactComponent, testCase)
        compare(form.payload, "")
        findChild(form, "givenField").text = "Zoë"
        findChild(form, "familyField").text = "Müller"
        findChild(form, "phonesField").text = "+49 30 1234567\n\n  112 "
        findChild(form, "emailsField").text = "z@example.org"
        const content = Content.parse(form.payload)
        compare(content.kind, "contact")
        compare(content.name, "Zoë Müller")
        compare(content.phones, ["+49 30 1234567", "112"])
        compare(content.emails, ["z@example.org"])
    }

    function test_fieldsView() {
        const view = createTemporaryObject(fieldsComponent, testCase, { text: "WIFI:T:WPA;S:Home;P:password;H:true;;" })
        verify(view.shown)
        compare(view.rows, [{ label: "Network", value: "Home" }, { label: "Password", value: "password" },
                            { label: "Security", value: "WPA" }, { label: "Hidden", value: "yes" }])
        view.text = "hello"
        verify(!view.shown)
        view.text = "BCD\n002\n1\nSCT\n\nAnna\nDE34100205000001194700"
        verify(view.shown)
        compare(view.content.problems.length, 1)
    }

    // A layout whose Repeater made its children crashed Qt 6.4 when it was destroyed
    // (seen with AddressSanitizer), as the view is at every new scan.
    function test_fieldsViewDestroyed() {
        for (let i = 0; i < 10; ++i) {
            const view = fieldsComponent.createObject(testCase, { text: "WIFI:T:WPA;S:Home;P:password;;" })
            view.text = "BCD\n002\n1\nSCT\n\nAnna\nDE34100205000001194700"
            view.destroy()
            wait(10)
        }
    }

    function test_formsHandThePayloadOn() {
        const forms = createTemporaryObject(formsComponent, testCase)
        const spy = createTemporaryObject(spyComponent, testCase, { target: forms, signalName: "payloadChosen" })
        let dialog = null
        for (let i = 0; i < forms.data.length; ++i) {
            if (forms.data[i].title === "Wi-Fi network")
                dialog = forms.data[i]
        }
        verify(dialog !== null)
        dialog.open()
        tryCompare(dialog, "opened", true)
        findChild(dialog.shownForm, "ssidField").text = "Guest"
        findChild(dialog.shownForm, "securityBox").currentIndex = 3
        dialog.accept()
        compare(spy.count, 1)
        compare(spy.signalArguments[0][0], "WIFI:T:nopass;S:Guest;;")
    }
}
