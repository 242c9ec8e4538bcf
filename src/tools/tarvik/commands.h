#pragma once

#include <QStringList>

// Each command takes its own arguments, the first being "tarvik <command>" as it
// appears in usage text, and returns the process exit status.
int runContent(const QStringList &arguments);
int runEncode(const QStringList &arguments);
int runMeCard(const QStringList &arguments);
int runScan(const QStringList &arguments);
