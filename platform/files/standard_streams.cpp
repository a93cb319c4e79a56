#include "platform/files/standard_streams.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// One bit per standard descriptor found closed. Set before any constructor runs, so it is
// constant-initialised.
constinit unsigned g_closedAtStart = 0;

bool IsClosed(int fd) {
    return fcntl(fd, F_GETFD) == -1 && errno == EBADF;
}

} // namespace

void OpenClosedStandardStreams() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (!IsClosed(fd))
            continue;
        g_closedAtStart |= 1u << fd;
        // The lowest free descriptor is fd itself, every one below it being open.
        int opened = open("/dev/null", O_RDWR);
        if (opened < 0)
            return;
        if (opened != fd) {
            dup2(opened, fd);
            close(opened);
        }
    }
}

unsigned StandardStreamsClosedAtStart() {
    return g_closedAtStart;
}

void NoteStandardStreamsClosedAtStart(unsigned closed) {
    g_closedAtStart |= closed & 7u;
}

bool StartedWithoutStandardStream(int fd) {
    return fd >= STDIN_FILENO && fd <= STDERR_FILENO && (g_closedAtStart & (1u << fd)) != 0;
}
