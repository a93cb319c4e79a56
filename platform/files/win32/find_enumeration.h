#pragma once

// One enumeration of the find service on Windows, closed when the object goes. Every search
// goes to the wide-character service through the literal path of its search string
// (literal_path.h), whose names are decoded from their ANSI spelling (ansi_spelling.h), and
// every record comes back as the walker reads it (find_record.h). The system is asked for the
// basic record with large fetches (no short names are read); a system that offers neither
// gets the plain search.

#include <string_view>

#include "platform/base/win32/windows_sdk.h"

class FindEnumeration {
public:
    // Opens the enumeration; Valid() tells whether data holds its first record.
    FindEnumeration(std::string_view searchString, WIN32_FIND_DATAA* data);
    ~FindEnumeration();
    FindEnumeration(const FindEnumeration&) = delete;
    FindEnumeration& operator=(const FindEnumeration&) = delete;

    bool Valid() const { return m_find != INVALID_HANDLE_VALUE; }
    // The next record; false at the end or on an error.
    bool Next(WIN32_FIND_DATAA* data);

private:
    HANDLE m_find = INVALID_HANDLE_VALUE;
    WIN32_FIND_DATAW m_wideData{};
};
