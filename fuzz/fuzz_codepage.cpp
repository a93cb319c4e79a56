// The code-page functions under every code page: character lengths stay inside the text, the
// last character and the last single-byte separator sit on the character starts found by
// stepping from the start, and conversion for display always yields valid UTF-8.

#include <algorithm>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/text/textconv.h"

namespace {

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

void CheckOffsets(std::string_view text, char ch) {
    std::vector<std::size_t> starts = fuzz::CharStarts(text);

    std::size_t last = LastCharOffset(text);
    if (text.empty())
        FUZZ_CHECK(last == std::string_view::npos);
    else
        FUZZ_CHECK(last == starts.back());

    for (char c : {ch, '\\', '/'}) {
        std::size_t found = FindLastSingleByteChar(text, c);
        FUZZ_CHECK(found == fuzz::LastSingleByteCharByStepping(text, c));
        if (found != std::string_view::npos) {
            FUZZ_CHECK(found < text.size());
            FUZZ_CHECK(std::binary_search(starts.begin(), starts.end(), found));
            FUZZ_CHECK(text[found] == c && CharLength(text.substr(found)) == 1);
        }
    }
}

void CheckConversions(std::string_view text) {
    std::string utf8 = AnsiToUtf8(text);
    FUZZ_CHECK(fuzz::IsValidUtf8(utf8));
    if (GetSelectedCodePage() == CP_UTF8 && fuzz::IsValidUtf8(text))
        FUZZ_CHECK(utf8 == text);

    // Every code page here keeps ASCII as it is.
    if (IsAscii(text))
        FUZZ_CHECK(utf8 == text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view rest = fuzz::TakeCodePage({data, size});
    char ch = rest.empty() ? '\\' : rest[0];
    std::string_view text = rest.empty() ? rest : rest.substr(1);
    CheckOffsets(text, ch);
    CheckConversions(text);
    return 0;
}
