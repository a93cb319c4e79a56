#pragma once

// CDialog: a modal dialog built from a dialog template of the program's resources.
//
// DoModal creates the dialog window and its controls from the template, sends WM_INITDIALOG
// (OnInitDialog), centres and shows the window, disables the owner and runs the modal loop
// until EndDialog; then it re-enables the owner, destroys the window and returns the result.
// The owner is the parent given at construction, or else the dialog whose modal loop is
// running, or none. A template that does not exist makes DoModal return -1 at once.

#include "platform/afx/wnd.h"

class CDialog : public CWnd {
public:
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    virtual LRESULT DoModal();
    // Ends the modal run with nResult once the message being handled now is done.
    void EndDialog(int nResult);

    // The default initialisation: copies the members to the controls (attaching the controls
    // that data exchange binds). Returns TRUE, so the focus goes to the first tab stop.
    virtual BOOL OnInitDialog();

    UINT GetTemplateId() const { return m_nIDTemplate; }

    // Commands that no map of the dialog binds go on to the application's command target.
    BOOL OnCmdMsg(UINT nID, UINT nCode) override;

protected:
    // OK: copies the controls back with their checks and ends with IDOK; a failed check keeps
    // the dialog open.
    virtual void OnOK();
    // Cancel: ends with IDCANCEL without copying back.
    virtual void OnCancel();

    LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);

    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;

    DECLARE_MESSAGE_MAP()
};

// The framework's dialog procedure: attaches the CDialog that WM_INITDIALOG's lParam names to
// the new dialog and hands it the message; FALSE for anything else, or a dialog that cannot be
// attached.
INT_PTR AfxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
