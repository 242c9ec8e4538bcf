#include "outputfiles.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString failure(const QString &path, int error)
{
    return QStringLiteral("cannot write %1: %2").arg(path, systemReason(error));
}

// The errno of the first write that fails, 0 when every byte is written.
int writeAll(int descriptor, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(descriptor, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return errno;
        if (written == 0)
            return ENOSPC;
        data += written;
        left -= written;
    }
    return 0;
}

// Closes the descriptor; the errno of a failed close (NFS reports a failed write late).
int closeChecked(int descriptor)
{
    return ::close(descriptor) == 0 || errno == EINTR ? 0 : errno;
}

// /dev/stdout and its kind name a descriptor the command already has open: replacing
// the file behind it would leave the shell's redirection pointing at a removed file.
bool namesOpenDescriptor(const QString &path)
{
    return path == u"/dev/stdout" || path == u"/dev/stderr" || path.startsWith(u"/dev/fd/")
        || (path.startsWith(u"/proc/") && path.contains(u"/fd/"));
}

std::optional<QString> writeDirectly(const QString &path, const QByteArray &bytes)
{
    const int descriptor
        = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0)
        return failure(path, errno);
    const int writeError = writeAll(descriptor, bytes);
    const int closeError = closeChecked(descriptor);
    if (writeError || closeError)
        return failure(path, writeError ? writeError : closeError);
    return std::nullopt;
}

QByteArray hiddenName(const QByteArray &directory, const QByteArray &fileName)
{
    return directory + "/." + fileName + '.'
        + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
}

// A new file in `directory` that no other process sees: unnamed where the file system
// allows (a run killed while writing it leaves nothing), else under a hidden name.
// `name` receives the hidden name, empty for an unnamed file.
int createTemporary(const QByteArray &directory, const QByteArray &fileName, mode_t mode, QByteArray *name)
{
    name->clear();
    const int unnamed = ::open(directory.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (unnamed >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL))
        return unnamed;
    for (;;) {
        *name = hiddenName(directory, fileName);
        const int named = ::open(name->constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, mode);
        if (named >= 0 || errno != EEXIST)
            return named;
    }
}

// Links the unnamed file `descriptor` under `name`; the errno otherwise.
int linkUnnamed(int descriptor, const QByteArray &name)
{
    const QByteArray procPath = "/proc/self/fd/" + QByteArray::number(descriptor);
    return ::linkat(AT_FDCWD, procPath.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0
        ? 0
        : errno;
}

// Gives the unnamed file `descriptor` a hidden name in `directory`.
int linkHidden(int descriptor, const QByteArray &directory, const QByteArray &fileName, QByteArray *name)
{
    for (;;) {
        *name = hiddenName(directory, fileName);
        const int error = linkUnnamed(descriptor, *name);
        if (error != EEXIST)
            return error;
    }
}

// The folder and the name of `path`, without asking for the working directory.
std::pair<QByteArray, QByteArray> splitPath(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return {QByteArray("."), path};
    return {slash == 0 ? QByteArray("/") : path.left(slash), path.mid(slash + 1)};
}

// Writes `bytes` into a new file that appears as `target` only when it is complete and
// closed; the errno otherwise, with nothing left behind. A new file is linked under its
// name at once; one that replaces another gets a hidden name first, which rename()
// swaps in whole, and keeps the old one's permissions `keptMode`, which the umask may
// not give a new one. `device` receives the file system written to.
int writeComplete(const QByteArray &target, std::optional<mode_t> keptMode, const QByteArray &bytes,
                  dev_t *device)
{
    const auto [directory, fileName] = splitPath(target);
    QByteArray hidden;
    const int descriptor = createTemporary(directory, fileName, 0666, &hidden);
    if (descriptor < 0)
        return errno;
    int error = writeAll(descriptor, bytes);
    if (!error && keptMode && ::fchmod(descriptor, *keptMode) != 0)
        error = errno;
    struct stat status = {};
    if (!error && ::fstat(descriptor, &status) != 0)
        error = errno;
    *device = status.st_dev;
    bool linkedAsTarget = false;
    if (!error && hidden.isEmpty()) {
        error = keptMode ? EEXIST : linkUnnamed(descriptor, target);
        linkedAsTarget = !error;
        // Replacing, or another process made the file meanwhile.
        if (error == EEXIST)
            error = linkHidden(descriptor, directory, fileName, &hidden);
    }
    const int closeError = closeChecked(descriptor);
    if (!error)
        error = closeError;
    if (!error && !linkedAsTarget && ::rename(hidden.constData(), target.constData()) != 0)
        error = errno;
    if (error && !hidden.isEmpty())
        ::unlink(hidden.constData());
    if (error && linkedAsTarget)
        ::unlink(target.constData());
    return error;
}

} // namespace

OutputFiles::~OutputFiles()
{
    for (const int descriptor : std::as_const(m_fileSystems))
        ::close(descriptor);
}

bool OutputFiles::writesDirectly(const QString &path)
{
    struct stat status = {};
    return path == u"-" || namesOpenDescriptor(path)
        || (::stat(QFile::encodeName(path).constData(), &status) == 0 && !S_ISREG(status.st_mode));
}

std::optional<QString> OutputFiles::write(const QString &path, const QByteArray &bytes)
{
    if (path == u"-") {
        const int error = writeAll(STDOUT_FILENO, bytes);
        if (error)
            return QStringLiteral("cannot write to standard output: %1").arg(systemReason(error));
        return std::nullopt;
    }
    QByteArray target = QFile::encodeName(path);
    struct stat status = {};
    const bool exists = ::stat(target.constData(), &status) == 0;
    if ((exists && !S_ISREG(status.st_mode)) || namesOpenDescriptor(path))
        return writeDirectly(path, bytes);
    std::optional<mode_t> keptMode;
    if (exists) {
        // A link is followed: the file it names is replaced, the link kept.
        target = QFile::encodeName(QFileInfo(path).canonicalFilePath());
        keptMode = status.st_mode & 07777;
    } else if (const QFileInfo link(path); link.isSymLink()) {
        // A link to a file not yet there: the file is made where the link points, and a
        // link into a missing folder fails as the file would, rather than being replaced.
        target = QFile::encodeName(link.symLinkTarget());
    }
    dev_t device = 0;
    if (const int error = writeComplete(target, keptMode, bytes, &device))
        return failure(path, error);
    rememberFileSystem(device, target);
    return std::nullopt;
}

void OutputFiles::rememberFileSystem(dev_t device, const QByteArray &file)
{
    if (m_devices.contains(quint64(device)))
        return;
    int descriptor = ::open(splitPath(file).first.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A directory that may be written but not listed: the file itself stands for it.
    if (descriptor < 0)
        descriptor = ::open(file.constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        m_syncError = failure(QFile::decodeName(file), errno);
        return;
    }
    m_devices.append(quint64(device));
    m_fileSystems.append(descriptor);
}

std::optional<QString> OutputFiles::sync()
{
    if (m_syncError)
        return m_syncError;
    for (const int descriptor : std::as_const(m_fileSystems)) {
        if (::syncfs(descriptor) != 0)
            return QStringLiteral("cannot store the files written: %1").arg(systemReason(errno));
    }
    return std::nullopt;
}
