#pragma once

// The subfolder names a top folder's enumeration handed out that a search string joined from
// them cannot name by itself: those holding a '\' character. The walks of the subfolders come
// after that enumeration has ended, each through the search string the walker joins from the
// folder's path, so the search string is all the find service has to go on. A name with a '\'
// inside is read as a name only if it was handed out (otherwise the '\' separates, as in any
// path written by hand). A name ending in '\' joins to the same search string as the name
// without it: of the two, each walk takes one not walked yet, the one handed out last first,
// as the window walks the folders it queued, last first.
//
// Costs nothing for names without '\' while no name ending in one was handed out.

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "platform/files/search_path.h"

class AnchorNames {
public:
    // Notes a subfolder name as the enumeration hands it out, in the order it does.
    void Listed(std::string_view name);

    // The name in the folder that reading means, or an empty view when it means none that was
    // handed out (a path written with '\' for separators). Notes the name as walked.
    std::string_view Resolve(const LeafReading& reading);

private:
    struct Twins {
        bool plainListedLast = false;
        bool plainWalked = false;
        bool ownWalked = false;
    };

    std::unordered_set<std::string> m_withBackslash;
    // Keyed by a listed name ending in '\', without that '\'.
    std::unordered_map<std::string, Twins> m_twins;
};
