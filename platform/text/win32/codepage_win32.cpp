/*
 * Steps through text by the characters of one process-wide code page. With two-byte characters the
 * searches walk forward from the start, because a byte seen from the end could be a trail byte.
 * Otherwise they go straight to the end.
 */
#include "platform/text/codepage.h"

namespace {

UINT g_codePage = CP_ACP;

// Whether the selected code page has two-byte characters; a single-byte one can be searched
// from the end.
bool HasLeadBytes() {
    // When GetCPInfo fails, the code page counts as single-byte.
    CPINFO info{};
    return GetCPInfo(g_codePage, &info) && info.MaxCharSize > 1;
}

} // namespace

void SelectCodePageFromSystem() {
    g_codePage = GetACP();
}

UINT SelectCodePage(UINT codePage) {
    UINT previous = g_codePage;
    g_codePage = codePage;
    return previous;
}

UINT GetSelectedCodePage() {
    return g_codePage;
}

std::size_t CharLength(std::string_view text) {
    if (text.size() < 2)
        return text.size();
    if (IsDBCSLeadByteEx(g_codePage, static_cast<BYTE>(text[0])) && text[1] != '\0')
        return 2;
    return 1;
}

std::size_t LastCharOffset(std::string_view text) {
    if (text.empty())
        return std::string_view::npos;
    if (!HasLeadBytes())
        return text.size() - 1;
    // In code page 932 the bytes 41 83 5C start characters at 0 and 1, so the result is 1, not the
    // '\' value at 2.
    std::size_t last = std::string_view::npos;
    for (std::size_t i = 0; i < text.size(); i += CharLength(text.substr(i)))
        last = i;
    return last;
}

std::size_t FindLastSingleByteChar(std::string_view text, char ch) {
    if (!HasLeadBytes()) {
        std::size_t found = text.rfind(ch);
        return found;
    }
    std::size_t found = std::string_view::npos;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t n = CharLength(text.substr(i));
        if (n == 1 && text[i] == ch)
            found = i;
        i += n;
    }
    return found;
}
