#pragma once

// CWinApp: the application object. Exactly one exists, as a static object of the program; it
// registers itself when constructed and is the command target of last resort, so commands no
// window handles (the Help command) reach its message map. AfxWinMain (winmain.h) fills in its
// name, instance and command-line tail and then calls InitInstance.

#include "platform/afx/msgmap.h"
#include "platform/base/winhandles.h"
#include "platform/text/cstring.h"
#include "platform/win/winhelp.h"

class CWnd;

// Help contexts of dialogs are their template numbers above this base.
constexpr DWORD HID_BASE_RESOURCE = 0x20000;

class CWinApp : public CCmdTarget {
public:
    // lpszAppName null takes the name from the executable's file name.
    explicit CWinApp(LPCSTR lpszAppName = nullptr);
    ~CWinApp() override;

    LPCSTR m_pszAppName = nullptr; // the program's name, for message-box captions
    HINSTANCE m_hInstance = nullptr;
    LPSTR m_lpCmdLine = nullptr;        // the command-line tail; lives for the whole run
    CWnd* m_pMainWnd = nullptr;         // not owned; cleared when its window is destroyed
    LPCSTR m_pszHelpFilePath = nullptr; // the executable's path with ".HLP" for its extension

    // Called once after start-up. TRUE runs the application's own message loop; FALSE goes
    // straight to exit.
    virtual BOOL InitInstance();
    virtual int Run();
    virtual int ExitInstance();

    // The three-dimensional look for dialogs. This platform draws its own controls in every
    // version, so there is nothing to enable; returns FALSE, meaning nothing was done.
    BOOL Enable3dControlsStatic();

    // The Help command: asks the help viewer for the focused dialog's context.
    void OnHelp();
    // Asks the help viewer; when it cannot be started, shows "Failed to launch help.".
    void WinHelp(DWORD dwData, UINT nCmd = HELP_CONTEXT);

    DECLARE_MESSAGE_MAP()
};

// The application object, or nullptr before it is constructed and after it is destroyed.
CWinApp* AfxGetApp();
