#pragma once

#include <Tarvik/ScanResult>

#include <QByteArray>
#include <QList>
#include <QString>

// How `tarvik scan` prints what it found: tab-separated lines, JSON Lines, or each
// symbol's content bytes alone.
enum class ScanOutputForm { Plain, Json, Raw };

// The output for one picture: a line for each symbol in `results`, or, when there is
// none, one saying so (Plain, Json) or nothing at all (Raw).
QByteArray scanOutput(const QString &file, const QList<Tarvik::ScanResult> &results, ScanOutputForm form);

// The output for a picture that could not be read: a JSON object with the reason, so
// that a script reading JSON Lines gets one object for every input; nothing in the
// other forms, whose readers learn of it on standard error.
QByteArray scanErrorOutput(const QString &file, const QString &error, ScanOutputForm form);

// Keeps one result on one line: control characters and the backslash are escaped as
// in C.
QString escapedText(const QString &text);
