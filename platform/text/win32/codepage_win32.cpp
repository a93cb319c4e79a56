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

// In a code page without two-byte characters every byte is one.
bool IsWholeCharacter(unsigned char) {
    return !HasLeadBytes();
}
