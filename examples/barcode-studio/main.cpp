#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>

namespace {

// Saves the window's first frame into a file and quits: for documentation and for
// checking that the studio starts cleanly.
void screenshotAfterFirstFrame(QQuickWindow *window, const QString &fileName)
{
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [window, fileName] {
            QTimer::singleShot(0, window, [window, fileName] {
                const bool saved = window->grabWindow().save(fileName);
                if (!saved)
                    std::fprintf(stderr, "Cannot write the screenshot to %s\n",
                                 qPrintable(QDir::toNativeSeparators(fileName)));
                QCoreApplication::exit(saved ? 0 : 1);
            });
        },
        Qt::SingleShotConnection);
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Barcode Studio"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Shows the barcodes of the Tarvik toolkit in Qt Quick."));
    parser.addHelpOption();
    const QCommandLineOption screenshot(QStringLiteral("screenshot"),
                                        QStringLiteral("Save the first frame as <file> and quit."),
                                        QStringLiteral("file"));
    parser.addOption(screenshot);
    parser.process(app);

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral(BARCODE_STUDIO_IMPORT_DIR));
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/BarcodeStudio/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;

    if (parser.isSet(screenshot)) {
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
        if (!window)
            return 1;
        screenshotAfterFirstFrame(window, parser.value(screenshot));
    }
    return app.exec();
}
