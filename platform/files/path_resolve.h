#pragma once

// Opening a folder named by a path in which '\' and '/' both separate, on a system where '\'
// is an ordinary byte of a name. A name that really contains '\' (a folder the walker found
// and joined onto its parent) is taken whole: at each step the longest run of '\'-separated
// pieces that opens as a folder wins, so "top\a\b" opens the folder "a\b" inside "top" when
// there is one, and "a" then "b" when there is not; a name may begin or end with '\', or be
// '\' alone. The walker's own joins are read exactly by the find service (search_path.h);
// this reading is for paths written by hand, such as the folder the program is started on.

#include <functional>
#include <string_view>

#include "platform/base/unique_fd.h"

// Opens name (one component) relative to dirfd; the find service supplies one that frees
// descriptors when they run out.
using OpenAtFn = std::function<int(int dirfd, const char* name, int flags)>;

// Opens the folder for reading as a directory. An empty path is the current directory; a path
// that begins with a separator starts at the root.
// Returns an invalid UniqueFd, with errno set, when no reading of the path opens.
UniqueFd OpenFolderPath(std::string_view path, const OpenAtFn& openAt);
