#include "picturescanner.h"

#include <Tarvik/ImageScanner>
#include <Tarvik/PictureLoader>
#include <Tarvik/ScanOptions>

#include <QDir>
#include <QQmlContext>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

namespace Tarvik {

namespace {

// Where a URL names a picture Qt can open as a file: a local file or a resource.
QString localPath(const QUrl &url)
{
    if (url.isLocalFile())
        return url.toLocalFile();
    if (url.scheme() == QLatin1String("qrc"))
        return QLatin1Char(':') + url.path();
    if (url.scheme().isEmpty())
        return url.path();
    return {};
}

PictureScan scanPicture(const QImage &image, Format::BarcodeFormats formats, bool thorough)
{
    ScanOptions options;
    options.setThorough(thorough);
    return PictureScan {ImageScanner::scanAll(image, formats, options), image.size(), {}};
}

// Within the library's bounds, so that a FIFO or a hostile file cannot hold the
// application or its memory.
PictureScan scanFile(const QString &path, Format::BarcodeFormats formats, bool thorough)
{
    PictureLoader loader;
    // As an Image item with autoTransform shows a photograph.
    loader.setAutoTransform(true);
    const QImage image = loader.load(path);
    if (image.isNull())
        return PictureScan {{}, {}, PictureScanner::tr("Cannot read %1: %2").arg(path, loader.errorString())};
    return scanPicture(image, formats, thorough);
}

} // namespace

PictureScanner::PictureScanner(QObject *parent)
    : QObject(parent)
{
}

PictureScanner::~PictureScanner() = default;

Format::BarcodeFormats PictureScanner::formats() const
{
    return m_formats;
}

void PictureScanner::setFormats(Format::BarcodeFormats formats)
{
    if (m_formats == formats)
        return;
    m_formats = formats;
    Q_EMIT formatsChanged();
}

bool PictureScanner::thorough() const
{
    return m_thorough;
}

void PictureScanner::setThorough(bool thorough)
{
    if (m_thorough == thorough)
        return;
    m_thorough = thorough;
    Q_EMIT thoroughChanged();
}

PictureScanner::Status PictureScanner::status() const
{
    return m_status;
}

QVariantList PictureScanner::results() const
{
    QVariantList results;
    results.reserve(m_outcome.results.size());
    for (const ScanResult &result : m_outcome.results)
        results.append(QVariant::fromValue(result));
    return results;
}

QSize PictureScanner::pictureSize() const
{
    return m_outcome.pictureSize;
}

QString PictureScanner::errorString() const
{
    return m_outcome.errorString;
}

void PictureScanner::scan(const QVariant &picture)
{
    const Format::BarcodeFormats formats = m_formats;
    const bool thorough = m_thorough;

    QVariant value = picture;
    if (!value.isValid() || value.isNull())
        return fail(tr("No picture given"));
    if (auto *object = value.value<QObject *>()) {
        value = object->property("image");
        if (!value.isValid())
            return fail(tr("Cannot scan %1: it has no image")
                            .arg(QString::fromLatin1(object->metaObject()->className())));
    }
    if (value.metaType() == QMetaType::fromType<QImage>()) {
        const QImage image = value.value<QImage>();
        if (image.isNull())
            return fail(tr("The image is empty"));
        return start([image, formats, thorough] { return scanPicture(image, formats, thorough); });
    }

    if (value.metaType() != QMetaType::fromType<QUrl>() && value.metaType() != QMetaType::fromType<QString>())
        return fail(tr("Cannot scan %1: expected the URL of a file or an image")
                        .arg(QString::fromLatin1(value.metaType().name())));
    const QString text = value.toString();
    if (text.isEmpty())
        return fail(tr("No picture given"));
    // An absolute path stays a path: resolved against a QML file in a resource, it
    // would name a resource.
    QString path = text;
    if (value.metaType() != QMetaType::fromType<QString>() || !QDir::isAbsolutePath(text)) {
        QUrl url = value.toUrl();
        if (const QQmlContext *context = qmlContext(this))
            url = context->resolvedUrl(url);
        path = localPath(url);
        if (path.isEmpty())
            return fail(tr("Cannot scan %1: only local files can be scanned").arg(url.toDisplayString()));
    }
    start([path, formats, thorough] { return scanFile(path, formats, thorough); });
}

void PictureScanner::start(const std::function<PictureScan()> &job)
{
    m_watcher = std::make_unique<QFutureWatcher<PictureScan>>();
    QFutureWatcher<PictureScan> *watcher = m_watcher.get();
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] { complete(watcher->result()); });
    setStatus(Scanning);
    watcher->setFuture(QtConcurrent::run(job));
}

// Reported like the outcome of any other scan, after scan() has returned.
void PictureScanner::fail(const QString &errorString)
{
    start([errorString] { return PictureScan {{}, {}, errorString}; });
}

void PictureScanner::complete(const PictureScan &outcome)
{
    m_outcome = outcome;
    setStatus(outcome.errorString.isEmpty() ? Ready : Error);
    Q_EMIT finished(results());
}

void PictureScanner::setStatus(Status status)
{
    if (m_status == status)
        return;
    m_status = status;
    Q_EMIT statusChanged();
}

} // namespace Tarvik
