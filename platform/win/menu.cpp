#include "platform/win/menu.h"

#include <QAction>
#include <QMenu>
#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "platform/base/winmsg.h"
#include "platform/text/textconv.h"
#include "platform/win/dialog_window.h"
#include "platform/win/dispatch.h"
#include "platform/win/menu_object.h"
#include "platform/win/window_object.h"

namespace {

std::unordered_set<const MenuObject*>& LiveMenus() {
    static std::unordered_set<const MenuObject*> live;
    return live;
}

const MenuObject::Item* FindItem(HMENU hMenu, UINT uIDItem, UINT flags) {
    if (!MenuObject::IsLive(hMenu))
        return nullptr;
    auto& items = hMenu->Items();
    if (flags & MF_BYPOSITION)
        return uIDItem < items.size() ? &items[uIDItem] : nullptr;
    auto it = std::find_if(items.begin(), items.end(), [uIDItem](const MenuObject::Item& item) {
        return !(item.nFlags & MF_SEPARATOR) && item.nId == uIDItem;
    });
    return it == items.end() ? nullptr : &*it;
}

} // namespace

MenuObject::MenuObject() {
    m_wrapper.m_hMenu = this;
    LiveMenus().insert(this);
    SetStandardSystemItems();
}

MenuObject::~MenuObject() {
    LiveMenus().erase(this);
}

bool MenuObject::IsLive(const MenuObject* hMenu) {
    return hMenu != nullptr && LiveMenus().contains(hMenu);
}

void MenuObject::SetStandardSystemItems() {
    m_items = {{MF_STRING, SC_MOVE, "&Move"}, {MF_STRING, SC_CLOSE, "&Close\tAlt+F4"}};
}

CMenu* CMenu::FromHandle(HMENU hMenu) {
    return MenuObject::IsLive(hMenu) ? &hMenu->Wrapper() : nullptr;
}

BOOL CMenu::AppendMenuA(UINT nFlags, UINT_PTR nIDNewItem, LPCSTR lpszNewItem) {
    return ::AppendMenuA(m_hMenu, nFlags, nIDNewItem, lpszNewItem);
}

int CMenu::GetMenuItemCount() const {
    return ::GetMenuItemCount(m_hMenu);
}

UINT CMenu::GetMenuItemID(int nPos) const {
    return ::GetMenuItemID(m_hMenu, nPos);
}

int CMenu::GetMenuStringA(UINT nIDItem, CString& rString, UINT nFlags) const {
    const MenuObject::Item* pItem = FindItem(m_hMenu, nIDItem, nFlags);
    rString = pItem ? CString(std::string_view(pItem->text)) : CString();
    return rString.GetLength();
}

HMENU GetSystemMenu(HWND hWnd, BOOL bRevert) {
    if (!WindowObject::IsLive(hWnd) || hWnd->GetKind() != WindowObject::Kind::Dialog)
        return nullptr;
    auto* pDialog = static_cast<DialogWindow*>(hWnd);
    if (bRevert) {
        pDialog->RevertSystemMenu();
        return nullptr;
    }
    return pDialog->SystemMenu();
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
    return (item.nFlags & MF_SEPARATOR) ? 0 : item.nId;
}

int GetMenuStringA(HMENU hMenu, UINT uIDItem, LPSTR lpString, int cchMax, UINT flags) {
    const MenuObject::Item* pItem = FindItem(hMenu, uIDItem, flags);
    if (lpString == nullptr || cchMax <= 0)
        return pItem ? static_cast<int>(pItem->text.size()) : 0;
    lpString[0] = '\0';
    if (pItem == nullptr)
        return 0;
    std::size_t n = std::min(pItem->text.size(), static_cast<std::size_t>(cchMax - 1));
    std::memcpy(lpString, pItem->text.data(), n);
    lpString[n] = '\0';
    return static_cast<int>(n);
}

void TrackSystemMenu(HWND hWnd, QPoint globalPos) {
    MenuObject* pMenu = GetSystemMenu(hWnd, FALSE);
    if (pMenu == nullptr)
        return;
    QMenu menu(hWnd->Widget());
    for (const MenuObject::Item& item : pMenu->Items()) {
        if (item.nFlags & MF_SEPARATOR) {
            menu.addSeparator();
            continue;
        }
        // Qt, like the menu's text, takes '&' as the mnemonic mark and '\t' as the start of
        // the key's name.
        QAction* pAction = menu.addAction(QString::fromStdString(AnsiToUtf8(item.text)));
        pAction->setData(item.nId);
    }
    FlushWindowUpdates();
    QAction* pChosen = menu.exec(globalPos);
    if (pChosen == nullptr || !WindowObject::IsLive(hWnd))
        return;
    DispatchMessageGuarded(hWnd, WM_SYSCOMMAND, pChosen->data().toUInt(), 0);
}
