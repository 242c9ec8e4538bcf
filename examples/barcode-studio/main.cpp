#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>

Q_IMPORT_QML_PLUGIN(BarcodeStudioPlugin)

namespace {

// Saves the window's picture into a file and quits.
void saveScreenshotAndQuit(QQuickWindow *window, const QString &fileName)
{
    const bool saved = window->grabWindow().save(fileName);
    if (!saved)
        std::fprintf(stderr, "Cannot write the screenshot to %s\n",
                     qPrintable(QDir::toNativeSeparators(fileName)));
    QCoreApplication::exit(saved ? 0 : 1);
}

// Saves the window's first frame into a file and quits: for documentation and for
// checking that the studio starts cleanly.
void screenshotAfterFirstFrame(QQuickWindow *window, const QString &fileName)
{
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [window, fileName] {
            QTimer::singleShot(0, window, [window, fileName] { saveScreenshotAndQuit(window, fileName); });
        },
        Qt::SingleShotConnection);
}

// The same once the window's pictureMarked() signal has said that the symbols found
// on the picture given with --scan-picture are shown; QML declares the signal, so it
// is connected by name, through a timer's slot.
void screenshotAfterPictureMarked(QQuickWindow *window, const QString &fileName)
{
    auto *trigger = new QTimer(window);
    trigger->setSingleShot(true);
    trigger->setInterval(0);
    QObject::connect(window, SIGNAL(pictureMarked()), trigger, SLOT(start()));
    QObject::connect(trigger, &QTimer::timeout, window,
                     [window, fileName] { saveScreenshotAndQuit(window, fileName); });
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
    const QCommandLineOption scanPicture(
        QStringLiteral("scan-picture"),
        QStringLiteral(
            "Open the Scan page and scan <file>; with --screenshot, save the page once the symbols "
            "found are marked."),
        QStringLiteral("file"));
    parser.addOption(screenshot);
    parser.addOption(scanPicture);
    parser.process(app);

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral(BARCODE_STUDIO_IMPORT_DIR));
    // The studio's own module is linked in; its files are resources.
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    if (parser.isSet(scanPicture)) {
        const QUrl picture = QUrl::fromLocalFile(QFileInfo(parser.value(scanPicture)).absoluteFilePath());
        engine.setInitialProperties({{QStringLiteral("initialPicture"), picture}});
    }
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/BarcodeStudio/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;

    if (parser.isSet(screenshot)) {
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
        if (!window)
            return 1;
        const QString fileName = parser.value(screenshot);
        if (parser.isSet(scanPicture))
            screenshotAfterPictureMarked(window, fileName);
        else
            screenshotAfterFirstFrame(window, fileName);
    }
    return app.exec();
}
