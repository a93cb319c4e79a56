#pragma once

// CMenu: the wrapper of a menu handle. A CMenu obtained from a handle belongs to the framework
// and lives as long as the menu it wraps.

#include "platform/base/winhandles.h"
#include "platform/win/menu.h"

class CMenu {
public:
    HMENU m_hMenu = nullptr;

    // The wrapper of a live menu, or nullptr.
    static CMenu* FromHandle(HMENU hMenu);

    BOOL AppendMenuA(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCSTR lpszNewItem = nullptr) {
        return ::AppendMenuA(m_hMenu, nFlags, nIDNewItem, lpszNewItem);
    }
};
