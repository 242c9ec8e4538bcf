import QtQuick
import QtTest
import org.velora.tarvik

TestCase {
    id: testCase
    name: "Symbologies"

    Component {
        id: barcodeComponent
        Barcode {}
    }

    readonly property var optionNames: ["errorCorrectionLevel", "version", "layers", "form", "matrixSize",
                                        "columns", "gs1", "fullAscii"]

    function test_rowsFollowTheEnum() {
        const rows = Symbologies.list()
        verify(rows.length >= 8)
        for (let i = 0; i < rows.length; ++i)
            compare(rows[i].type, i)
        compare(rows[Barcode.QRCode].name, "qrcode")
        compare(rows[Barcode.EAN13].displayName, "EAN-13")
    }

    function test_knownRows_data() {
        return [
            { tag: "QR Code", type: Barcode.QRCode, dimensions: Barcode.TwoDimensions, quietZone: [4, 4, 4, 4],
              options: ["errorCorrectionLevel", "version", "gs1"] },
            { tag: "Data Matrix", type: Barcode.DataMatrix, dimensions: Barcode.TwoDimensions,
              quietZone: [2, 2, 2, 2], options: ["form", "matrixSize", "gs1"] },
            { tag: "Aztec", type: Barcode.Aztec, dimensions: Barcode.TwoDimensions, quietZone: [0, 0, 0, 0],
              options: ["errorCorrectionLevel", "layers", "form"] },
            { tag: "Code 39", type: Barcode.Code39, dimensions: Barcode.OneDimension, quietZone: [10, 0, 10, 0],
              options: ["fullAscii"] },
            { tag: "Code 128", type: Barcode.Code128, dimensions: Barcode.OneDimension,
              quietZone: [10, 0, 10, 0], options: ["gs1"] },
            { tag: "PDF417", type: Barcode.PDF417, dimensions: Barcode.TwoDimensions, quietZone: [2, 2, 2, 2],
              options: ["errorCorrectionLevel", "columns"] },
            { tag: "EAN-13", type: Barcode.EAN13, dimensions: Barcode.OneDimension, quietZone: [11, 0, 7, 0],
              options: [] },
            { tag: "EAN-8", type: Barcode.EAN8, dimensions: Barcode.OneDimension, quietZone: [7, 0, 7, 0],
              options: [] },
            { tag: "UPC-A", type: Barcode.UPCA, dimensions: Barcode.OneDimension, quietZone: [9, 0, 9, 0],
              options: [] },
            { tag: "UPC-E", type: Barcode.UPCE, dimensions: Barcode.OneDimension, quietZone: [9, 0, 7, 0],
              options: [] },
            { tag: "ITF-14", type: Barcode.ITF14, dimensions: Barcode.OneDimension, quietZone: [10, 0, 10, 0],
              options: [] },
            { tag: "Codabar", type: Barcode.Codabar, dimensions: Barcode.OneDimension, quietZone: [10, 0, 10, 0],
              options: [] },
            { tag: "Micro QR Code", type: Barcode.MicroQRCode, dimensions: Barcode.TwoDimensions,
              quietZone: [2, 2, 2, 2], options: ["errorCorrectionLevel", "version"] },
        ]
    }

    function test_knownRows(data) {
        const row = Symbologies.list()[data.type]
        compare(row.dimensions, data.dimensions)
        compare(row.quietZone, data.quietZone)
        compare(row.options, data.options)
    }

    // Each row's example makes a symbol of the row's dimensions in the Barcode item, and
    // its options are among the item's.
    function test_everyRowDraws() {
        for (const row of Symbologies.list()) {
            const barcode = createTemporaryObject(barcodeComponent, testCase,
                                                  { barcodeType: row.type, content: row.example })
            compare(barcode.dimensions, row.dimensions, row.name)
            compare(barcode.errorString, "", row.name)
            verify(barcode.minimumWidth > 0, row.name)
            verify(row.displayName.length > 0, row.name)
            for (const option of row.options)
                verify(optionNames.indexOf(option) >= 0, row.name + ": " + option)
        }
    }
}
