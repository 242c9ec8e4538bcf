#pragma once

#include <QVariant>

namespace TestSupport {

// The version of the ZXing reader the tests are built with, as QT_VERSION_CHECK gives it.
int readerVersion();

// What a test expects where the reader's versions differ, from one table: the value of
// the last row for `key` whose version the reader in use has reached. Every other
// expectation holds for every version.
QVariant expectedOfReader(const char *key);

} // namespace TestSupport
