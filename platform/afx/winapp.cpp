/*
 * Keeps the application object reachable from construction to destruction, both through AfxGetApp
 * and as the last command target, and supplies the default start, run and exit steps. Help goes
 * from OnHelp, which works out the context, to WinHelp, which launches the viewer.
 */
#include "platform/afx/winapp.h"

#include "platform/afx/dialog.h"
#include "platform/base/winmsg.h"
#include "platform/win/msgbox.h"
#include "platform/win/winhelp.h"

namespace {

CWinApp* g_pApp = nullptr;

} // namespace

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCSTR lpszAppName) : m_pszAppName(lpszAppName) {
    g_pApp = this;
    AfxSetAppCommandTarget(this);
}

CWinApp::~CWinApp() {
    // An object that a later one has replaced must leave the newer registration alone.
    if (g_pApp == this) {
        g_pApp = nullptr;
        AfxSetAppCommandTarget(nullptr);
    }
}

BOOL CWinApp::InitInstance() {
    return TRUE;
}

int CWinApp::Run() {
    // The program's only loop is its dialog's; an application that asks for its own loop has
    // nothing left to wait for once InitInstance is done.
    return ExitInstance();
}

int CWinApp::ExitInstance() {
    return 0;
}

BOOL CWinApp::Enable3dControlsStatic() {
    return FALSE;
}

void CWinApp::OnHelp() {
    // The cast gives null when the active window's object is no dialog, and the context is then
    // the bare base. Template 102 gives 0x20066.
    auto* pDialog = dynamic_cast<CDialog*>(CWnd::FromHandle(::GetActiveWindow()));
    DWORD dwContext = pDialog ? pDialog->GetTemplateId() : 0;
    WinHelp(HID_BASE_RESOURCE + dwContext, HELP_CONTEXT);
}

void CWinApp::WinHelp(DWORD dwData, UINT nCmd) {
    HWND hMain = m_pMainWnd ? m_pMainWnd->m_hWnd : ::GetActiveWindow();
    if (!::WinHelpA(hMain, m_pszHelpFilePath, nCmd, dwData))
        AfxMessageBox("Failed to launch help.", MB_ICONEXCLAMATION);
}

CWinApp* AfxGetApp() {
    return g_pApp;
}

void AfxOnWindowDestroyed(CWnd* pWnd) {
    if (g_pApp && g_pApp->m_pMainWnd == pWnd)
        g_pApp->m_pMainWnd = nullptr;
}
