#include "platform/win/dialog_box.h"

#include <new>
#include <optional>

#include "platform/win/resource_data.h"
#include "platform/win/win32/accessible_annotations.h"
#include "platform/win/win32/centre.h"
#include "platform/win/win32/dialog_template_memory.h"
#include "platform/win/win32/modal_loop.h"
#include "platform/win/win32/modal_run.h"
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
    ModalRun* pRun;
    AccessibleAnnotations* pAnnotations;
    std::optional<StaticFit>* pFit;
};
Creation g_creating{nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

// Disables the owner for the life of a modal run and enables it again however the run ends,
// before the dialog is hidden, so that the owner is the window activated next.
class OwnerDisabled {
public:
    explicit OwnerDisabled(HWND hOwner) : m_hOwner(IsWindowEnabled(hOwner) ? hOwner : nullptr) {
        if (m_hOwner)
            EnableWindow(m_hOwner, FALSE);
    }
    ~OwnerDisabled() {
        if (m_hOwner && IsWindow(m_hOwner))
            EnableWindow(m_hOwner, TRUE);
    }
    OwnerDisabled(const OwnerDisabled&) = delete;
    OwnerDisabled& operator=(const OwnerDisabled&) = delete;

private:
    HWND m_hOwner;
};

// The dialog procedure until WM_INITDIALOG: gives the static icons their icons and lays the
// static texts out as they need (a dialog whose layout cannot be had for want of memory keeps
// the template's), then hands the dialog to the program's own procedure, which gets that
// message and every later one.
// A template at (0, 0) without a centring style is centred once its initialisation returns,
// and the controls get the names and descriptions screen readers read.
// A dialog whose template shows it at once is shown and painted whole right then, before the
// loop delivers any message the initialisation posted: the first step of a scan may take long.
// One that its initialisation ended is never shown.
INT_PTR CALLBACK FirstDialogProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_INITDIALOG || g_creating.pfnDialog == nullptr)
        return FALSE;
    Creation creation = g_creating;
    creation.pRun->Attach(hDlg);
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
    if (IsWindow(hDlg))
        creation.pAnnotations->Annotate(hDlg, dlgTemplate.id);
    if (IsWindow(hDlg) && (dlgTemplate.style & WS_VISIBLE) && !RunsUnseen() &&
        !creation.pRun->Ended()) {
        ShowWindow(hDlg, SW_SHOWNORMAL);
        RedrawWindow(hDlg, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
    return nResult;
}

// The window a dialog owned by hWndParent is owned by: the top-level window it lies in.
HWND OwnerOf(HWND hWndParent) {
    return hWndParent ? GetAncestor(hWndParent, GA_ROOT) : nullptr;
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
    // Created hidden: the dialog is shown by its first procedure or by the modal loop.
    DialogTemplateMemory memory(*pTemplate, false);
    ModalRun run;
    // Outlives the dialog, which it lays out for as long as the dialog is there.
    std::optional<StaticFit> fit;
    // No one reads a dialog that is never shown.
    AccessibleAnnotations annotations(RunsUnseen() ? nullptr
                                                   : AccessibleAnnotations::SystemServices());
    HWND hOwner = OwnerOf(hWndParent);
    HWND hDlg = nullptr;
    INT_PTR nResult = -1;
    {
        OwnerDisabled ownerDisabled(hOwner);
        Creation saved = g_creating;
        g_creating = {pTemplate, hInstance, lpDialogFunc, &run, &annotations, &fit};
        hDlg = CreateDialogIndirectParamA(hInstance, memory.Get(), hOwner, FirstDialogProc,
                                          dwInitParam);
        g_creating = saved;
        if (hDlg != nullptr)
            nResult = RunModalLoop(run);
    }
    annotations.Clear();
    if (hDlg != nullptr && IsWindow(hDlg)) {
        ShowWindow(hDlg, SW_HIDE);
        DestroyWindow(hDlg);
    }
    return nResult;
}
