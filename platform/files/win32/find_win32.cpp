/*
 * Keeps searches open between calls: the first call builds a FindEnumeration around the caller's
 * search string and record, then files it in a map under the handle that later calls look up. A
 * handle not in the map is refused without being dereferenced. The map has no lock, so calls must
 * not overlap between threads.
 */
#include "platform/files/find.h"

#include <map>
#include <memory>
#include <new>

#include "platform/files/win32/find_enumeration.h"

namespace {

// The open enumerations by the handle given out for each: the enumeration's own address.
std::map<HANDLE, std::unique_ptr<FindEnumeration>>& OpenEnumerations() {
    static std::map<HANDLE, std::unique_ptr<FindEnumeration>> open;
    return open;
}

} // namespace

HANDLE CobblebyFindFirstFileA(LPCSTR searchString, WIN32_FIND_DATAA* data) {
    if (searchString == nullptr || data == nullptr)
        return INVALID_HANDLE_VALUE;
    try {
        auto enumeration = std::make_unique<FindEnumeration>(searchString, data);
        if (!enumeration->Valid())
            return INVALID_HANDLE_VALUE;
        // The address is read before the move, which leaves enumeration null.
        HANDLE handle = enumeration.get();
        OpenEnumerations().emplace(handle, std::move(enumeration));
        return handle;
    } catch (const std::bad_alloc&) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return INVALID_HANDLE_VALUE;
    }
}

BOOL CobblebyFindNextFileA(HANDLE find, WIN32_FIND_DATAA* data) {
    auto& open = OpenEnumerations();
    auto it = open.find(find);
    if (it == open.end() || data == nullptr)
        return FALSE;
    try {
        return it->second->Next(data);
    } catch (const std::bad_alloc&) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
}

BOOL CobblebyFindClose(HANDLE find) {
    // Erasing the entry destroys its enumeration; closing the same handle again finds nothing and
    // gives FALSE.
    return OpenEnumerations().erase(find) == 1;
}

int OpenEnumerationCount() {
    return static_cast<int>(OpenEnumerations().size());
}
