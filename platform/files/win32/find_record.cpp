#include "platform/files/win32/find_record.h"

#include <cstring>
#include <string>

#include "platform/files/win32/ansi_spelling.h"
#include "platform/text/codepage.h"

bool MayEnter(DWORD attributes, DWORD reparseTag) {
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return true;
    return reparseTag != 0 && !IsReparseTagNameSurrogate(reparseTag);
}

bool FillAnsiRecord(const WIN32_FIND_DATAW& wide, WIN32_FIND_DATAA* data) {
    *data = {};
    data->dwFileAttributes = wide.dwFileAttributes;
    if (!MayEnter(wide.dwFileAttributes, wide.dwReserved0))
        data->dwFileAttributes &= ~static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY);
    data->ftCreationTime = wide.ftCreationTime;
    data->ftLastAccessTime = wide.ftLastAccessTime;
    data->ftLastWriteTime = wide.ftLastWriteTime;
    data->nFileSizeHigh = wide.nFileSizeHigh;
    data->nFileSizeLow = wide.nFileSizeLow;
    data->dwReserved0 = wide.dwReserved0;
    data->dwReserved1 = wide.dwReserved1;

    std::wstring_view name(wide.cFileName, wcsnlen(wide.cFileName, MAX_PATH));
    std::string spelt = AnsiSpelling(name);
    std::size_t n = spelt.size();
    if (n >= MAX_PATH) {
        if (data->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            return false;
        // Whole characters only, so that the cut name ends in no lone lead byte.
        std::string_view whole(spelt);
        n = 0;
        while (n < whole.size()) {
            std::size_t next = n + CharLength(whole.substr(n));
            if (next >= MAX_PATH)
                break;
            n = next;
        }
    }
    std::memcpy(data->cFileName, spelt.data(), n);
    data->cFileName[n] = '\0';
    return true;
}
