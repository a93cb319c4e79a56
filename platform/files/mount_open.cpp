/*
 * Tries an open confined to dirfd's mount first, and falls back to plain openat only when that was
 * refused for crossing a mount or is unavailable.
 */
#include "platform/files/mount_open.h"

#include <cerrno>
#include <fcntl.h>

#include "platform/files/open_confined.h"

int OpenAtTellingMount(int dirfd, const char* name, int flags, MountCrossing& crossing) {
    int fd = OpenConfined(dirfd, name, flags, Confinement::SameMount);
    if (fd >= 0) {
        crossing = MountCrossing::None;
        return fd;
    }
    if (errno == EXDEV) {
        crossing = MountCrossing::Crossed;
        return openat(dirfd, name, flags);
    }
    // Any other error is returned as it stands, with crossing left unset.
    if (errno != ENOSYS)
        return -1;
    crossing = MountCrossing::Unknown;
    return openat(dirfd, name, flags);
}
