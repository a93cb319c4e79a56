/*
 * Cuts and searches a CString by byte offset; Mid clamps a negative index to 0, and ReverseFind
 * turns npos into -1.
 */
#include "platform/text/cstring.h"

#include "platform/text/codepage.h"

CString CString::Mid(int index) const {
    if (index < 0)
        index = 0;
    if (static_cast<std::size_t>(index) >= m_str.size())
        return CString();
    return CString(View().substr(static_cast<std::size_t>(index)));
}

int CString::ReverseFind(char ch) const {
    std::size_t at = FindLastSingleByteChar(m_str, ch);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}
