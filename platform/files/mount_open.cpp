#include "platform/files/mount_open.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Cleared the first time the system turns openat2 down as a call (a kernel before 5.6, or a
// sandbox's filter): from then on every open is a plain openat.
bool openat2Usable = true;

int Openat2(int dirfd, const char* name, int flags, unsigned long long resolve) {
    open_how how{};
    how.flags = static_cast<unsigned long long>(flags);
    how.resolve = resolve;
    return static_cast<int>(syscall(SYS_openat2, dirfd, name, &how, sizeof how));
}

} // namespace

int OpenAtTellingMount(int dirfd, const char* name, int flags, MountCrossing& crossing) {
    if (openat2Usable) {
        int fd = Openat2(dirfd, name, flags, RESOLVE_NO_XDEV);
        if (fd >= 0) {
            crossing = MountCrossing::None;
            return fd;
        }
        if (errno == EXDEV) {
            crossing = MountCrossing::Crossed;
            return openat(dirfd, name, flags);
        }
        int refusal = errno;
        if (refusal != ENOSYS && refusal != EPERM)
            return -1;
        // A filter refuses openat2 whatever it opens, where a genuine EPERM refuses openat too.
        crossing = MountCrossing::Unknown;
        fd = openat(dirfd, name, flags);
        if (refusal == ENOSYS || fd >= 0)
            openat2Usable = false;
        return fd;
    }
    crossing = MountCrossing::Unknown;
    return openat(dirfd, name, flags);
}
