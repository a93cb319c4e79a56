// The folder's name in the summary window: the text after the last '\' of the path, that
// backslash found character by character, or the whole path when it has none. The window
// derives it inside its initialisation, so this target repeats the same two calls on the
// path (the last single-byte '\' and the string's Mid) and checks what they give against
// the rule, and that the name converts for display.

#include <algorithm>

#include "fuzz/fuzz_support.h"
#include "platform/cstring.h"
#include "platform/textconv.h"

namespace {

// The window's own derivation of the name from the path.
CString DisplayName(const CString& strPath) {
    std::size_t nSlash = FindLastSingleByteChar(strPath.View(), '\\');
    if (nSlash == std::string_view::npos)
        return strPath;
    return strPath.Mid(static_cast<int>(nSlash) + 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view rest = fuzz::TakeCodePage({data, size});
    CString strPath(rest);
    CString strName = DisplayName(strPath);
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
