#pragma once

#include <QImage>
#include <QObject>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QUrl>
#include <QVariantList>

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
    // The resolution a picture file says it prints at.
    Q_INVOKABLE int dotsPerMetre(const QUrl &file) const;
    // As readSymbol(), of a grabbed item's picture.
    Q_INVOKABLE QString readPicture(const QImage &picture) const;
    // Whether every block of `moduleWidth` × `moduleHeight` pixels from the top left
    // corner has one colour: modules drawn whole, none blurred or cut.
    Q_INVOKABLE bool modulesAreWhole(const QImage &picture, int moduleWidth, int moduleHeight) const;

    // Writes a picture of symbols side by side, `perRow` a row, as [type, payload]
    // pairs; false when it cannot be written.
    Q_INVOKABLE bool writeScene(const QUrl &file, const QVariantList &symbols, int perRow) const;
    Q_INVOKABLE QString clipboardText() const;
    // Drags `files` from outside the application onto the middle of `target` and drops
    // them there, as a file manager does; whether the drop was taken.
    Q_INVOKABLE bool dropFiles(QQuickItem *target, const QList<QUrl> &files) const;

private:
    QTemporaryDir m_root;
    int m_folders = 0;
};
