#pragma once

// Message boxes: a modal box with the text, an icon by the MB_ICON bits and an OK button.
// While it is open the program's posted messages wait. AfxMessageBox captions the box with the
// program's name.

#include <functional>
#include <string>

#include "platform/base/winhandles.h"

int MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType);
int AfxMessageBox(LPCSTR lpszText, UINT nType = 0);

// What a message box was asked to show.
struct MessageBoxRecord {
    std::string text;
    std::string caption;
    UINT type;
};

// For tests and tools: when set, a message box is not shown; the hook receives what it would
// show and returns the box's result. An empty hook shows boxes again.
void SetMessageBoxHook(std::function<int(const MessageBoxRecord&)> hook);
