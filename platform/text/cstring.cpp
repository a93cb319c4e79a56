#include "platform/text/cstring.h"

CString CString::Mid(int index) const {
    if (index < 0)
        index = 0;
    if (static_cast<std::size_t>(index) >= m_str.size())
        return CString();
    return CString(View().substr(static_cast<std::size_t>(index)));
}

CString CString::Left(int count) const {
    if (count <= 0)
        return CString();
    return CString(View().substr(0, static_cast<std::size_t>(count)));
}
