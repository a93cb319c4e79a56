#pragma once

// Messages the program posts while one of the system's own modal loops runs: a menu's (the
// system menu) or a message box's. Those loops deliver every posted message before any input,
// and each step of a scan posts the next, so with the scan's steps in the queue a menu or a
// message box would answer neither the keyboard nor the mouse before the scan had ended. While
// such a loop runs, what the program posts is held here instead, in order, and posted once the
// loop is over: the scan waits for the menu or the box after at most the step under way, as it
// does on Linux. The layer's own modal loop (modal_loop.h) holds nothing: the scan goes on
// behind the About box.

#include "platform/base/win32/windows_sdk.h"

// Holds the program's posts for the object's life; when the outermost hold ends, they are
// posted, in the order they were made.
class PostsHeld {
public:
    PostsHeld();
    ~PostsHeld();
    PostsHeld(const PostsHeld&) = delete;
    PostsHeld& operator=(const PostsHeld&) = delete;
};

// The system's menu loop, which it begins with WM_ENTERMENULOOP and ends with WM_EXITMENULOOP
// to the menu's window: a hold from the one to the other. A second begin before the end, or an
// end without a begin, changes nothing.
void BeginMenuLoopHold();
void EndMenuLoopHold();

// PostMessageA as the program calls it: the system's, or, while a hold lasts, kept for later
// (TRUE; FALSE at once for a handle that is no window). Memory that runs out for keeping it
// posts it at once instead.
BOOL CobblebyPostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
