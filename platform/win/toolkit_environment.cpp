#include "platform/win/toolkit_environment.h"

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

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

// Whether path is a folder of this user's alone (mode 0700), which the toolkit takes as a
// runtime folder as it is, without making one or warning.
bool IsPrivateFolder(const std::string& path) {
    struct stat info {};
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == getuid() && (info.st_mode & 07777) == 0700;
}

// A runtime folder for a process started outside a session: the system's own for this user
// when there is one, else a home folder that is private. The toolkit only looks in it for the
// file that marks a sandbox, and the program makes no socket there, so nothing is written.
std::string RuntimeFolderOutsideASession() {
    std::string system = "/run/user/" + std::to_string(getuid());
    if (IsPrivateFolder(system))
        return system;
    const char* home = std::getenv("HOME");
    if (home != nullptr && IsPrivateFolder(home))
        return home;
    return {};
}

} // namespace

void KeepToolkitFromWriting() {
    // A socket address that is no socket: connecting fails at once, and nothing is launched.
    if (IsEmpty("DBUS_SESSION_BUS_ADDRESS") && !RuntimeFolderHasBus())
        setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null", 1);
    if (IsEmpty("XDG_RUNTIME_DIR")) {
        std::string folder = RuntimeFolderOutsideASession();
        if (!folder.empty())
            setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    }
}
