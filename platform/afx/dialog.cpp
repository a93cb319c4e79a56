#include "platform/afx/dialog.h"

#include "platform/win/dialog_builder.h"
#include "platform/win/modal_loop.h"
#include "platform/win/resource_data.h"
#include "platform/win/window_object.h"

namespace {

// Disables the owner for the life of a modal run and enables it again however the run ends.
class OwnerDisabled {
public:
    explicit OwnerDisabled(HWND hOwner) : m_hOwner(IsWindowEnabled(hOwner) ? hOwner : nullptr) {
        if (m_hOwner)
            EnableWindow(m_hOwner, FALSE);
    }
    ~OwnerDisabled() {
        if (m_hOwner && IsWindow(m_hOwner)) {
            EnableWindow(m_hOwner, TRUE);
            if (QWidget* pWidget = m_hOwner->Widget())
                pWidget->activateWindow();
        }
    }
    OwnerDisabled(const OwnerDisabled&) = delete;
    OwnerDisabled& operator=(const OwnerDisabled&) = delete;

private:
    HWND m_hOwner;
};

} // namespace

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

CDialog::~CDialog() {
    if (IsWindow(m_hWnd))
        DestroyWindow(m_hWnd);
}

BOOL CDialog::OnCmdMsg(UINT nID, UINT nCode) {
    if (CWnd::OnCmdMsg(nID, nCode))
        return TRUE;
    CCmdTarget* pApp = AfxGetAppCommandTarget();
    return pApp != nullptr && pApp != this && pApp->OnCmdMsg(nID, nCode);
}

LRESULT CDialog::DoModal() {
    const DialogTemplate* pTemplate = FindDialogResource(m_nIDTemplate);
    if (pTemplate == nullptr)
        return -1;
    HWND hOwner = m_pParentWnd ? m_pParentWnd->m_hWnd : ActiveModalDialog();
    LRESULT nResult = -1;
    {
        OwnerDisabled ownerDisabled(hOwner);
        HWND hDialog = CreateDialogFromTemplate(*pTemplate, hOwner, this);
        if (hDialog != nullptr) {
            nResult = RunModalLoop(hDialog);
            ::ShowWindow(hDialog, SW_HIDE);
        }
    }
    if (IsWindow(m_hWnd))
        DestroyWindow(m_hWnd);
    m_hWnd = nullptr;
    return nResult;
}

void CDialog::EndDialog(int nResult) {
    ::EndDialog(m_hWnd, nResult);
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) {
    return OnInitDialog();
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}
