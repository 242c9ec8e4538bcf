/*
 * Carries out file, picture, clipboard and drag operations for QML tests, which pass URLs and
 * plain values. Folders come from newFolder() under one temporary root that lives as long as the
 * helper, and the file methods turn their URLs into local paths. Pictures are read through
 * readPicture(), which readSymbol() calls after loading a file.
 */
#include "studiotesthelper.h"

#include "scenepictures.h"
#include "symbolreader.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QQuickWindow>

QUrl StudioTestHelper::newFolder()
{
    // Counted up before use, so the folders are named 1, 2 and so on, and no name repeats within
    // one helper.
    const QString path = m_root.filePath(QString::number(++m_folders));
    QDir().mkpath(path);
    return QUrl::fromLocalFile(path);
}

bool StudioTestHelper::writeFile(const QUrl &file, const QString &text)
{
    QFile out(file.toLocalFile());
    // Opening for writing empties an existing file. The count compared is of UTF-8 bytes, not
    // characters: "é" is one character but two bytes.
    return out.open(QIODevice::WriteOnly) && out.write(text.toUtf8()) == text.toUtf8().size();
}

QString StudioTestHelper::readFile(const QUrl &file) const
{
    QFile in(file.toLocalFile());
    // An unreadable file and an empty one both give an empty string; exists() tells a missing file
    // apart.
    return in.open(QIODevice::ReadOnly) ? QString::fromUtf8(in.readAll()) : QString();
}

bool StudioTestHelper::exists(const QUrl &file) const
{
    return QFile::exists(file.toLocalFile());
}

bool StudioTestHelper::makeFolder(const QUrl &folder) const
{
    return QDir().mkpath(folder.toLocalFile());
}

QString StudioTestHelper::readSymbol(const QUrl &file) const
{
    // A file that does not load gives a null image, which readPicture() answers with an empty
    // string.
    return readPicture(QImage(file.toLocalFile()));
}

int StudioTestHelper::dotsPerMetre(const QUrl &file) const
{
    return QImage(file.toLocalFile()).dotsPerMeterX();
}

QString StudioTestHelper::readPicture(const QImage &picture) const
{
    if (picture.isNull())
        return {};
    const TestSupport::ReaderResult result = TestSupport::readImage(picture, ZXing::BarcodeFormat::None);
    return result.isValid() ? TestSupport::resultText(result) : QString();
}

bool StudioTestHelper::modulesAreWhole(const QImage &picture, int moduleWidth, int moduleHeight) const
{
    if (picture.isNull() || moduleWidth < 1 || moduleHeight < 1)
        return false;
    const QImage pixels = picture.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x) {
            // The top left pixel of the block that holds (x, y): with modules 3 wide, x = 7 gives
            // 7 - 1 = 6. Blocks cut off by the right or bottom edge are compared too, as far as
            // they reach.
            const QPoint corner(x - x % moduleWidth, y - y % moduleHeight);
            if (pixels.pixel(x, y) != pixels.pixel(corner))
                return false;
        }
    }
    return true;
}

bool StudioTestHelper::writeScene(const QUrl &file, const QVariantList &symbols, int perRow) const
{
    QList<std::pair<Tarvik::BarcodeType, QString>> placed;
    for (const QVariant &symbol : symbols) {
        const QVariantList pair = symbol.toList();
        // value() returns an invalid QVariant past the end of the list, so a missing payload
        // becomes an empty string.
        placed.append({Tarvik::BarcodeType(pair.value(0).toInt()), pair.value(1).toString()});
    }
    return TestSupport::sceneOf(placed, perRow).image.save(file.toLocalFile());
}

QString StudioTestHelper::clipboardText() const
{
    return QGuiApplication::clipboard()->text();
}

bool StudioTestHelper::dropFiles(QQuickItem *target, const QList<QUrl> &files) const
{
    if (!target || !target->window())
        return false;
    QMimeData data;
    data.setUrls(files);
    // In scene coordinates, because the events go to the window, which finds the item under the
    // point itself.
    const QPoint position = target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
    QDragEnterEvent enter(position, Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target->window(), &enter);
    QDragMoveEvent move(position, Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target->window(), &move);
    // A drop is sent only after an accepted move. sendEvent() returns once the event is handled,
    // so the data on the stack outlives its use.
    if (!move.isAccepted())
        return false;
    QDropEvent drop(position, Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target->window(), &drop);
    return drop.isAccepted();
}
