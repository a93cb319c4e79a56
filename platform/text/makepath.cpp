/*
 * Joins a folder and a name into a bounded buffer, copying only after the whole length is known to
 * fit.
 */
#include "platform/text/makepath.h"

#include <cerrno>
#include <cstring>

#include "platform/text/codepage.h"

bool NeedsSeparator(std::string_view dir) {
    std::size_t last = LastCharOffset(dir);
    if (last == std::string_view::npos)
        return false;
    // The last byte may be the trail byte of a two-byte character, so only a one-byte character
    // counts as a separator.
    return !(dir.size() - last == 1 && (dir[last] == '\\' || dir[last] == '/'));
}

int _makepath_s(char* buffer, std::size_t size, const char* drive, const char* dir,
                const char* fname, const char* ext) {
    if (size == 0)
        return ERANGE;
    buffer[0] = '\0';
    if ((drive && *drive) || (ext && *ext))
        return EINVAL;
    std::string_view folder = dir ? dir : "";
    std::string_view name = fname ? fname : "";
    std::size_t sep = NeedsSeparator(folder) ? 1 : 0;
    std::size_t total = folder.size() + sep + name.size();
    // total leaves out the NUL: "a" and "b" make 3, so size must be at least 4.
    if (total + 1 > size)
        return ERANGE;
    std::memmove(buffer, folder.data(), folder.size());
    if (sep)
        buffer[folder.size()] = '\\';
    std::memmove(buffer + folder.size() + sep, name.data(), name.size());
    buffer[total] = '\0';
    return 0;
}
