/*
 * Expands the command's arguments into the flat list of pictures to read. A dash and names that
 * are not directories pass straight through in their place, so a missing file also becomes an
 * input and is left for the loading step to report. A directory is replaced by the matching files
 * below it, and one without any adds a message while the expansion goes on.
 */
#include "scaninputs.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>

namespace {

QStringList pictureSuffixPatterns()
{
    QStringList patterns;
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    return patterns;
}

// Hidden files and folders are left out, as a shell's * leaves them out, and links to
// folders are not followed, so that a loop of links cannot keep the scan going.
QStringList picturesBelow(const QString &directory, const QStringList &patterns)
{
    QStringList relativePaths;
    const QDir root(directory);
    QDirIterator it(directory, patterns, QDir::Files | QDir::Readable, QDirIterator::Subdirectories);
    while (it.hasNext())
        relativePaths << root.relativeFilePath(it.next());
    // The iterator promises no order, so sorting is what makes the output repeatable.
    std::sort(relativePaths.begin(), relativePaths.end());
    QStringList paths;
    // The directory is put back as it was typed: pics and a/b.png give pics/a/b.png, and pics/
    // gets no second slash.
    for (const QString &relative : std::as_const(relativePaths))
        paths << (directory.endsWith(u'/') ? directory + relative : directory + u'/' + relative);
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
        // Built for the first directory and reused for later ones.
        if (patterns.isEmpty())
            patterns = pictureSuffixPatterns();
        const QStringList pictures = picturesBelow(argument, patterns);
        if (pictures.isEmpty())
            *errors << QStringLiteral("%1: the directory holds no pictures").arg(argument);
        for (const QString &picture : pictures)
            inputs.append({picture, false});
    }
    return inputs;
}
