#pragma once

// One enumeration of the find service on Windows: the system's handle, closed when the object
// goes, and whether it came from the wide-character service, whose records are turned into
// ANSI ones here. Reparse points lose FILE_ATTRIBUTE_DIRECTORY in every record it yields.

#include <string>
#include <string_view>

#include "platform/base/win32/windows_sdk.h"

class FindEnumeration {
public:
    // Opens the enumeration; Valid() tells whether it has a first record.
    FindEnumeration(std::string_view searchString, WIN32_FIND_DATAA* data);
    ~FindEnumeration();
    FindEnumeration(const FindEnumeration&) = delete;
    FindEnumeration& operator=(const FindEnumeration&) = delete;

    bool Valid() const { return m_find != INVALID_HANDLE_VALUE; }
    // The next record; false at the end or on an error.
    bool Next(WIN32_FIND_DATAA* data);

    // The search string the wide service takes for an ANSI one: "\\?\" (or "\\?\UNC\" for a
    // share) before the full path. Empty when the string does not convert from the code page.
    static std::wstring LongSearchString(std::string_view searchString);

private:
    // Turns a wide record into an ANSI one; false when the name has no exact ANSI spelling
    // that fits.
    static bool ToAnsi(const WIN32_FIND_DATAW& wide, WIN32_FIND_DATAA* data);
    // Whether the current wide record converts; skips on to one that does.
    bool SkipUnnameable(WIN32_FIND_DATAA* data);

    HANDLE m_find = INVALID_HANDLE_VALUE;
    bool m_wide = false;
    WIN32_FIND_DATAW m_wideData{};
};
