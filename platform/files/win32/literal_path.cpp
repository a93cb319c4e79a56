#include "platform/files/win32/literal_path.h"

#include <vector>

#include "platform/base/win32/windows_sdk.h"

namespace {

bool IsSeparator(wchar_t c) {
    return c == L'\\' || c == L'/';
}

bool IsDriveLetter(wchar_t c) {
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

// The system's full path for one of its own short forms ("C:" or "\"), or the current
// directory for an empty one: these hold no name that the system could rewrite.
std::wstring SystemBase(const wchar_t* form) {
    DWORD n =
        *form ? GetFullPathNameW(form, 0, nullptr, nullptr) : GetCurrentDirectoryW(0, nullptr);
    if (n == 0)
        return {};
    std::wstring base(n, L'\0');
    n = *form ? GetFullPathNameW(form, n, base.data(), nullptr)
              : GetCurrentDirectoryW(n, base.data());
    base.resize(n < base.size() ? n : 0);
    return base;
}

// Splits an absolute path ("C:\..." or "\\server\share\...") into its literal root and the
// rest; false when it is neither.
bool SplitRoot(std::wstring_view path, std::wstring& root, std::wstring_view& rest) {
    if (path.size() >= 3 && IsDriveLetter(path[0]) && path[1] == L':' && IsSeparator(path[2])) {
        root = L"\\\\?\\" + std::wstring(path.substr(0, 2));
        rest = path.substr(2);
        return true;
    }
    if (path.size() < 2 || !IsSeparator(path[0]) || !IsSeparator(path[1]))
        return false;
    // \\server\share: both names are the root, and neither may be empty.
    std::size_t server = 2;
    std::size_t share = server;
    while (share < path.size() && !IsSeparator(path[share]))
        ++share;
    std::size_t end = share + 1;
    while (end < path.size() && !IsSeparator(path[end]))
        ++end;
    if (share == server || share >= path.size() || end == share + 1)
        return false;
    root = L"\\\\?\\UNC\\" + std::wstring(path.substr(server, share - server)) + L"\\" +
           std::wstring(path.substr(share + 1, end - share - 1));
    rest = path.substr(end);
    return true;
}

// A path that is not absolute, made so by the system's base for its form; empty for a share
// without its name, which no base completes.
std::wstring Absolute(std::wstring_view path) {
    if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1]))
        return {};
    if (path.size() >= 2 && IsDriveLetter(path[0]) && path[1] == L':') {
        wchar_t drive[] = {path[0], L':', L'\0'};
        return SystemBase(drive) + L"\\" + std::wstring(path.substr(2));
    }
    if (!path.empty() && IsSeparator(path[0]))
        return SystemBase(L"\\") + std::wstring(path);
    return SystemBase(L"") + L"\\" + std::wstring(path);
}

} // namespace

std::wstring LiteralSearchPath(std::wstring_view path) {
    if (path.starts_with(L"\\\\?\\") || path.starts_with(L"\\\\.\\"))
        return std::wstring(path);
    std::wstring literal;
    std::wstring_view rest;
    // An absolute path is split as it is, with no copy; a relative one is made absolute
    // first, and absolute holds the text that rest then views.
    std::wstring absolute;
    if (!SplitRoot(path, literal, rest)) {
        absolute = Absolute(path);
        if (!SplitRoot(absolute, literal, rest))
            return {};
    }
    std::size_t nRoot = literal.size();
    std::vector<std::size_t> starts;
    std::size_t p = 0;
    while (p < rest.size()) {
        while (p < rest.size() && IsSeparator(rest[p]))
            ++p;
        std::size_t end = p;
        while (end < rest.size() && !IsSeparator(rest[end]))
            ++end;
        std::wstring_view name = rest.substr(p, end - p);
        p = end;
        if (name.empty() || name == L".")
            continue;
        if (name == L"..") {
            if (!starts.empty()) {
                literal.resize(starts.back());
                starts.pop_back();
            }
            continue;
        }
        starts.push_back(literal.size());
        literal += L'\\';
        literal += name;
    }
    // A root alone, or a path that ends in a separator, keeps its last separator, as the
    // system's search takes it.
    if (literal.size() == nRoot || (!rest.empty() && IsSeparator(rest.back())))
        literal += L'\\';
    return literal;
}
