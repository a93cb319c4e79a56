#pragma once

// The modal loop, the program's only message loop. It delivers one posted message (to any
// window), then lets the display serve pending input and painting if about 16 ms have passed
// since it last did (and always after a run's first message), and repeats; when the queue is
// empty it waits for display events, and PostMessageA wakes it. Each message is delivered
// inside the layer's per-message handler (dispatch.h). A dialog that is shown when its run
// begins is on the screen and painted, in the state its initialisation left, before the first
// message is delivered (the loop waits up to 2 s for the window system to show it). A dialog
// created hidden is shown the first time the queue is empty or the loop first serves input.
// A loop nested in a message handler (a dialog opened from a dialog) delivers every window's
// messages too.
//
// Whenever its queue is empty the loop gives the find service's kept descriptor back
// (FindReleaseKeptDescriptor), so that a finished scan keeps no folder open.

#include <functional>

#include "platform/base/winhandles.h"

// Runs until EndDialog ends the dialog's run, or the window is destroyed; returns EndDialog's
// result (-1 if the window went without it).
LRESULT RunModalLoop(HWND dialog);

// Delivers the oldest posted message; FALSE when the queue was empty.
BOOL DispatchOnePostedMessage();

// For tests: called by every modal loop before it takes each posted message (the first time
// before any), with the loop's dialog. The hook may look at the windows, send input or end the
// dialog. An empty hook removes it.
void SetModalLoopHook(std::function<void(HWND dialog)> hook);
