#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QUrl>

// What the save dialog asks of the file system: where a typed name points, and
// whether something is there already.
class SavePath : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The folder the dialog opens in first: the working directory, where a studio
    // started from a shell is expected to write.
    Q_INVOKABLE static QUrl startFolder();

    // The file `typedName` names: relative to `folder` unless absolute or starting
    // with "~/", with ".suffix" appended unless it ends in a suffix the saver writes.
    // Empty for a name of white space only.
    Q_INVOKABLE static QUrl fileFor(const QUrl &folder, const QString &typedName, const QString &suffix);

    Q_INVOKABLE static bool exists(const QUrl &file);
    Q_INVOKABLE static bool isFolder(const QUrl &file);
    // The folder holding `file`, and its path as the platform writes it.
    Q_INVOKABLE static QUrl folderOf(const QUrl &file);
    Q_INVOKABLE static QString nativePath(const QUrl &file);
};
