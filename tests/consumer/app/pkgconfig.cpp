// Built with nothing but the flags pkg-config gives for the two libraries.
#include <Tarvik/Barcode>
#include <Tarvik/ImageScanner>

int main()
{
    std::optional<Tarvik::Barcode> barcode = Tarvik::Barcode::create(Tarvik::Code128);
    barcode->setData(QByteArray("pkg-config"));
    const QImage image = barcode->toImage(QSizeF(400, 60));
    return Tarvik::ImageScanner::scan(image).text() == QStringLiteral("pkg-config") ? 0 : 1;
}
