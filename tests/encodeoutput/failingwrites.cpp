// Preloaded into the tarvik command where no small file system can be mounted: every
// write() into a file below FAILING_WRITES_BELOW fails as it would on a full disk.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <unistd.h>

namespace {

bool belowFailingDirectory(int descriptor)
{
    const char *directory = getenv("FAILING_WRITES_BELOW");
    if (!directory || !*directory)
        return false;
    char link[64];
    char target[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", descriptor);
    const ssize_t length = readlink(link, target, sizeof target - 1);
    if (length < 0)
        return false;
    target[length] = '\0';
    const size_t prefix = strlen(directory);
    return strncmp(target, directory, prefix) == 0 && target[prefix] == '/';
}

} // namespace

extern "C" ssize_t write(int descriptor, const void *data, size_t size)
{
    using Write = ssize_t (*)(int, const void *, size_t);
    static const auto next = reinterpret_cast<Write>(dlsym(RTLD_NEXT, "write"));
    if (belowFailingDirectory(descriptor)) {
        errno = ENOSPC;
        return -1;
    }
    return next(descriptor, data, size);
}
