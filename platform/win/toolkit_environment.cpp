#include "platform/win/toolkit_environment.h"

#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace {

bool IsEmpty(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr || *value == '\0';
}

// Whether the runtime folder holds the session bus's socket, where the bus library looks for
// it when no address is given.
bool RuntimeFolderHasBus() {
    if (IsEmpty("XDG_RUNTIME_DIR"))
        return false;
    std::string socket = std::string(std::getenv("XDG_RUNTIME_DIR")) + "/bus";
    struct stat info {};
    return stat(socket.c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

} // namespace

void KeepToolkitFromWriting() {
    // A socket address that is no socket: connecting fails at once, and nothing is launched.
    if (IsEmpty("DBUS_SESSION_BUS_ADDRESS") && !RuntimeFolderHasBus())
        setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null", 1);
}
