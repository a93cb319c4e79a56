/*
 * Derives the program's name from its executable path on the first call and keeps it in a static
 * string, so the returned pointer stays valid.
 */
#include "platform/win/appname.h"

#include <climits>
#include <string>
#include <string_view>

#include "platform/win/module.h"

const char* AppNameFromPath(const char* path, char* buffer, int size) {
    std::string_view whole = path ? path : "";
    // Without a '/' the whole path is the name; "/opt/a.b/tool.x" gives "tool".
    std::size_t slash = whole.rfind('/');
    std::string_view name = slash == std::string_view::npos ? whole : whole.substr(slash + 1);
    return AppNameFromFileName(name, buffer, size);
}

const char* AfxGetAppName() {
    static const std::string name = [] {
        char buffer[NAME_MAX + 1];
        std::string result = AppNameFromPath(ModulePath(), buffer, sizeof buffer);
        return result.empty() ? std::string("Cobbleby") : result;
    }();
    return name.c_str();
}
