/*
 * Looks up, extends and reads the item list inside a MenuObject, and shows a dialog's system menu
 * as a popup. A handle is checked against the live menus or windows before it is followed, so one
 * that names nothing live gives the call's failure value. TrackSystemMenu gets the menu through
 * GetSystemMenu, copies its items into a QMenu, waits for a choice and sends the chosen command to
 * the window.
 */
#include "platform/win/menu.h"

#include <QAction>
#include <QMenu>
#include <algorithm>
#include <cstring>

#include "platform/base/winmsg.h"
#include "platform/text/textconv.h"
#include "platform/win/dialog_window.h"
#include "platform/win/dispatch.h"
#include "platform/win/menu_object.h"
#include "platform/win/window_object.h"

namespace {

// By position, separators count as items; by command they are passed over, since they are stored
// with id 0 and would otherwise answer to command 0. The pointer leads into the menu's vector, so
// it must not be kept across an append.
const MenuObject::Item* FindItem(HMENU menu, UINT item, UINT flags) {
    if (!MenuObject::IsLive(menu))
        return nullptr;
    auto& items = menu->Items();
    if (flags & MF_BYPOSITION)
        return item < items.size() ? &items[item] : nullptr;
    auto it = std::find_if(items.begin(), items.end(), [item](const MenuObject::Item& entry) {
        return !(entry.flags & MF_SEPARATOR) && entry.id == item;
    });
    return it == items.end() ? nullptr : &*it;
}

} // namespace

HMENU GetSystemMenu(HWND hWnd, BOOL bRevert) {
    if (!WindowObject::IsLive(hWnd) || hWnd->Kind() != WindowKind::Dialog)
        return nullptr;
    auto* dialog = static_cast<DialogWindow*>(hWnd);
    if (bRevert) {
        dialog->RevertSystemMenu();
        return nullptr;
    }
    return dialog->SystemMenu();
}

BOOL IsMenu(HMENU hMenu) {
    return MenuObject::IsLive(hMenu);
}

BOOL AppendMenuA(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem) {
    if (!MenuObject::IsLive(hMenu))
        return FALSE;
    if (uFlags & MF_SEPARATOR) {
        hMenu->Items().push_back({MF_SEPARATOR, 0, std::string()});
        return TRUE;
    }
    hMenu->Items().push_back(
        {uFlags, static_cast<UINT>(uIDNewItem), std::string(lpNewItem ? lpNewItem : "")});
    return TRUE;
}

int GetMenuItemCount(HMENU hMenu) {
    return MenuObject::IsLive(hMenu) ? static_cast<int>(hMenu->Items().size()) : -1;
}

UINT GetMenuItemID(HMENU hMenu, int nPos) {
    if (!MenuObject::IsLive(hMenu) || nPos < 0 ||
        static_cast<std::size_t>(nPos) >= hMenu->Items().size())
        return 0xFFFFFFFF;
    const MenuObject::Item& item = hMenu->Items()[static_cast<std::size_t>(nPos)];
    return (item.flags & MF_SEPARATOR) ? 0 : item.id;
}

int GetMenuStringA(HMENU hMenu, UINT uIDItem, LPSTR lpString, int cchMax, UINT flags) {
    const MenuObject::Item* item = FindItem(hMenu, uIDItem, flags);
    // Without a buffer the result is the text's full length in bytes, not counting the NUL.
    if (lpString == nullptr || cchMax <= 0)
        return item ? static_cast<int>(item->text.size()) : 0;
    lpString[0] = '\0';
    if (item == nullptr)
        return 0;
    // One byte is kept for the NUL: with cchMax 6, "&Close\tAlt+F4" is cut to "&Clos" and 5 is
    // returned.
    std::size_t n = std::min(item->text.size(), static_cast<std::size_t>(cchMax - 1));
    std::memcpy(lpString, item->text.data(), n);
    lpString[n] = '\0';
    return static_cast<int>(n);
}

void TrackSystemMenu(HWND window, QPoint globalPos) {
    MenuObject* systemMenu = GetSystemMenu(window, FALSE);
    if (systemMenu == nullptr)
        return;
    QMenu menu(window->Widget());
    for (const MenuObject::Item& item : systemMenu->Items()) {
        if (item.flags & MF_SEPARATOR) {
            menu.addSeparator();
            continue;
        }
        // Qt, like the menu's text, takes '&' as the mnemonic mark and '\t' as the start of
        // the key's name.
        QAction* action = menu.addAction(QString::fromStdString(AnsiToUtf8(item.text)));
        // The command travels with the action and is read back from the chosen one below.
        action->setData(item.id);
    }
    FlushWindowUpdates();
    QAction* chosen = menu.exec(globalPos);
    // Null means the menu was closed without a choice. exec runs an event loop of its own, so the
    // window is checked again before the message goes to it.
    if (chosen == nullptr || !WindowObject::IsLive(window))
        return;
    DispatchMessageGuarded(window, WM_SYSCOMMAND, chosen->data().toUInt(), 0);
}
