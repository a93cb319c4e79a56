#include "platform/win/win32/modal_run.h"

namespace {

ModalRun* g_pInnermost = nullptr;

} // namespace

ModalRun::ModalRun() : m_pOuter(g_pInnermost) {
    g_pInnermost = this;
}

ModalRun::~ModalRun() {
    for (ModalRun** ppRun = &g_pInnermost; *ppRun != nullptr; ppRun = &(*ppRun)->m_pOuter) {
        if (*ppRun == this) {
            *ppRun = m_pOuter;
            break;
        }
    }
}

ModalRun* ModalRun::Of(HWND hDlg) {
    if (hDlg == nullptr)
        return nullptr;
    for (ModalRun* pRun = g_pInnermost; pRun != nullptr; pRun = pRun->m_pOuter) {
        if (pRun->Dialog() == hDlg)
            return pRun;
    }
    return nullptr;
}

BOOL CobblebyEndDialog(HWND hDlg, INT_PTR nResult) {
    if (!IsWindow(hDlg))
        return FALSE;
    ModalRun* pRun = ModalRun::Of(hDlg);
    if (pRun == nullptr)
        return EndDialog(hDlg, nResult);
    pRun->End(nResult);
    // A loop that waits for messages looks at its run again once this arrives.
    PostMessageA(hDlg, WM_NULL, 0, 0);
    return TRUE;
}
