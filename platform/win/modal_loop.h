#pragma once

// The modal loop, the program's only message loop. It delivers one posted message (to any
// window), then lets the display serve pending input and painting if about 16 ms have passed
// since it last did (and always after a run's first message), and repeats; when the queue is
// empty it waits for display events, and PostMessageA wakes it. Each message is delivered
// inside the layer's per-message handler (dispatch.h). A dialog created hidden is shown the
// first time the queue is empty or the loop first serves input. A loop nested in a message
// handler (a dialog opened from a dialog) delivers every window's messages too.

#include <functional>

#include "platform/base/winhandles.h"

// Runs until EndDialog ends hDialog's run, or the window is destroyed; returns EndDialog's
// result (-1 if the window went without it).
LRESULT RunModalLoop(HWND hDialog);

// Delivers the oldest posted message; FALSE when the queue was empty.
BOOL DispatchOnePostedMessage();

// Whether a modal loop is waiting for display events, so that a posted message must wake it.
bool ModalLoopIsWaiting();

// The dialog whose modal loop is innermost now, or nullptr.
HWND ActiveModalDialog();

// For tests: called by every modal loop before it takes each posted message (the first time
// before any), with the loop's dialog. The hook may look at the windows, send input or end the
// dialog. An empty hook removes it.
void SetModalLoopHook(std::function<void(HWND hDialog)> hook);
