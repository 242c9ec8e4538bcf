// Generates a QR Code and scans it back through the installed libraries, once as an
// image and once as a PNG file loaded by PictureLoader; a Wi-Fi payload made and read
// back as typed content.
#include <Tarvik/Barcode>
#include <Tarvik/Content>
#include <Tarvik/ImageScanner>
#include <Tarvik/PictureLoader>
#include <Tarvik/ScanResult>
#include <Tarvik/VideoScanner>

#include <QBuffer>
#include <QGuiApplication>

#include <cstdio>

// Runs its checks in order and stops at the first failure with a message on stderr and exit status
// 1; 0 means that all of them passed. The image made for the first scan is also the one saved as
// PNG for the second.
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
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "png");
    Tarvik::PictureLoader loader;
    const QImage loaded = loader.load(png);
    // The loader has to deliver 8-bit grey, and this scan names no format, unlike the one above.
    if (loaded.format() != QImage::Format_Grayscale8
        || Tarvik::ImageScanner::scan(loaded).text() != QStringLiteral("installed Tarvik")) {
        std::fprintf(stderr, "the PNG file did not load and scan: %s\n", qPrintable(loader.errorString()));
        return 1;
    }
    // A semicolon separates fields in a Wi-Fi payload, so this name reads back whole only if
    // make() escapes it and parse() undoes that.
    const std::optional<QString> wifi
        = Tarvik::Content::make(Tarvik::Content::Wifi, {{QStringLiteral("ssid"), QStringLiteral("Home;1")}});
    if (!wifi || Tarvik::Content::parse(*wifi).field(QStringLiteral("ssid")) != QStringLiteral("Home;1")) {
        std::fprintf(stderr, "the Wi-Fi payload did not read back\n");
        return 1;
    }
    Tarvik::VideoScanner scanner;
    scanner.setFormats(Tarvik::Format::QRCode | Tarvik::Format::EAN13);
    // Only the setting is read back here; no video frame is scanned.
    if (scanner.formats() != (Tarvik::Format::QRCode | Tarvik::Format::EAN13)) {
        std::fprintf(stderr, "the VideoScanner did not take its formats\n");
        return 1;
    }
    return 0;
}
