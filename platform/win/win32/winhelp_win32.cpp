#include "platform/win/winhelp.h"

// Here the name is the system's viewer itself.
#undef WinHelpA

BOOL CobblebyWinHelpA(HWND hWndMain, LPCSTR lpszHelp, UINT uCommand, ULONG_PTR dwData) {
    if (lpszHelp == nullptr || GetFileAttributesA(lpszHelp) == INVALID_FILE_ATTRIBUTES)
        return FALSE;
    return ::WinHelpA(hWndMain, lpszHelp, uCommand, dwData);
}
