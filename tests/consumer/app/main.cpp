// Generates a QR Code and scans it back through the installed libraries; a Wi-Fi
// payload made and read back as typed content.
#include <Tarvik/Barcode>
#include <Tarvik/Content>
#include <Tarvik/ImageScanner>
#include <Tarvik/ScanResult>
#include <Tarvik/VideoScanner>

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);

    std::optional<Tarvik::Barcode> barcode = Tarvik::Barcode::create(Tarvik::QRCode);
    barcode->setData(QStringLiteral("installed Tarvik"));
    const QImage image = barcode->toImage(barcode->preferredSize(1.0));
    const Tarvik::ScanResult result = Tarvik::ImageScanner::scan(image, Tarvik::Format::QRCode);
    if (result.text() != QStringLiteral("installed Tarvik")) {
        std::fprintf(stderr, "scanned '%s'\n", qPrintable(result.text()));
        return 1;
    }
    const std::optional<QString> wifi
        = Tarvik::Content::make(Tarvik::Content::Wifi, {{QStringLiteral("ssid"), QStringLiteral("Home;1")}});
    if (!wifi || Tarvik::Content::parse(*wifi).field(QStringLiteral("ssid")) != QStringLiteral("Home;1")) {
        std::fprintf(stderr, "the Wi-Fi payload did not read back\n");
        return 1;
    }
    Tarvik::VideoScanner scanner;
    scanner.setFormats(Tarvik::Format::QRCode | Tarvik::Format::EAN13);
    if (scanner.formats() != (Tarvik::Format::QRCode | Tarvik::Format::EAN13)) {
        std::fprintf(stderr, "the VideoScanner did not take its formats\n");
        return 1;
    }
    return 0;
}
