import QtQuick
import QtTest
import org.velora.tarvik

// Runs at the screen's own ratio and, from a second CTest entry, at ratio 2.
TestCase {
    name: "DevicePixelRatio"
    when: windowShown

    Barcode {
        id: qrCode
        barcodeType: Barcode.QRCode
        content: "hello"
    }

    Barcode {
        id: code39
        barcodeType: Barcode.Code39
        content: "TARVIK"
    }

    function test_implicitSize() {
        const highDensity = Screen.devicePixelRatio >= 2
        console.info("device pixel ratio", Screen.devicePixelRatio)
        compare(qrCode.implicitWidth, (highDensity ? 2 : 4) * qrCode.minimumWidth)
        compare(qrCode.implicitHeight, (highDensity ? 2 : 4) * qrCode.minimumHeight)
        compare(code39.implicitWidth, (highDensity ? 1 : 2) * code39.minimumWidth)
        compare(code39.implicitHeight, 50)
    }
}
