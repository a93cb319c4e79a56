#pragma once

// The help viewer. No help viewer exists on this system, so every request fails and returns
// FALSE; the caller says so to the user.

#include "platform/base/winhandles.h"

// WinHelpA commands.
constexpr UINT HELP_CONTEXT = 0x0001;

BOOL WinHelpA(HWND hWndMain, LPCSTR lpszHelp, UINT uCommand, UINT_PTR dwData);

// What the most recent request asked for, for tests.
struct HelpRequest {
    const char* file;
    UINT command;
    UINT_PTR data;
};
HelpRequest LastHelpRequest();
