/*
 * Resolves a message number to a handler by walking a chain of static maps, from the target's most
 * derived map to the empty root map defined here. Commands enter through OnCmdMsg, which starts at
 * the virtual GetMessageMap, so a derived class's entry wins over its base's.
 */
#include "platform/afx/msgmap.h"

namespace {

CCmdTarget* g_pAppCommandTarget = nullptr;

bool Matches(const AFX_MSGMAP_ENTRY& entry, UINT nMessage, UINT nCode, UINT nID) {
    if (entry.nMessage != nMessage)
        return false;
    // Window messages bind by number alone; nCode and nID are ignored for them.
    if (nMessage != WM_COMMAND)
        return true;
    // Both ends of the range count: an entry for 100 to 105 takes 100 and 105.
    return entry.nCode == nCode && nID >= entry.nID && nID <= entry.nLastID;
}

} // namespace

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr}};
    static const AFX_MSGMAP messageMap = {nullptr, &entries[0]};
    return &messageMap;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const {
    return GetThisMessageMap();
}

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(const AFX_MSGMAP* pMap, UINT nMessage,
                                                     UINT nCode, UINT nID) {
    for (; pMap != nullptr; pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* pEntry = pMap->lpEntries; pEntry->pfn != nullptr; ++pEntry) {
            if (Matches(*pEntry, nMessage, nCode, nID))
                return pEntry;
        }
    }
    return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, UINT nCode) {
    const AFX_MSGMAP_ENTRY* pEntry = FindMessageEntry(GetMessageMap(), WM_COMMAND, nCode, nID);
    if (pEntry == nullptr)
        return FALSE;
    // The handler's result is dropped, as TRUE reports only that one ran.
    pEntry->pfn(this, MAKEWPARAM(static_cast<WORD>(nID), static_cast<WORD>(nCode)), 0);
    return TRUE;
}

CCmdTarget* AfxGetAppCommandTarget() {
    return g_pAppCommandTarget;
}
void AfxSetAppCommandTarget(CCmdTarget* pTarget) {
    g_pAppCommandTarget = pTarget;
}
