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
    // Qt opens resources by a colon path, so "qrc:/img/a.png" becomes ":/img/a.png".
    if (url.scheme() == QLatin1String("qrc"))
        return QLatin1Char(':') + url.path();
    if (url.scheme().isEmpty())
        return url.path();
    // Any other scheme, such as http, gives an empty path, which scan() reports as an error.
    return {};
}

PictureScan scanPicture(const QImage &image, Format::BarcodeFormats formats, const ScanOptions &options)
{
    return PictureScan {ImageScanner::scanAll(image, formats, options), image.size(), {}};
}

// Within the library's bounds, so that a FIFO or a hostile file cannot hold the
// application or its memory.
PictureScan scanFile(const QString &path, Format::BarcodeFormats formats, const ScanOptions &options)
{
    PictureLoader loader;
    // As an Image item with autoTransform shows a photograph.
    loader.setAutoTransform(true);
    const QImage image = loader.load(path);
    if (image.isNull())
        return PictureScan {{}, {}, PictureScanner::tr("Cannot read %1: %2").arg(path, loader.errorString())};
    return scanPicture(image, formats, options);
}

} // namespace

/*!
    \struct Tarvik::PictureScan
    \inmodule tarvikqml
    \brief What one background scan of a still picture found, or why it found
    nothing.
*/

/*!
    \var Tarvik::PictureScan::results
    The symbols found, in reading order.
*/

/*!
    \var Tarvik::PictureScan::pictureSize
    The size in pixels of the picture read.
*/

/*!
    \var Tarvik::PictureScan::errorString
    Why the picture could not be read; empty when it was.
*/

/*!
    \class Tarvik::PictureScanner
    \inmodule tarvikqml
    \brief The QML type \c PictureScanner of "org.velora.tarvik.scanner": finds
    every symbol in a still picture, a local file or an image, on a thread of
    Qt's global pool, so that the GUI thread never waits for the reader.

    \code
    PictureScanner {
        id: pictures
        onFinished: (results) => console.log(results.length, "symbols")
    }
    // pictures.scan("file:///home/anna/label.png"), or an Item.grabToImage() result
    \endcode

    Files are read through Tarvik::PictureLoader, within its bounds on size,
    memory and formats, so that a FIFO or a hostile file cannot hold the
    application. The properties describe the latest scan() call; the outcome of
    an earlier call that ends later is dropped.
*/

/*!
    \enum PictureScanner::Status
    \brief Where the latest scan() stands.

    \value Null No scan has been asked for.
    \value Scanning A scan runs.
    \value Ready The latest scan has ended; #results holds what it found,
        perhaps nothing.
    \value Error The latest scan could not read its picture; #errorString says
        why.
*/

/*!
    \property Tarvik::PictureScanner::formats
    \brief The symbologies looked for; Format::NoFormat, the default, looks for
    every one. A change applies to the next scan().
*/

/*!
    \property Tarvik::PictureScanner::thorough
    \brief Whether a picture in which the first read finds nothing is read again
    as Tarvik::ScanOptions::thorough() describes; true by default, as for
    <tt>tarvik scan</tt>. A change applies to the next scan().
*/

/*!
    \property Tarvik::PictureScanner::code39FullAscii
    \brief Whether Code 39 full-ASCII pairs are expanded, as
    Tarvik::ScanOptions::code39FullAscii() describes; true by default. Off,
    every Code 39 symbol reads as its plain characters. A change applies to the
    next scan().
*/

/*!
    \property Tarvik::PictureScanner::status
    \brief Where the latest scan() stands.
*/

/*!
    \property Tarvik::PictureScanner::results
    \brief Every symbol the latest scan found, as Tarvik::ScanResult values in
    reading order: top to bottom, and left to right within a line.
*/

/*!
    \property Tarvik::PictureScanner::pictureSize
    \brief The size in pixels of the picture the latest scan read, the space of
    the results' rectangles and corners.
*/

/*!
    \property Tarvik::PictureScanner::errorString
    \brief Why the latest scan could not read its picture; empty otherwise.
*/

/*!
    \fn void Tarvik::PictureScanner::formatsChanged()
    Emitted when #formats changes.
*/

/*!
    \fn void Tarvik::PictureScanner::thoroughChanged()
    Emitted when #thorough changes.
*/

/*!
    \fn void Tarvik::PictureScanner::code39FullAsciiChanged()
    Emitted when #code39FullAscii changes.
*/

/*!
    \fn void Tarvik::PictureScanner::statusChanged()
    Emitted when #status changes.
*/

