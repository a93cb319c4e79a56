// The walker's join rule with any folder: a name joined onto it needs a backslash exactly when
// the folder's last character, found by stepping from the start, is neither '\' nor '/'. The
// input keeps the form the corpus was made in: after the code page, two bytes of a buffer size
// and one byte of flags, which the rule has no use for, then the folder.

#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/text/makepath.h"

namespace {

// Whether a name joined onto dir needs a backslash: dir is not empty and its last character,
// found by stepping from the start, is not the single byte '\\' or '/'.
bool ExpectedSeparator(std::string_view dir) {
    std::vector<std::size_t> starts = fuzz::CharStarts(dir);
    if (starts.empty())
        return false;
    std::size_t last = starts.back();
    return !(dir.size() - last == 1 && (dir[last] == '\\' || dir[last] == '/'));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view rest = fuzz::TakeCodePage({data, size});
    std::string_view dir = rest.size() > 3 ? rest.substr(3) : std::string_view();
    dir = dir.substr(0, dir.find('\0'));
    FUZZ_CHECK(NeedsSeparator(dir) == ExpectedSeparator(dir));
    return 0;
}
