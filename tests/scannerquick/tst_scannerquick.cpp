#include "videoframes.h"

#include <QFile>
#include <QQmlEngine>
#include <QVideoSink>
#include <QtQuickTest>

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

    // Delivers a frame without any symbol.
    Q_INVOKABLE void showBlank(QVideoSink *sink) const
    {
        sink->setVideoFrame(TestSupport::videoFrame(TestSupport::blankPicture(QSize(320, 240)),
                                                    QVideoFrameFormat::Format_BGRA8888));
    }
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

// Gives the QML tests the build tree's QML modules, the frame source and the
// resource reader.
class Setup : public QObject
{
    Q_OBJECT

public Q_SLOTS:
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral(TARVIK_QML_IMPORT_DIR));
        qmlRegisterSingletonInstance("TarvikTest", 1, 0, "Frames", &m_frames);
        qmlRegisterSingletonInstance("TarvikTest", 1, 0, "Resources", &m_resources);
    }

private:
    FrameSource m_frames;
    ResourceReader m_resources;
};

QUICK_TEST_MAIN_WITH_SETUP(tst_scannerquick, Setup)

#include "tst_scannerquick.moc"