/*!
    \fn void Tarvik::PictureScanner::finished(const QVariantList &results)
    Emitted when the latest scan has ended, with its \a results: empty when it
    found nothing or could not read its picture.
*/

/*!
    Constructs a picture scanner with the given \a parent.
*/
PictureScanner::PictureScanner(QObject *parent)
    : QObject(parent)
{
}

/*!
    Destroys the scanner; a scan still running ends unseen.
*/
PictureScanner::~PictureScanner() = default;

/*!
    Returns the #formats property.
*/
Format::BarcodeFormats PictureScanner::formats() const
{
    return m_formats;
}

/*!
    Sets the #formats property to \a formats.
*/
void PictureScanner::setFormats(Format::BarcodeFormats formats)
{
    if (m_formats == formats)
        return;
    m_formats = formats;
    Q_EMIT formatsChanged();
}

/*!
    Returns the #thorough property.
*/
bool PictureScanner::thorough() const
{
    return m_thorough;
}

/*!
    Sets the #thorough property to \a thorough.
*/
void PictureScanner::setThorough(bool thorough)
{
    if (m_thorough == thorough)
        return;
    m_thorough = thorough;
    Q_EMIT thoroughChanged();
}

/*!
    Returns the #code39FullAscii property.
*/
bool PictureScanner::code39FullAscii() const
{
    return m_code39FullAscii;
}

/*!
    Sets the #code39FullAscii property to \a fullAscii.
*/
void PictureScanner::setCode39FullAscii(bool fullAscii)
{
    if (m_code39FullAscii == fullAscii)
        return;
    m_code39FullAscii = fullAscii;
    Q_EMIT code39FullAsciiChanged();
}

/*!
    Returns the #status property.
*/
PictureScanner::Status PictureScanner::status() const
{
    return m_status;
}

/*!
    Returns the #results property.
*/
QVariantList PictureScanner::results() const
{
    QVariantList results;
    results.reserve(m_outcome.results.size());
    for (const ScanResult &result : m_outcome.results)
        results.append(QVariant::fromValue(result));
    return results;
}

/*!
    Returns the #pictureSize property.
*/
QSize PictureScanner::pictureSize() const
{
    return m_outcome.pictureSize;
}

/*!
    Returns the #errorString property.
*/
QString PictureScanner::errorString() const
{
    return m_outcome.errorString;
}

/*!
    Scans \a picture in the background: the URL or path of a local file
    (relative ones resolved against the calling QML file), a QImage, or an
    object with an \c image property such as the result of
    Item.grabToImage(). #status turns to Scanning at once and finished() is
    emitted when the scan ends; a picture that cannot be scanned at all ends
    it with #errorString, also asynchronously.
*/
void PictureScanner::scan(const QVariant &picture)
{
    const Format::BarcodeFormats formats = m_formats;
    ScanOptions options;
    options.setThorough(m_thorough);
    options.setCode39FullAscii(m_code39FullAscii);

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
        return start([image, formats, options] { return scanPicture(image, formats, options); });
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
    start([path, formats, options] { return scanFile(path, formats, options); });
}

void PictureScanner::start(const std::function<PictureScan()> &job)
{
    // Destroying the previous watcher neither stops nor waits for its job, which runs on
    // unobserved.
    m_watcher = std::make_unique<QFutureWatcher<PictureScan>>();
    QFutureWatcher<PictureScan> *watcher = m_watcher.get();
    // Connected before setFuture() so that the end of a very short job cannot be missed.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] { complete(watcher->result()); });
    // m_outcome stays as it is here, so the result properties keep the previous scan's values
    // until complete() runs.
    setStatus(Scanning);
    watcher->setFuture(QtConcurrent::run(job));
}

// Reported like the outcome of any other scan, after scan() has returned.
void PictureScanner::fail(const QString &errorString)
{
    // Going through start() also replaces the watcher, so a scan still running cannot overwrite
    // this error.
    start([errorString] { return PictureScan {{}, {}, errorString}; });
}

void PictureScanner::complete(const PictureScan &outcome)
{
    // Stored before any signal, so handlers of statusChanged already read the new outcome.
    m_outcome = outcome;
    setStatus(outcome.errorString.isEmpty() ? Ready : Error);
    Q_EMIT finished(results());
}

void PictureScanner::setStatus(Status status)
{
    // A scan started while another is running emits no second change to Scanning.
    if (m_status == status)
        return;
    m_status = status;
    Q_EMIT statusChanged();
}

} // namespace Tarvik
