#include "platform/files/path_resolve.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <string>
#include <vector>

namespace {

constexpr int kFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY;

// The pieces of one '/'-free segment, split at each '\' byte. A '\' that reads as the trail
// byte of a double-byte character may equally follow a name ending in a lone lead byte, so it
// splits too; the longest run of pieces is tried first, which reads it as the character.
std::vector<std::string_view> SplitAtBackslashes(std::string_view segment) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (std::size_t i = segment.find('\\'); i != std::string_view::npos;
         i = segment.find('\\', i + 1)) {
        pieces.push_back(segment.substr(start, i - start));
        start = i + 1;
    }
    pieces.push_back(segment.substr(start));
    return pieces;
}

// Descends from dir through one segment; false when no reading of it opens. A run of pieces
// may begin with an empty one, as a name may begin with '\' or be '\' alone; a '\' from
// which no run opens is a separator.
bool OpenSegment(UniqueFd& dir, std::string_view segment, const OpenAtFn& openAt) {
    std::vector<std::string_view> pieces = SplitAtBackslashes(segment);
    std::size_t i = 0;
    while (i < pieces.size()) {
        std::size_t j = pieces.size();
        for (; j > i; --j) {
            auto length = static_cast<std::size_t>(pieces[j - 1].data() + pieces[j - 1].size() -
                                                   pieces[i].data());
            if (length == 0 || (length > NAME_MAX && j > i + 1))
                continue; // no name is empty, and no single name is that long
            std::string name(pieces[i].data(), length);
            int fd = openAt(dir.valid() ? dir.get() : AT_FDCWD, name.c_str(), kFlags);
            if (fd >= 0) {
                dir.reset(fd);
                break;
            }
            if (errno == EMFILE || errno == ENFILE)
                return false;
        }
        if (j == i && !pieces[i].empty())
            return false;
        i = j == i ? i + 1 : j;
    }
    return true;
}

} // namespace

UniqueFd OpenFolderPath(std::string_view path, const OpenAtFn& openAt) {
    UniqueFd dir;
    if (path.empty() || path[0] == '/' || path[0] == '\\') {
        int fd = openAt(AT_FDCWD, path.empty() ? "." : "/", kFlags);
        if (fd < 0)
            return UniqueFd();
        dir.reset(fd);
        // The separator that names the root is no part of a name.
        if (!path.empty())
            path.remove_prefix(1);
    }
    // '/' is never the second byte of a double-byte character, so it splits byte-wise.
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        std::string_view segment = path.substr(
            start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (!segment.empty() && !OpenSegment(dir, segment, openAt))
            return UniqueFd();
        if (slash == std::string_view::npos)
            break;
        start = slash + 1;
    }
    return dir;
}
