#pragma once

#include <QImage>
#include <QObject>
#include <QTemporaryDir>
#include <QUrl>

// What the studio's QML tests need from outside QML: a folder of their own, files
// put there beforehand, and saved symbols read back with the ZXing reader.
class StudioTestHelper : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // A new empty folder for one test case.
    Q_INVOKABLE QUrl newFolder();
    Q_INVOKABLE bool writeFile(const QUrl &file, const QString &text);
    Q_INVOKABLE QString readFile(const QUrl &file) const;
    Q_INVOKABLE bool exists(const QUrl &file) const;
    Q_INVOKABLE bool makeFolder(const QUrl &folder) const;
    // The text of the symbol in a saved picture, or of the picture at `file`; empty
    // when none is found.
    Q_INVOKABLE QString readSymbol(const QUrl &file) const;
    // As readSymbol(), of a grabbed item's picture.
    Q_INVOKABLE QString readPicture(const QImage &picture) const;
    // Whether every block of `moduleWidth` × `moduleHeight` pixels from the top left
    // corner has one colour: modules drawn whole, none blurred or cut.
    Q_INVOKABLE bool modulesAreWhole(const QImage &picture, int moduleWidth, int moduleHeight) const;

private:
    QTemporaryDir m_root;
    int m_folders = 0;
};
