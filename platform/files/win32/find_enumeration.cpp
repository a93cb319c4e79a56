#include "platform/files/win32/find_enumeration.h"

#include <optional>
#include <string>

#include "platform/files/win32/ansi_spelling.h"
#include "platform/files/win32/find_record.h"
#include "platform/files/win32/literal_path.h"

namespace {

// The system's search at its fastest where it offers that (Windows 7 and later), else the
// plain search, which takes neither the basic record nor large fetches.
HANDLE FindFirst(const std::wstring& path, WIN32_FIND_DATAW* data) {
    HANDLE find = FindFirstFileExW(path.c_str(), FindExInfoBasic, data, FindExSearchNameMatch,
                                   nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (find == INVALID_HANDLE_VALUE && GetLastError() == ERROR_INVALID_PARAMETER)
        find = FindFirstFileW(path.c_str(), data);
    return find;
}

} // namespace

FindEnumeration::FindEnumeration(std::string_view searchString, WIN32_FIND_DATAA* data) {
    std::optional<std::wstring> wide = WideFromAnsiSpelling(searchString);
    if (!wide || wide->empty())
        return;
    std::wstring path = LiteralSearchPath(*wide);
    if (path.empty())
        return;
    m_find = FindFirst(path, &m_wideData);
    if (!Valid())
        return;
    // No destructor runs for an object whose constructor throws, so the handle is closed here.
    try {
        FillAnsiRecord(m_wideData, data);
    } catch (...) {
        ::FindClose(m_find);
        m_find = INVALID_HANDLE_VALUE;
        throw;
    }
}

FindEnumeration::~FindEnumeration() {
    if (Valid())
        ::FindClose(m_find);
}

bool FindEnumeration::Next(WIN32_FIND_DATAA* data) {
    if (!Valid() || !::FindNextFileW(m_find, &m_wideData))
        return false;
    FillAnsiRecord(m_wideData, data);
    return true;
}
