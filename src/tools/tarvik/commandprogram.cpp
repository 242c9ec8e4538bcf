/*
 * Finds the program's file from the running executable's own path and replaces the process image
 * with it, so control comes back only to report a failure.
 */
#include "commandprogram.h"

#include "commandsupport.h"

#include <QByteArray>
#include <QFile>
#include <QTextStream>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

// The folder of the running executable, without a QCoreApplication.
QByteArray executableFolder()
{
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return QByteArray(".");
    // readlink adds no terminating NUL, so the length bounds the copy; "/usr/bin/tarvik" yields
    // "/usr/bin".
    const QByteArray executable(path, length);
    return executable.left(executable.lastIndexOf('/'));
}

} // namespace

int runProgram(const char *program, char *argv[])
{
    const QByteArray folder = executableFolder();
    const QByteArray candidates[] = {
        folder + '/' + program,
        folder + "/../" TARVIK_LIBEXEC_FOLDER "/" + program,
    };
    const QByteArray *found = nullptr;
    // The first executable candidate wins; if execv then fails, the other is not tried.
    for (const QByteArray &candidate : candidates) {
        if (access(candidate.constData(), X_OK) == 0) {
            found = &candidate;
            break;
        }
    }
    if (found) {
        argv[0] = const_cast<char *>(program);
        execv(found->constData(), argv);
    }
    // errno is saved before the stream output below can overwrite it.
    const int error = found ? errno : ENOENT;
    QTextStream(stderr) << "tarvik " << argv[1] << ": cannot run " << program << " ("
                        << (found ? *found : candidates[1]) << "): " << std::strerror(error) << '\n';
    return ExitUsage;
}
