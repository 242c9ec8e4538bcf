// Generates a QR Code, scans it back, and loads both QML modules from the import
// directory given as the first argument.
#include <Tarvik/Barcode>
#include <Tarvik/ImageScanner>
#include <Tarvik/ScanResult>
#include <Tarvik/VideoScanner>

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>

#include <cstdio>
#include <memory>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: consumer QML_IMPORT_DIR\n");
        return 2;
    }

    std::optional<Tarvik::Barcode> barcode = Tarvik::Barcode::create(Tarvik::QRCode);
    barcode->setData(QStringLiteral("installed Tarvik"));
    const QImage image = barcode->toImage(barcode->preferredSize(1.0));
    const Tarvik::ScanResult result = Tarvik::ImageScanner::scan(image, Tarvik::Format::QRCode);
    if (result.text() != QStringLiteral("installed Tarvik")) {
        std::fprintf(stderr, "scanned '%s'\n", qPrintable(result.text()));
        return 1;
    }

    QQmlEngine engine;
    engine.addImportPath(QString::fromLocal8Bit(argv[1]));
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQuick
        import org.velora.tarvik 1.0
        import org.velora.tarvik.scanner 1.0
        Item {
            property alias barcode: barcode
            property alias scanner: scanner
            Barcode { id: barcode; barcodeType: Barcode.QRCode; content: "qml" }
            VideoScanner { id: scanner; formats: Format.QRCode | Format.EAN13 }
        }
    )", QUrl());
    const std::unique_ptr<QObject> root(component.create());
    if (!root) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    if (root->property("barcode").value<QObject *>()->property("minimumWidth").toReal() <= 0) {
        std::fprintf(stderr, "the Barcode item has no symbol\n");
        return 1;
    }
    auto *scanner = qobject_cast<Tarvik::VideoScanner *>(root->property("scanner").value<QObject *>());
    if (!scanner || scanner->formats() != (Tarvik::Format::QRCode | Tarvik::Format::EAN13)) {
        std::fprintf(stderr, "the VideoScanner did not take its formats\n");
        return 1;
    }
    return 0;
}
