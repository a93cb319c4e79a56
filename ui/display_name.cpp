/*
 * Cuts a path to its last part: "C:\Data\Photos" gives "Photos".
 */
#include "ui/display_name.h"

CString DisplayNameOf(const CString& strPath) {
    int nSlash = strPath.ReverseFind('\\');
    if (nSlash < 0)
        return strPath;
    return strPath.Mid(nSlash + 1);
}
