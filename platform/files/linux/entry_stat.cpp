#include "platform/files/entry_stat.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

// statx with AT_STATX_DONT_SYNC takes the attributes the lookup of the name has just brought:
// on a local file system that is all there is, and on a network or user-space one the lookup
// asked the server already, so that asking again would double every entry's round trips. A
// kernel without statx (before 4.11) is asked the usual way.
bool StatEntry(int dirfd, const char* name, EntryStat& out) {
    struct statx st; // filled by statx, read only when it succeeds
    constexpr unsigned kWanted = STATX_TYPE | STATX_SIZE;
    int got = statx(dirfd, name, AT_SYMLINK_NOFOLLOW | AT_STATX_DONT_SYNC, kWanted, &st);
    if (got == 0 && (st.stx_mask & kWanted) == kWanted) {
        out.directory = S_ISDIR(st.stx_mode);
        out.size = static_cast<std::int64_t>(st.stx_size);
        return true;
    }
    if (got != 0 && errno != ENOSYS)
        return false;
    // No statx, or a file system that could not say both at once.
    struct stat old; // filled by fstatat, read only when it succeeds
    if (fstatat(dirfd, name, &old, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    out.directory = S_ISDIR(old.st_mode);
    out.size = old.st_size;
    return true;
}
