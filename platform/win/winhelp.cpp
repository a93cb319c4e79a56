/*
 * Records the latest help request for LastHelpRequest and reports failure.
 */
#include "platform/win/winhelp.h"

#include <string>

namespace {

std::string g_lastFile;
HelpRequest g_last{"", 0, 0};

} // namespace

BOOL WinHelpA(HWND, LPCSTR lpszHelp, UINT uCommand, UINT_PTR dwData) {
    g_lastFile = lpszHelp ? lpszHelp : "";
    // The file pointer borrows g_lastFile's buffer, so the next request invalidates it.
    g_last = {g_lastFile.c_str(), uCommand, dwData};
    return FALSE;
}

HelpRequest LastHelpRequest() {
    return g_last;
}
