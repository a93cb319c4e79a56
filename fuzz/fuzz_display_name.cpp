// The folder's name in the summary window: the text after the last '\' of the path, that
// backslash found character by character, or the whole path when it has none. The target
// checks what the window's own rule gives against one written by stepping through the
// characters, and that the name converts for display.

#include <algorithm>

#include "fuzz/fuzz_support.h"
#include "platform/text/cstring.h"
#include "platform/text/textconv.h"
#include "ui/display_name.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view rest = fuzz::TakeCodePage({data, size});
    CString strPath(rest);
    CString strName = DisplayNameOf(strPath);
    std::string_view path = strPath.View();
    std::string_view name = strName.View();

    std::size_t slash = fuzz::LastSingleByteCharByStepping(path, '\\');
    std::string_view expected = slash == std::string_view::npos ? path : path.substr(slash + 1);
    FUZZ_CHECK(name == expected);

    // The name is the end of the path, begins on a character, and holds no backslash of its
    // own: a trail byte that equals '\' stays inside its character.
    FUZZ_CHECK(path.ends_with(name));
    FUZZ_CHECK(fuzz::LastSingleByteCharByStepping(name, '\\') == std::string_view::npos);
    if (!name.empty() && name.size() < path.size()) {
        std::vector<std::size_t> starts = fuzz::CharStarts(path);
        FUZZ_CHECK(std::binary_search(starts.begin(), starts.end(), path.size() - name.size()));
    }

    FUZZ_CHECK(fuzz::IsValidUtf8(AnsiToUtf8(name)));
    return 0;
}
