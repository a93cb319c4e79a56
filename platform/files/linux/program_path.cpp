/*
 * Reads the running executable's path through /proc, with no NUL added.
 */
#include "platform/files/program_path.h"

#include <unistd.h>

std::size_t ProgramPath(std::span<char> buffer) {
    ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
    // readlink truncates silently, so a filled buffer counts as failure and gives 0.
    return n > 0 && static_cast<std::size_t>(n) < buffer.size() ? static_cast<std::size_t>(n) : 0;
}
