/*
 * Stands for the one module with the address of a static object, and gives its path as found on
 * first use or, when that is empty, the fallback stored earlier.
 */
#include "platform/win/module.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include "platform/files/program_path.h"

// What the instance handle names: the program itself, of which there is one.
struct InstanceTag {};

namespace {

const InstanceTag g_program{};

std::string& FallbackPath() {
    static std::string path;
    return path;
}

} // namespace

HMODULE GetModuleHandleA(LPCSTR lpModuleName) {
    return lpModuleName == nullptr ? &g_program : nullptr;
}

DWORD GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize) {
    if (lpFilename == nullptr || nSize == 0)
        return 0;
    lpFilename[0] = '\0';
    if (hModule != nullptr && hModule != &g_program)
        return 0;
    std::string_view path = ModulePath();
    if (path.empty())
        path = FallbackPath();
    // One byte is kept for the NUL, and nSize is at least 1 here, so the subtraction cannot wrap.
    // With nSize 5, a 9-byte path is cut to 4 bytes and 4 is returned.
    std::size_t n = std::min(path.size(), static_cast<std::size_t>(nSize - 1));
    std::memcpy(lpFilename, path.data(), n);
    lpFilename[n] = '\0';
    return static_cast<DWORD>(n);
}

void SetModuleFallbackPath(const char* path) {
    FallbackPath() = path ? path : "";
}

const char* ModulePath() {
    static const std::string path = [] {
        char buffer[PATH_MAX];
        return std::string(buffer, ProgramPath(buffer));
    }();
    return path.c_str();
}
