/*
 * Keeps one set of the menus now alive, entered by the constructor and left by the destructor, so
 * that IsLive can test a handle by its address without following it.
 */
#include "platform/win/menu_object.h"

#include <unordered_set>

#include "platform/base/winmsg.h"

namespace {

std::unordered_set<const MenuObject*>& LiveMenus() {
    static std::unordered_set<const MenuObject*> live;
    return live;
}

} // namespace

MenuObject::MenuObject() {
    LiveMenus().insert(this);
    SetStandardSystemItems();
}

MenuObject::~MenuObject() {
    LiveMenus().erase(this);
}

bool MenuObject::IsLive(const MenuObject* menu) {
    return menu != nullptr && LiveMenus().contains(menu);
}

void MenuObject::SetStandardSystemItems() {
    m_items = {{MF_STRING, SC_MOVE, "&Move"}, {MF_STRING, SC_CLOSE, "&Close\tAlt+F4"}};
}
