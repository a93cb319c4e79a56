/*
 * Runs a modal dialog from template lookup to destruction. A scope object keeps the owner disabled
 * while the dialog is created and its loop runs, and restores it on every way out, exceptions
 * included. The result stays -1 unless the modal loop supplies one.
 */
#include "platform/win/dialog_box.h"

#include <cstdint>

#include "platform/base/winmsg.h"
#include "platform/win/dialog_builder.h"
#include "platform/win/modal_loop.h"
#include "platform/win/module.h"
#include "platform/win/resource_data.h"
#include "platform/win/window_api.h"

namespace {

// Disables the owner for the life of a modal run and enables it again however the run ends.
class OwnerDisabled {
public:
    // An owner that is already disabled is not recorded, so the destructor does not enable it.
    explicit OwnerDisabled(HWND owner) : m_owner(IsWindowEnabled(owner) ? owner : nullptr) {
        if (m_owner)
            EnableWindow(m_owner, FALSE);
    }
    ~OwnerDisabled() {
        // The owner may have been destroyed while the dialog ran.
        if (m_owner && IsWindow(m_owner)) {
            EnableWindow(m_owner, TRUE);
            SetActiveWindow(m_owner);
        }
    }
    OwnerDisabled(const OwnerDisabled&) = delete;
    OwnerDisabled& operator=(const OwnerDisabled&) = delete;

private:
    HWND m_owner;
};

const DialogTemplate* FindTemplate(HINSTANCE instance, LPCSTR name) {
    // Templates are found by number only, so a name that is a real string pointer finds none.
    if (instance != GetModuleHandleA(nullptr) || !IS_INTRESOURCE(name))
        return nullptr;
    return FindDialogResource(static_cast<UINT>(reinterpret_cast<std::uintptr_t>(name)));
}

} // namespace

INT_PTR DialogBoxParamA(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent,
                        DLGPROC lpDialogFunc, LPARAM dwInitParam) {
    const DialogTemplate* dlgTemplate = FindTemplate(hInstance, lpTemplateName);
    if (dlgTemplate == nullptr)
        return -1;
    LRESULT result = -1;
    HWND dialog = nullptr;
    {
        OwnerDisabled ownerDisabled(hWndParent);
        dialog = CreateDialogFromTemplate(*dlgTemplate, hWndParent, lpDialogFunc, dwInitParam);
        if (dialog != nullptr) {
            result = RunModalLoop(dialog);
            // Hidden before the scope closes and destroyed after it, so the owner is enabled and
            // active again before the dialog is destroyed.
            ShowWindow(dialog, SW_HIDE);
        }
    }
    if (IsWindow(dialog))
        DestroyWindow(dialog);
    return result;
}
