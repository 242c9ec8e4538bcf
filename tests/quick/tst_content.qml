import QtQuick
import QtTest
import org.velora.tarvik

TestCase {
    name: "Content"
    when: windowShown

    function test_parsesKindAndFields_data() {
        return [
            { tag: "wifi", text: "WIFI:T:WPA;S:My\\;Net;P:password;H:true;;",
              expected: { kind: "wifi", ssid: "My;Net", security: "WPA", password: "password", hidden: true } },
            { tag: "geo", text: "geo:52.5163,13.3777?q=Tor",
              expected: { kind: "geo", latitude: 52.5163, longitude: 13.3777, query: "Tor" } },
            { tag: "contact", text: "MECARD:N:Smith,Anna;TEL:1;TEL:2;;",
              expected: { kind: "contact", name: "Anna Smith", names: { family: "Smith", given: "Anna" },
                          phones: ["1", "2"] } },
            { tag: "text", text: "hello", expected: { kind: "text", text: "hello" } }
        ]
    }

    function test_parsesKindAndFields(data) {
        const content = Content.parse(data.text)
        compare(Object.keys(content).sort(), Object.keys(data.expected).sort())
        for (const key in data.expected)
            compare(content[key], data.expected[key], key)
    }

    function test_problems() {
        const content = Content.parse("BCD\n002\n1\nSCT\n\nAnna\nDE34100205000001194700")
        compare(content.kind, "payment")
        compare(content.problems.length, 1)
        verify(content.problems[0].indexOf("IBAN") >= 0)
    }

    function test_makesFromAnObject() {
        compare(Content.make("wifi", { ssid: "Café;1", security: "WPA", password: "a:bcdefgh", hidden: false }),
                "WIFI:T:WPA;S:Café\\;1;P:a\\:bcdefgh;H:false;;")
        compare(Content.make("geo", { latitude: 52.5, longitude: -13.25 }), "geo:52.5,-13.25")
        compare(Content.make("payment", { name: "Anna", iban: "DE33100205000001194700", amount: 12.5 }),
                "BCD\n002\n1\nSCT\n\nAnna\nDE33100205000001194700\nEUR12.50")
        compare(Content.refusal("wifi", { ssid: "x" }), "")
    }

    function test_roundTripOfAContact() {
        const fields = { names: { family: "Müller", given: "Zoë" }, phones: ["+49 30 1234567", "112"],
                         emails: ["z@example.org"], note: "a;b\nc" }
        const content = Content.parse(Content.make("contact", fields))
        compare(content.kind, "contact")
        compare(content.name, "Zoë Müller")
        compare(content.names, fields.names)
        compare(content.phones, fields.phones)
        compare(content.emails, fields.emails)
        compare(content.note, fields.note)
    }

    function test_refusals_data() {
        return [
            { tag: "wrong IBAN", kind: "payment", fields: { name: "A", iban: "DE34100205000001194700" },
              reason: "IBAN" },
            { tag: "long SSID", kind: "wifi", fields: { ssid: "x".repeat(33) }, reason: "32 bytes" },
            { tag: "unknown kind", kind: "fax", fields: {}, reason: "fax" },
            { tag: "unknown field", kind: "phone", fields: { number: "1", colour: "red" }, reason: "colour" }
        ]
    }

    function test_refusals(data) {
        compare(Content.make(data.kind, data.fields), "")
        verify(Content.refusal(data.kind, data.fields).indexOf(data.reason) >= 0,
               Content.refusal(data.kind, data.fields))
    }

    function test_kinds() {
        compare(Content.kinds, ["text", "url", "wifi", "contact", "geo", "email", "phone", "sms", "event",
                                "payment"])
        compare(Content.fieldNames("phone"), ["number"])
        compare(Content.fieldNames("fax"), [])
    }

    Barcode {
        id: barcode
        barcodeType: Barcode.QRCode
        content: Content.make("wifi", { ssid: "Home", security: "nopass" })
    }

    function test_barcodeTakesThePayload() {
        compare(barcode.content, "WIFI:T:nopass;S:Home;;")
        tryVerify(() => barcode.implicitWidth > 0)
    }
}
