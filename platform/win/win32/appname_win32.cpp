/*
 * Takes the program's name from the last component of its executable's path, works it out on the
 * first call and keeps it for later ones.
 */
#include "platform/win/appname.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/text/codepage.h"
#include "platform/win/module.h"

const char* AppNameFromPath(const char* path, char* buffer, int size) {
    std::string_view whole = path ? path : "";
    std::size_t backslash = FindLastSingleByteChar(whole, '\\');
    std::size_t slash = FindLastSingleByteChar(whole, '/');
    // npos is the largest value, so std::max is right only when both separators occur: in
    // "C:\a/b.exe" they are at 2 and 4, and the name starts at 5.
    std::size_t separator = backslash == std::string_view::npos ? slash
                            : slash == std::string_view::npos   ? backslash
                                                                : std::max(backslash, slash);
    std::string_view name =
        separator == std::string_view::npos ? whole : whole.substr(separator + 1);
    return AppNameFromFileName(name, buffer, size);
}

const char* AfxGetAppName() {
    static const std::string name = [] {
        char szPath[MAX_PATH];
        DWORD nLength = GetModuleFileNameA(nullptr, szPath, sizeof szPath);
        // A path that does not fit is cut and reported with the full buffer size, so that length
        // counts as failure too.
        if (nLength == 0 || nLength >= sizeof szPath)
            return std::string("Cobbleby");
        char szName[MAX_PATH];
        std::string result = AppNameFromPath(szPath, szName, sizeof szName);
        return result.empty() ? std::string("Cobbleby") : result;
    }();
    return name.c_str();
}
