// The Barcode item's cost of a content change, measured against the library's own
// rendering of the same symbol: the item rebuilds the barcode (new data, colours,
// preferred size) and repaints, as its scene-graph node would have it do, into a
// 400 x 400 canvas; the library sets the data and renders into the same size.

#include <Tarvik/Barcode>

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickPaintedItem>

#include <array>
#include <memory>

namespace {

constexpr int itemSide = 400;

// Two payloads of 100 characters, used in turn so that every iteration is a change.
std::array<QString, 2> payloads()
{
    const QString text = QStringLiteral("https://velora.org/tarvik/benchmark?item=quick&size=400&payload=");
    std::array<QString, 2> result;
    for (int i = 0; i < 2; ++i)
        result[i] = (text + QString::number(i)).leftJustified(100, u'x');
    return result;
}

void libraryToImage(benchmark::State &state)
{
    const auto texts = payloads();
    std::optional<Tarvik::Barcode> barcode = Tarvik::Barcode::create(Tarvik::QRCode);
    int turn = 0;
    for (auto _ : state) {
        barcode->setData(texts[turn ^= 1]);
        const QImage image = barcode->toImage(QSizeF(itemSide, itemSide));
        benchmark::DoNotOptimize(image.constBits());
    }
}

void itemContentChange(benchmark::State &state)
{
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral(TARVIK_QML_IMPORT_DIR));
    QQmlComponent component(&engine);
    component.setData(QByteArrayLiteral("import org.velora.tarvik\n"
                                        "Barcode { barcodeType: Barcode.QRCode; width: 400; height: 400 }\n"),
                      QUrl());
    const std::unique_ptr<QObject> object(component.create());
    auto *item = qobject_cast<QQuickPaintedItem *>(object.get());
    if (!item) {
        state.SkipWithError(qPrintable(component.errorString()));
        return;
    }

    const auto texts = payloads();
    // What QQuickPaintedItem does for an image render target: clear, then paint.
    QImage canvas(itemSide, itemSide, QImage::Format_ARGB32_Premultiplied);
    int turn = 0;
    for (auto _ : state) {
        item->setProperty("content", texts[turn ^= 1]);
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        item->paint(&painter);
        painter.end();
        benchmark::DoNotOptimize(canvas.constBits());
    }
}

} // namespace

BENCHMARK(libraryToImage)->Name("QRCode100/Barcode::toImage")->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(itemContentChange)
    ->Name("QRCode100/BarcodeQuickItem")
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
