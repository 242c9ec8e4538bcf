#include "picturefiles.h"
#include "readerexpectations.h"
#include "scenepictures.h"
#include "videoframes.h"

#include <Tarvik/Barcode>
#include <Tarvik/ImageScanner>
#include <Tarvik/ScanOptions>

#include <QFile>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QUrl>
#include <QVideoSink>
#include <QtQuickTest>

#include <sys/stat.h>

// Puts camera frames into the sinks of the QML tests.
class FrameSource : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Delivers a 32-bit BGRA frame showing a QR Code of `text` to `sink` and returns
    // where the symbol's modules lie in the frame.
    Q_INVOKABLE QRect showQRCode(QVideoSink *sink, const QString &text) const
    {
        const TestSupport::SymbolPicture picture
            = TestSupport::qrCodePicture(text, QSize(320, 240), QPoint(60, 40));
        sink->setVideoFrame(TestSupport::videoFrame(picture.image, QVideoFrameFormat::Format_BGRA8888));
        return picture.symbolRect;
    }

    // Delivers a frame showing the Code 39 symbol characters "12+A+B", which are also
    // full-ASCII pairs.
    Q_INVOKABLE void showCode39Pairs(QVideoSink *sink) const
    {
        const QImage symbol = TestSupport::withMargin(
            TestSupport::symbolImage(Tarvik::Code39, QStringLiteral("12+A+B"), 2), 20);
        sink->setVideoFrame(TestSupport::videoFrame(symbol.convertToFormat(QImage::Format_ARGB32),
                                                    QVideoFrameFormat::Format_BGRA8888));
    }

    // Delivers a frame without any symbol.
    Q_INVOKABLE void showBlank(QVideoSink *sink) const
    {
        sink->setVideoFrame(TestSupport::videoFrame(TestSupport::blankPicture(QSize(320, 240)),
                                                    QVideoFrameFormat::Format_BGRA8888));
    }
};

// Still pictures for the scans of PictureScanner, and what the library finds on them.
class PictureSource : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Writes a PNG of a QR Code, a Data Matrix and an Aztec symbol, two to a row, into
    // a temporary folder and returns its URL.
    Q_INVOKABLE QUrl writeScene()
    {
        const QString fileName = m_dir.filePath(QStringLiteral("scene.png"));
        if (!scene().save(fileName))
            return {};
        return QUrl::fromLocalFile(fileName);
    }

    // The payloads of that picture.
    Q_INVOKABLE QStringList scenePayloads() const
    {
        QStringList payloads;
        for (const TestSupport::PlacedSymbol &symbol : TestSupport::sceneOf(symbols(), 2).symbols)
            payloads.append(symbol.payload);
        return payloads;
    }

    // What the library's own scan finds on that picture, in its order: each result's
    // text and rectangle.
    Q_INVOKABLE QVariantList sceneResults(bool thorough) const
    {
        Tarvik::ScanOptions options;
        options.setThorough(thorough);
        QVariantList results;
        for (const Tarvik::ScanResult &result :
             Tarvik::ImageScanner::scanAll(scene(), Tarvik::Format::NoFormat, options))
            results.append(QVariantMap {{QStringLiteral("text"), result.text()},
                                        {QStringLiteral("boundingRect"), result.boundingRect()}});
        return results;
    }

    // A QR Code light on dark, which only the thorough mode reads.
    Q_INVOKABLE QImage invertedSymbol() const
    {
        return TestSupport::invertedGrey(TestSupport::withMargin(
            TestSupport::symbolImage(Tarvik::QRCode, QStringLiteral("light on dark")), 30));
    }

    Q_INVOKABLE QImage nullImage() const { return {}; }

    // The Code 39 symbol characters "12+A+B", which are also full-ASCII pairs.
    Q_INVOKABLE QImage code39Pairs() const
    {
        return TestSupport::withMargin(TestSupport::symbolImage(Tarvik::Code39, QStringLiteral("12+A+B")),
                                       20);
    }

    // A GS1 Data Matrix of a batch number and a best-before date.
    Q_INVOKABLE QImage gs1Symbol() const
    {
        std::optional<Tarvik::Barcode> barcode = Tarvik::Barcode::create(Tarvik::DataMatrix);
        Tarvik::SymbolOptions options;
        options.setGs1(true);
        barcode->setOptions(options);
        barcode->setData(QStringLiteral("(10)ABC123(17)201225"));
        return TestSupport::withMargin(barcode->toImage(barcode->minimumSize() * 4), 20);
    }

    // See readerexpectations.h.
    Q_INVOKABLE QVariant expectedOfReader(const QString &key) const
    {
        return TestSupport::expectedOfReader(key.toUtf8().constData());
    }

    // A file that is no picture.
    Q_INVOKABLE QUrl writeNonsense()
    {
        QFile file(m_dir.filePath(QStringLiteral("nonsense.png")));
        if (!file.open(QIODevice::WriteOnly) || file.write("no picture") < 0)
            return {};
        return QUrl::fromLocalFile(file.fileName());
    }

    // A FIFO without a writer, which a reader opening it would wait on for ever.
    Q_INVOKABLE QUrl writeFifo()
    {
        const QString fileName = m_dir.filePath(QStringLiteral("fifo.png"));
        if (!QFile::exists(fileName) && ::mkfifo(QFile::encodeName(fileName).constData(), 0600) != 0)
            return {};
        return QUrl::fromLocalFile(fileName);
    }

    // An SVG drawing of 100000 x 100000 pixels.
    Q_INVOKABLE QUrl writeDrawing()
    {
        return write(QStringLiteral("drawing.svg"),
                     "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100000\" height=\"100000\"/>");
    }

    // A PNG file whose header claims 100000 x 100000 pixels.
    Q_INVOKABLE QUrl writeBomb()
    {
        return write(QStringLiteral("bomb.png"), TestSupport::pngHeader(100000, 100000));
    }

    Q_INVOKABLE QString folder() const { return m_dir.path(); }

private:
    QUrl write(const QString &name, const QByteArray &bytes)
    {
        QFile file(m_dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return {};
        return QUrl::fromLocalFile(file.fileName());
    }

    static QList<std::pair<Tarvik::BarcodeType, QString>> symbols()
    {
        return {{Tarvik::QRCode, QStringLiteral("first in the picture")},
                {Tarvik::DataMatrix, QStringLiteral("second in the picture")},
                {Tarvik::Aztec, QStringLiteral("third in the picture")}};
    }
    static QImage scene() { return TestSupport::sceneOf(symbols(), 2).image; }

    QTemporaryDir m_dir;
};

// Reads the resources that the loaded plugins carry.
class ResourceReader : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // The file's bytes as Latin-1 text, or a null string when there is no such file.
    Q_INVOKABLE QString text(const QString &path) const
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLatin1(file.readAll());
    }
};

// Gives the QML tests the build tree's QML modules, the frame and picture sources and
// the resource reader.
class Setup : public QObject
{
    Q_OBJECT

public Q_SLOTS:
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral(TARVIK_QML_IMPORT_DIR));
        qmlRegisterSingletonInstance("TarvikTest", 1, 0, "Frames", &m_frames);
        qmlRegisterSingletonInstance("TarvikTest", 1, 0, "Resources", &m_resources);
        qmlRegisterSingletonInstance("TarvikTest", 1, 0, "Pictures", &m_pictures);
    }

private:
    FrameSource m_frames;
    PictureSource m_pictures;
    ResourceReader m_resources;
};

QUICK_TEST_MAIN_WITH_SETUP(tst_scannerquick, Setup)

#include "tst_scannerquick.moc"
