#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One picture `tarvik scan` is asked to read: a file, or standard input ("-").
struct ScanInput
{
    QString name; // as printed: the path, or "-"
    bool standardInput = false;
};

// The pictures named by the command's arguments, in argument order: a directory
// stands for the files below it, at any depth, whose suffix names a format the
// picture loader reads, sorted by path as code points; "-" for standard input. A directory without such
// files, and one that cannot be listed, is named in `errors`; files that cannot be read
// are among the inputs, so that reading them tells why.
QList<ScanInput> expandScanArguments(const QStringList &arguments, QStringList *errors);
