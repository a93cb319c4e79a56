/*
 * Keeps a dialog's system menu as a plain item list and builds a fresh QMenu from it at each
 * opening, so items appended earlier show up the next time. Handles are checked for liveness
 * before use, and a choice goes back to the window as a guarded WM_SYSCOMMAND.
 */
#include "platform/win/menu.h"

#include <QAction>
#include <QMenu>

#include "platform/base/winmsg.h"
#include "platform/text/textconv.h"
#include "platform/win/dialog_window.h"
#include "platform/win/dispatch.h"
#include "platform/win/menu_object.h"
#include "platform/win/window_object.h"

HMENU GetSystemMenu(HWND hWnd, BOOL bRevert) {
    // Liveness comes first because Kind() reads the object; the kind test then justifies the
    // downcast.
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
    // MF_SEPARATOR wins over other flags, and the command and text are dropped.
    if (uFlags & MF_SEPARATOR) {
        hMenu->Items().push_back({MF_SEPARATOR, 0, std::string()});
        return TRUE;
    }
    hMenu->Items().push_back(
        {uFlags, static_cast<UINT>(uIDNewItem), std::string(lpNewItem ? lpNewItem : "")});
    return TRUE;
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
        // Carries the command through Qt: choosing "&Close" yields SC_CLOSE as wParam below.
        action->setData(item.id);
    }
    // exec runs its own event loop until the menu closes, so pending widget changes are applied
    // first.
    FlushWindowUpdates();
    QAction* chosen = menu.exec(globalPos);
    if (chosen == nullptr || !WindowObject::IsLive(window))
        return;
    DispatchMessageGuarded(window, WM_SYSCOMMAND, chosen->data().toUInt(), 0);
}
