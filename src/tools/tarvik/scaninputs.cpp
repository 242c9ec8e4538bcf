#include "scaninputs.h"

#include <Tarvik/PictureLoader>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>

namespace {

// The formats the loader reads: a folder's SVG drawings, say, are no pictures to scan.
QStringList pictureSuffixPatterns()
{
    QStringList patterns;
    for (const QByteArray &format : Tarvik::PictureLoader::supportedFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    return patterns;
}

QString unreadableFolder(const QString &path)
{
    return QStringLiteral("cannot read %1: Permission denied").arg(path);
}

// QDirIterator leaves hidden entries out of each listing, but still walks into hidden
// folders and yields what is below them.
bool liesInHiddenFolder(const QString &relative)
{
    return relative.startsWith(u'.') || relative.contains(QStringLiteral("/."));
}

// Hidden files and folders are left out, as a shell's * leaves them out, and links to
// folders are not followed, so that a loop of links cannot keep the scan going. Files
// that cannot be read stay in, so that reading them reports why; a folder that cannot
// be listed is named in `errors`.
QStringList picturesBelow(const QString &directory, const QStringList &patterns, QStringList *errors)
{
    QStringList relativePaths;
    // Absolute on both sides: QDir takes a relative root as relative to itself.
    const QDir root(QFileInfo(directory).absoluteFilePath());
    QDirIterator it(directory, patterns, QDir::Files | QDir::AllDirs | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    QStringList unlisted;
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        const QString relative = root.relativeFilePath(info.absoluteFilePath());
        if (liesInHiddenFolder(relative))
            continue;
        if (!info.isDir())
            relativePaths << relative;
        else if (!info.isSymLink() && !(info.isReadable() && info.isExecutable()))
            unlisted << relative;
    }
    std::sort(relativePaths.begin(), relativePaths.end());
    std::sort(unlisted.begin(), unlisted.end());
    const auto below = [&directory](const QString &relative) {
        return directory.endsWith(u'/') ? directory + relative : directory + u'/' + relative;
    };
    for (const QString &relative : std::as_const(unlisted))
        *errors << unreadableFolder(below(relative));
    QStringList paths;
    for (const QString &relative : std::as_const(relativePaths))
        paths << below(relative);
    return paths;
}

} // namespace

QList<ScanInput> expandScanArguments(const QStringList &arguments, QStringList *errors)
{
    QList<ScanInput> inputs;
    QStringList patterns;
    for (const QString &argument : arguments) {
        if (argument == u"-") {
            inputs.append({argument, true});
            continue;
        }
        if (!QFileInfo(argument).isDir()) {
            inputs.append({argument, false});
            continue;
        }
        if (patterns.isEmpty())
            patterns = pictureSuffixPatterns();
        const QFileInfo folder(argument);
        if (!folder.isReadable() || !folder.isExecutable()) {
            *errors << unreadableFolder(argument);
            continue;
        }
        const qsizetype errorsBefore = errors->size();
        const QStringList pictures = picturesBelow(argument, patterns, errors);
        if (pictures.isEmpty() && errors->size() == errorsBefore)
            *errors << QStringLiteral("%1: the directory holds no pictures").arg(argument);
        for (const QString &picture : pictures)
            inputs.append({picture, false});
    }
    return inputs;
}
