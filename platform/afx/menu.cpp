#include "platform/afx/menu.h"

#include <map>
#include <memory>

namespace {

// The wrappers handed out, one a menu. A handle whose menu is gone loses its wrapper the next
// time one is asked for, so that a new menu at the same address starts afresh.
std::map<HMENU, std::unique_ptr<CMenu>>& Wrappers() {
    static std::map<HMENU, std::unique_ptr<CMenu>> wrappers;
    return wrappers;
}

} // namespace

CMenu* CMenu::FromHandle(HMENU hMenu) {
    auto& wrappers = Wrappers();
    std::erase_if(wrappers, [](const auto& entry) { return !IsMenu(entry.first); });
    if (!IsMenu(hMenu))
        return nullptr;
    std::unique_ptr<CMenu>& pMenu = wrappers[hMenu];
    if (!pMenu) {
        pMenu = std::make_unique<CMenu>();
        pMenu->m_hMenu = hMenu;
    }
    return pMenu.get();
}
