// Loads both QML modules from the import directory given as the first argument. It
// links no Tarvik library, so the plugins must find theirs through their run paths.
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>

#include <cstdio>
#include <memory>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: qmlconsumer QML_IMPORT_DIR\n");
        return 2;
    }

    QQmlEngine engine;
    engine.addImportPath(QString::fromLocal8Bit(argv[1]));
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQuick
        import org.velora.tarvik 1.0
        import org.velora.tarvik.scanner 1.0
        Item {
            readonly property bool hasSymbol: barcode.minimumWidth > 0
            readonly property bool hasFormats: scanner.formats === (Format.QRCode | Format.EAN13)
            Barcode { id: barcode; barcodeType: Barcode.QRCode; content: "qml" }
            VideoScanner { id: scanner; formats: Format.QRCode | Format.EAN13 }
        }
    )",
                      QUrl());
    const std::unique_ptr<QObject> root(component.create());
    if (!root) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    if (!root->property("hasSymbol").toBool()) {
        std::fprintf(stderr, "the Barcode item has no symbol\n");
        return 1;
    }
    if (!root->property("hasFormats").toBool()) {
        std::fprintf(stderr, "the VideoScanner did not take its formats\n");
        return 1;
    }
    return 0;
}
