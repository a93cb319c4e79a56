// The string table.

#include "platform/win/resource_data.h"
#include "res/resource.h"

namespace {

struct StringEntry {
    UINT nId;
    const char* pszText;
};

// The ampersand marks the next letter as the entry's keyboard mnemonic.
const StringEntry kStrings[] = {
    {IDS_ABOUT_ENTRY, "&About Cobbleby..."},
};

} // namespace

// Returns static text that is not to be freed, or nullptr for an unknown number.
const char* FindStringResource(UINT nId) {
    for (const StringEntry& entry : kStrings) {
        if (entry.nId == nId)
            return entry.pszText;
    }
    return nullptr;
}
