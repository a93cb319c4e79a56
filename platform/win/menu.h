#pragma once

// Menus: the system menu a dialog with WS_SYSMENU carries, and the items the program appends
// to it. The window owns its system menu. Choosing an item sends WM_SYSCOMMAND with the item's
// command to the window.

#include "platform/base/winhandles.h"

// The window's system menu, or nullptr when it has none; bRevert puts the standard items back
// and returns nullptr.
HMENU GetSystemMenu(HWND hWnd, BOOL bRevert);
// Whether the handle names a live menu.
BOOL IsMenu(HMENU hMenu);
// Appends a string item (MF_STRING, with its command and text) or a separator (MF_SEPARATOR).
// Allocation failure throws std::bad_alloc and leaves the menu as it was.
BOOL AppendMenuA(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem);
