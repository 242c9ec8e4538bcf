/*
 * Turns a name typed in a save dialog into a local file URL and answers questions about such URLs,
 * holding no state and sharing its list of suffixes with SymbolSaver.
 */
#include "savepath.h"

#include "symbolsaver.h"

#include <QDir>
#include <QFileInfo>

QUrl SavePath::startFolder()
{
    return QUrl::fromLocalFile(QDir::currentPath());
}

QUrl SavePath::fileFor(const QUrl &folder, const QString &typedName, const QString &suffix)
{
    QString name = typedName.trimmed();
    if (name.isEmpty())
        return {};
    // Only a lone "~" or a leading "~/" means the home folder; "~x/a" stays a relative name.
    if (name == u'~' || name.startsWith(QLatin1String("~/")))
        name.replace(0, 1, QDir::homePath());
    const QString path = QDir(folder.toLocalFile()).absoluteFilePath(QDir::fromNativeSeparators(name));
    const QFileInfo file(path);
    // A folder keeps its bare path. With suffix "png", "label.v2" becomes "label.v2.png", since v2
    // is no writable suffix.
    if (file.isDir() || SymbolSaver::writableSuffixes().contains(file.suffix().toLower()))
        return QUrl::fromLocalFile(QDir::cleanPath(path));
    return QUrl::fromLocalFile(QDir::cleanPath(path) + u'.' + suffix);
}

bool SavePath::exists(const QUrl &file)
{
    return file.isLocalFile() && QFileInfo::exists(file.toLocalFile());
}

bool SavePath::isFolder(const QUrl &file)
{
    return file.isLocalFile() && QFileInfo(file.toLocalFile()).isDir();
}

QUrl SavePath::folderOf(const QUrl &file)
{
    return QUrl::fromLocalFile(QFileInfo(file.toLocalFile()).absolutePath());
}

QString SavePath::nativePath(const QUrl &file)
{
    return file.isLocalFile() ? QDir::toNativeSeparators(file.toLocalFile()) : file.toDisplayString();
}
