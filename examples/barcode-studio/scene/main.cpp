// Writes a picture of the example symbol of every symbology, three a row on a light
// sheet, for the Scan page's screenshot: the studio then scans what the library drew.

#include <Tarvik/Barcode>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int perRow = 3;
constexpr QSize cell(360, 220);
constexpr int margin = 30;

// The example at a size that fills most of a cell in whole pixels a module.
QImage exampleSymbol(Tarvik::BarcodeType type)
{
    std::optional<Tarvik::Barcode> barcode = Tarvik::Barcode::create(type);
    barcode->setData(Tarvik::Barcode::exampleData(type));
    const bool linear = Tarvik::Barcode::typeDimensions(type) == Tarvik::Barcode::OneDimension;
    return barcode->toImage(linear ? QSizeF(cell.width() - margin, 100)
                                   : QSizeF(cell - QSize(margin, margin)));
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PICTURE\n", argv[0]);
        return 2;
    }
    const QList<Tarvik::BarcodeType> types = Tarvik::Barcode::types();
    const int rows = int((types.size() + perRow - 1) / perRow);
    QImage sheet(QSize(cell.width() * perRow, cell.height() * rows) + QSize(margin, margin) * 2,
                 QImage::Format_RGB32);
    sheet.fill(QColor(0xf4, 0xf1, 0xea));
    QPainter painter(&sheet);
    for (int index = 0; index < types.size(); ++index) {
        const QImage symbol = exampleSymbol(types.at(index));
        const QPoint corner(margin + index % perRow * cell.width(), margin + index / perRow * cell.height());
        painter.drawImage(
            corner + QPoint((cell.width() - symbol.width()) / 2, (cell.height() - symbol.height()) / 2),
            symbol);
    }
    painter.end();
    if (!sheet.save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "Cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
