#include "platform/win/dialog_box.h"

#include <new>
#include <optional>

#include "platform/win/resource_data.h"
#include "platform/win/win32/centre.h"
#include "platform/win/win32/dialog_template_memory.h"
#include "platform/win/win32/static_fit.h"
#include "platform/win/win32/unseen.h"

namespace {

// The dialog being created: what its first WM_INITDIALOG needs, and where the layout of its
// texts is kept for as long as the modal run lasts. Creation is synchronous, so one slot
// suffices; a dialog opened from another's handler saves and restores it.
struct Creation {
    const DialogTemplate* pTemplate;
    HINSTANCE hInstance;
    DLGPROC pfnDialog;
    std::optional<StaticFit>* pFit;
};
Creation g_creating{nullptr, nullptr, nullptr, nullptr};

// The dialog procedure until WM_INITDIALOG: gives the static icons their icons and lays the
// static texts out as they need (a dialog whose layout cannot be had for want of memory keeps
// the template's), then hands the dialog to the program's own procedure, which gets that
// message and every later one.
// A template at (0, 0) without a centring style is centred once its initialisation returns.
// A dialog that is shown at once is shown and painted whole right then: the messages the
// program posts to itself keep the queue from ever being empty while it scans, and the system
// paints only when it is, so otherwise the window would stay half drawn until the scan ends.
INT_PTR CALLBACK FirstDialogProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_INITDIALOG || g_creating.pfnDialog == nullptr)
        return FALSE;
    Creation creation = g_creating;
    DialogTemplateMemory::SetIcons(hDlg, *creation.pTemplate, creation.hInstance);
    try {
        creation.pFit->emplace(hDlg);
    } catch (const std::bad_alloc&) {
    }
    SetWindowLongPtrA(hDlg, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(creation.pfnDialog));
    INT_PTR nResult = creation.pfnDialog(hDlg, message, wParam, lParam);
    const DialogTemplate& dlgTemplate = *creation.pTemplate;
    if (IsWindow(hDlg) && dlgTemplate.x == 0 && dlgTemplate.y == 0 &&
        !(dlgTemplate.style & DS_CENTER))
        CentreDialog(hDlg);
    if (IsWindow(hDlg) && (dlgTemplate.style & WS_VISIBLE) && !RunsUnseen()) {
        ShowWindow(hDlg, SW_SHOWNORMAL);
        RedrawWindow(hDlg, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
    return nResult;
}

} // namespace

INT_PTR CobblebyDialogBoxParamA(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent,
                                DLGPROC lpDialogFunc, LPARAM dwInitParam) {
    if (hInstance != GetModuleHandleA(nullptr) || !IS_INTRESOURCE(lpTemplateName) ||
        lpDialogFunc == nullptr)
        return -1;
    auto nId = static_cast<UINT>(reinterpret_cast<std::uintptr_t>(lpTemplateName));
    const DialogTemplate* pTemplate = FindDialogResource(nId);
    if (pTemplate == nullptr)
        return -1;
    DialogTemplateMemory memory(*pTemplate, !RunsUnseen());
    std::optional<StaticFit> fit;
    Creation saved = g_creating;
    g_creating = {pTemplate, hInstance, lpDialogFunc, &fit};
    INT_PTR nResult =
        DialogBoxIndirectParamA(hInstance, memory.Get(), hWndParent, FirstDialogProc, dwInitParam);
    g_creating = saved;
    return nResult;
}
