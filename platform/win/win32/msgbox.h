#pragma once

// Message boxes on Windows: MessageBoxA is the system's own. AfxMessageBox captions the box
// with the program's name and owns it to the active window; when the program runs unseen
// (startup.h) it writes "caption: text" to standard error instead and returns IDOK.

#include <functional>
#include <string>

#include "platform/base/win32/windows_sdk.h"

int AfxMessageBox(LPCSTR lpszText, UINT nType = 0);

// What a message box was asked to show.
struct MessageBoxRecord {
    std::string text;
    std::string caption;
    UINT type;
};

// For tests: when set, a box is not shown; the hook receives what it would show and returns
// the box's result. An empty hook shows boxes again.
void SetMessageBoxHook(std::function<int(const MessageBoxRecord&)> hook);
