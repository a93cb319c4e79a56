#pragma once

// The per-message handler: every message the layer delivers on its own initiative (posted
// messages, input, painting) goes through here. Running out of memory while handling it shows
// "Out of memory." (exclamation icon, captioned with the program's name) and abandons the
// message where it failed; a failed data-exchange check has already been shown and is simply
// ended. Either way the program goes on with the next message, and the call returns 0.

#include <functional>

#include "platform/base/winhandles.h"

// Sends the message to the window's procedure, guarded.
LRESULT DispatchMessageGuarded(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Calls a dialog procedure, guarded.
LRESULT CallDialogProcGuarded(DLGPROC dialogProc, HWND dialog, UINT message, WPARAM wParam,
                              LPARAM lParam);
// Runs work that the layer does on its own between messages (bringing the widgets up to date,
// the first paint), guarded as a message is.
void RunGuarded(const std::function<void()>& work);
