#pragma once

// What both systems' message boxes share: AfxMessageBox, which captions the box with the
// program's name, and the hook that stands in for a box.

#include <functional>
#include <string>

#include "platform/base/wintypes.h"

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
