/*
 * Runs a modal dialog whose window and object are joined at WM_INITDIALOG. DoModal passes the
 * object as the creation parameter, and AfxDlgProc attaches it and sends the message again, so
 * that it reaches OnInitDialog through the message map. OnOK and OnCancel finish through
 * EndDialog, whose result DoModal returns.
 */
#include "platform/afx/dialog.h"

#include "platform/afx/resource_handle.h"
#include "platform/win/dialog_box.h"

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

INT_PTR AfxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_INITDIALOG)
        return FALSE;
    auto* pDialog = reinterpret_cast<CDialog*>(lParam);
    if (pDialog == nullptr || !pDialog->SubclassWindow(hWnd))
        return FALSE;
    return ::SendMessageA(hWnd, WM_INITDIALOG, wParam, lParam);
}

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
    // If the application's target is this dialog, calling it would recurse without end.
    return pApp != nullptr && pApp != this && pApp->OnCmdMsg(nID, nCode);
}

LRESULT CDialog::DoModal() {
    // The cast to WORD below keeps 16 bits, so without this test 0x10001 would open template 1.
    if (m_nIDTemplate > 0xFFFF)
        return -1;
    HWND hOwner = m_pParentWnd ? m_pParentWnd->m_hWnd : ::GetActiveWindow();
    LRESULT nResult = ::DialogBoxParamA(AfxGetResourceHandle(),
                                        MAKEINTRESOURCEA(static_cast<WORD>(m_nIDTemplate)), hOwner,
                                        AfxDlgProc, reinterpret_cast<LPARAM>(this));
    // The window is gone by now; a stale handle would reach the destructor's IsWindow test.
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
