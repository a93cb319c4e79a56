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

// The executable's pre-initialisers run before the start-up code of every shared library, so
// not even the toolkit's libraries open a descriptor before the standard ones are in place.
void OpenAtProcessStart(int, char**, char**) {
    OpenClosedStandardStreams();
}

[[gnu::used, gnu::section(".preinit_array")]] void (*const g_pfnOpenAtProcessStart)(
    int, char**, char**) = OpenAtProcessStart;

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

bool StartedWithoutStandardStream(int fd) {
    return fd >= STDIN_FILENO && fd <= STDERR_FILENO && (g_closedAtStart & (1u << fd)) != 0;
}
