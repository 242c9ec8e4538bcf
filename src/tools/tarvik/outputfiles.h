#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <sys/types.h>

// The files one run of a command writes, and the single sync that ends the run.
//
// A regular file, new or replaced, is written into an unnamed temporary file in its
// directory and linked into place only when every byte of it is written (one whose
// close then fails is removed again), so that a failed or killed run leaves no empty
// or partial file behind.
// A node that is not a regular file (a FIFO, a terminal, /dev/null, /dev/full) and the
// names of open descriptors (/dev/stdout, /dev/fd/N) are written directly, never
// replaced; "-" is standard output.
//
// Nothing is synced file by file: sync() makes everything written durable at once,
// so that exit status 0 still means that every file is stored.
class OutputFiles
{
public:
    OutputFiles() = default;
    ~OutputFiles();
    OutputFiles(const OutputFiles &) = delete;
    OutputFiles &operator=(const OutputFiles &) = delete;

    // Writes all of `bytes` to `path`; on failure the reason, naming the file and
    // giving the system's reason, such as "cannot write a.png: No space left on device".
    std::optional<QString> write(const QString &path, const QByteArray &bytes);

    // Whether `path` is written directly rather than replaced: "-", a node that is no
    // regular file, a name of an open descriptor.
    static bool writesDirectly(const QString &path);

    // Syncs the file systems of every file written so far; the reason when that fails.
    std::optional<QString> sync();

private:
    void rememberFileSystem(dev_t device, const QByteArray &file);

    // One open descriptor of a directory on each file system written to.
    QList<int> m_fileSystems;
    QList<quint64> m_devices;
    std::optional<QString> m_syncError;
};
