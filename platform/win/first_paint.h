#pragma once

// Putting a window on the screen in its present state before long work begins: until the work
// returns, nothing serves the display, and a window the window system has not yet shown would
// stay blank, and keep its template's caption, for as long as the work takes.

#include <chrono>

#include "platform/base/winhandles.h"

// Brings every window's widgets up to date (FlushWindowUpdates), then, if window is shown and
// not minimised, serves the display until the window system has put it on the screen, paints
// it whole and hands the picture to the window system. Waits at most limit for the window to
// be put on the screen; input that arrives meanwhile is served as the modal loop serves it.
// Returns whether the window was painted; FALSE for a handle that names no window, a hidden or
// minimised window, or one still not on the screen when limit has passed.
BOOL PaintOnScreenNow(HWND window, std::chrono::milliseconds limit);
