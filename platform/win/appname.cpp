#include "platform/win/appname.h"

#include <climits>
#include <cstring>
#include <string>
#include <string_view>
#include <unistd.h>

const char* AppNameFromPath(const char* pszPath, char* pszBuffer, int nBufferSize) {
    std::string_view path = pszPath ? pszPath : "";
    std::size_t slash = path.rfind('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    std::size_t dot = name.rfind('.');
    if (dot != std::string_view::npos && dot > 0)
        name = name.substr(0, dot);
    if (nBufferSize <= 0)
        return pszBuffer;
    std::size_t n = std::min(name.size(), static_cast<std::size_t>(nBufferSize - 1));
    std::memcpy(pszBuffer, name.data(), n);
    pszBuffer[n] = '\0';
    return pszBuffer;
}

const char* AfxGetModulePath() {
    static const std::string path = [] {
        char buffer[PATH_MAX];
        ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
        return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
    }();
    return path.c_str();
}

const char* AfxGetAppName() {
    static const std::string name = [] {
        char buffer[NAME_MAX + 1];
        std::string result = AppNameFromPath(AfxGetModulePath(), buffer, sizeof buffer);
        return result.empty() ? std::string("Cobbleby") : result;
    }();
    return name.c_str();
}
