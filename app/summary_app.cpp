/*
 * InitInstance builds the dialog on its own stack and RunSummaryDialog runs it, so a derived class
 * can pass in another dialog.
 */
#include "app/summary_app.h"

#include "platform/base/winmsg.h"
#include "ui/summary_dialog.h"

BEGIN_MESSAGE_MAP(CSummaryApp, CWinApp)
ON_COMMAND(ID_HELP, CWinApp::OnHelp)
END_MESSAGE_MAP()

CSummaryApp::CSummaryApp() : CWinApp(nullptr) {}

CSummaryApp::~CSummaryApp() {}

BOOL CSummaryApp::InitInstance() {
    Enable3dControlsStatic();
    CSummaryDialog dlg;
    return RunSummaryDialog(dlg);
}

BOOL CSummaryApp::RunSummaryDialog(CSummaryDialog& dlg) {
    m_pMainWnd = &dlg;
    dlg.m_strPath = m_lpCmdLine;
    dlg.DoModal();
    // The dialog is its caller's local, so this pointer must not outlive it.
    if (m_pMainWnd == &dlg)
        m_pMainWnd = nullptr;
    return FALSE;
}
