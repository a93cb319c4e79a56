#pragma once

// The subfolders a top folder's enumeration handed out that no walk has entered yet. The
// window lists its folder first and walks each subfolder later, after that enumeration has
// ended, through the search string the walker joins from the subfolder's path, so the search
// string is all the find service has to go on. It is read as one of these names, and the
// folder opened as that name in the top folder, only while the name is still to be walked;
// then it is struck off, so each is entered so once, and any other search string (a new scan
// of a folder inside, a path written by hand) is read as a path.
//
// A name ending in '\' joins to the same search string as the name without it. When both are
// still to be walked, the one handed out last is taken first, as the window walks the folders
// it queued last first; the next walk takes the other.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/files/search_path.h"

class PendingNames {
public:
    // Notes a subfolder name as the enumeration hands it out.
    void Listed(std::string_view name);

    // Strikes off a name entered while its enumeration was still open.
    void Walked(std::string_view name);

    // The name that reading means among those still to be walked, struck off; an empty view
    // when it means none of them.
    std::string_view Take(const LeafReading& reading);

private:
    std::unordered_map<std::string, std::uint64_t> m_order;
    std::uint64_t m_listed = 0;
};
