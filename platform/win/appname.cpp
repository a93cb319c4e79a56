#include "platform/win/appname.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/win/module.h"

const char* AppNameFromPath(const char* path, char* buffer, int size) {
    std::string_view whole = path ? path : "";
    std::size_t slash = whole.rfind('/');
    std::string_view name = slash == std::string_view::npos ? whole : whole.substr(slash + 1);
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

const char* AfxGetAppName() {
    static const std::string name = [] {
        char buffer[NAME_MAX + 1];
        std::string result = AppNameFromPath(ModulePath(), buffer, sizeof buffer);
        return result.empty() ? std::string("Cobbleby") : result;
    }();
    return name.c_str();
}
