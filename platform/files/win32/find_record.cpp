#include "platform/files/win32/find_record.h"

#include <cstring>
#include <string>

#include "platform/files/win32/ansi_spelling.h"
#include "platform/files/win32/name_keys.h"
#include "platform/text/codepage.h"

namespace {

// The name as the record spells it, in fewer than MAX_PATH bytes. A folder whose spelling is
// longer is spelt by its key, after the '.' it begins with, if any, so that the walker still
// sees a name that begins with '.' as one. A file keeps the whole characters that fit, since
// only its record counts, and giving it a key would make the table grow with every such file.
std::string RecordSpelling(std::wstring_view name, bool bFolder) {
    std::string spelt = AnsiSpelling(name);
    if (spelt.size() < MAX_PATH)
        return spelt;
    if (bFolder) {
        std::size_t nDot = name.starts_with(L'.') ? 1 : 0;
        return std::string(nDot, '.') + NameKeys::Process().KeyFor(name.substr(nDot));
    }
    // Whole characters only, so that the cut name ends in no lone lead byte.
    std::string_view whole(spelt);
    std::size_t n = 0;
    while (n < whole.size()) {
        std::size_t next = n + CharLength(whole.substr(n));
        if (next >= MAX_PATH)
            break;
        n = next;
    }
    spelt.resize(n);
    return spelt;
}

} // namespace

bool MayEnter(DWORD attributes, DWORD reparseTag) {
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return true;
    return reparseTag != 0 && !IsReparseTagNameSurrogate(reparseTag);
}

void FillAnsiRecord(const WIN32_FIND_DATAW& wide, WIN32_FIND_DATAA* data) {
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
    bool bFolder = (data->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    std::string spelt = RecordSpelling(name, bFolder);
    std::memcpy(data->cFileName, spelt.data(), spelt.size());
    data->cFileName[spelt.size()] = '\0';
}
