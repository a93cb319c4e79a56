#include "platform/files/open_confined.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Set the first time the system refuses openat2 as a call: a kernel before 5.6 has none, and a
// sandbox's filter may refuse it whatever it opens.
std::atomic<bool> g_refused = false;

int Openat2(int dirfd, const char* path, int flags, Confinement confinement) {
    open_how how{};
    how.flags = static_cast<unsigned long long>(flags);
    how.resolve = confinement == Confinement::SameMount
                      ? RESOLVE_NO_XDEV
                      : RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_XDEV;
    return static_cast<int>(syscall(SYS_openat2, dirfd, path, &how, sizeof how));
}

} // namespace

int OpenConfined(int dirfd, const char* path, int flags, Confinement confinement) {
    if (g_refused.load(std::memory_order_relaxed)) {
        errno = ENOSYS;
        return -1;
    }
    int fd = Openat2(dirfd, path, flags, confinement);
    if (fd >= 0 || (errno != ENOSYS && errno != EPERM))
        return fd;
    // A filter refuses openat2 whatever it opens, where a genuine EPERM refuses this path
    // alone: the folder itself, open already, is opened again the same way to tell them apart.
    if (errno == EPERM) {
        int self = Openat2(dirfd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC, confinement);
        int refusal = errno;
        if (self >= 0)
            close(self);
        if (self >= 0 || (refusal != EPERM && refusal != ENOSYS)) {
            errno = EPERM;
            return -1;
        }
    }
    g_refused.store(true, std::memory_order_relaxed);
    errno = ENOSYS;
    return -1;
}

bool ConfinedOpenRefused(int dirfd) {
    if (!g_refused.load(std::memory_order_relaxed)) {
        int fd = OpenConfined(dirfd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC, Confinement::Beneath);
        if (fd >= 0)
            close(fd);
    }
    return g_refused.load(std::memory_order_relaxed);
}
