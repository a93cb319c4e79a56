#pragma once

#include <algorithm>
#include <cstring>
#include <string_view>

// The program's name: the executable's file name without its extension. It captions the
// layer's own message boxes. When the executable cannot be found the name is "Cobbleby".

// The name, as a NUL-terminated byte string that lives for the whole process.
const char* AfxGetAppName();

// The name for an executable path: the part after the last '/', without the last '.' and what
// follows it (a name that begins with its only '.' keeps it).
const char* AppNameFromPath(const char* path, char* buffer, int size);

// The name for an executable's file name, its folder already taken off: without the last '.'
// and what follows it (a name that begins with its only '.' keeps it), copied into buffer and
// cut to its size with a NUL. Returns buffer. Each system's AppNameFromPath finds the file name
// by its own separators and ends here.
inline const char* AppNameFromFileName(std::string_view name, char* buffer, int size) {
    std::size_t dot = name.rfind('.');
    if (dot != std::string_view::npos && dot > 0)
        name = name.substr(0, dot);
    if (size <= 0)
        return buffer;
    std::size_t n = std::min(name.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, name.data(), n);
    buffer[n] = '\0';
    return buffer;
}
