#pragma once

// The help viewer on Windows. The program supplies no help file, and a viewer asked for a file
// that does not exist can only fail, so a request for a missing file fails at once and returns
// FALSE (the caller says so to the user); otherwise it is the system's WinHelpA.

#include "platform/base/win32/windows_sdk.h"

BOOL CobblebyWinHelpA(HWND hWndMain, LPCSTR lpszHelp, UINT uCommand, ULONG_PTR dwData);

#define WinHelpA CobblebyWinHelpA
// CWinApp::WinHelp is the framework's own member, not the system's call by its generic name.
#undef WinHelp
