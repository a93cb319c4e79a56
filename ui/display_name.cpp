#include "ui/display_name.h"

#include "platform/text/codepage.h"

CString DisplayNameOf(const CString& strPath) {
    size_t nSlash = FindLastSingleByteChar(strPath.View(), '\\');
    if (nSlash == std::string_view::npos)
        return strPath;
    return CString(strPath.View().substr(nSlash + 1));
}
