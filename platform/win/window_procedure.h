#pragma once

// What the window registry knows of an object that handles a window's messages: the entry
// point of its messages and the notice that its window is gone. The framework's CWnd
// implements it; the registry never sees more of it. The object is not owned by the window.

#include "platform/base/winhandles.h"

class WindowProcedure {
public:
    // Every message for the window it is attached to.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    // The window is being destroyed; no message reaches the object after this.
    virtual void WindowDestroyed() = 0;

protected:
    ~WindowProcedure() = default;
};

// Attaches procedure to a live window that has none yet; FALSE otherwise.
BOOL AttachWindowProcedure(HWND window, WindowProcedure* procedure);
// Detaches procedure from the window when it is the one attached; otherwise does nothing.
void DetachWindowProcedure(HWND window, const WindowProcedure* procedure);
// The object attached to the window, or nullptr (no object, or no live window).
WindowProcedure* WindowProcedureOf(HWND window);
