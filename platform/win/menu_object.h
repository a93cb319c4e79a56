#pragma once

// The menu behind an HMENU: its items in order, each a command with its text bytes or a
// separator. A window's system menu starts with the standard items "&Move" (SC_MOVE) and
// "&Close\tAlt+F4" (SC_CLOSE).

#include <QPoint>
#include <string>
#include <vector>

#include "platform/base/winhandles.h"

class MenuObject {
public:
    struct Item {
        UINT flags;
        UINT id;
        std::string text;
    };

    MenuObject();
    ~MenuObject();
    MenuObject(const MenuObject&) = delete;
    MenuObject& operator=(const MenuObject&) = delete;

    static bool IsLive(const MenuObject* menu);

    // Replaces the items with the system menu's standard ones.
    void SetStandardSystemItems();

    std::vector<Item>& Items() { return m_items; }

private:
    std::vector<Item> m_items;
};

// Opens the window's system menu at a screen position and, when an item is chosen, sends
// WM_SYSCOMMAND with its command to the window.
void TrackSystemMenu(HWND window, QPoint globalPos);
