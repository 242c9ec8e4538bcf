#pragma once

#include <QObject>
#include <QQmlEngine>

// The system clipboard, which Qt Quick offers only through its text editors.
class Clipboard : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static void copy(const QString &text);
};
