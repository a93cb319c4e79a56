/*
 * Starts the application object: AfxWinMain sets the error mode and hands RunApplication to the
 * system start-up, which supplies the instance and command line. RunApplication fills in the
 * object's fields before InitInstance, so that code can rely on them.
 */
#include "platform/afx/winmain.h"

#include <string>

#include "platform/afx/winapp.h"
#include "platform/files/errormode.h"
#include "platform/win/appname.h"
#include "platform/win/module.h"

namespace {

// The executable's path with its extension, if any, replaced by ".HLP".
std::string HelpFilePath(const std::string& exe) {
    std::size_t slash = exe.rfind('/');
    std::size_t dot = exe.rfind('.');
    // After a slash, a dot counts only past the name's first character: "/opt/prog.exe" gives
    // "/opt/prog.HLP", but "/opt/.prog" and "/opt/a.b/prog" keep their whole path before ".HLP".
    std::size_t stem = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1)
                           ? dot
                           : exe.size();
    return exe.substr(0, stem) + ".HLP";
}

std::string ExecutablePath() {
    char szPath[4096];
    DWORD nLength = GetModuleFileNameA(nullptr, szPath, sizeof szPath);
    return std::string(szPath, nLength);
}

int RunApplication(HINSTANCE hInstance, HINSTANCE, LPSTR lpCmdLine, int) {
    CWinApp* pApp = AfxGetApp();
    if (!pApp)
        return 0;
    // Static because the application object keeps a bare pointer into this string.
    static std::string s_helpPath = HelpFilePath(ExecutablePath());
    if (!pApp->m_pszAppName)
        pApp->m_pszAppName = AfxGetAppName();
    pApp->m_hInstance = hInstance;
    pApp->m_lpCmdLine = lpCmdLine;
    pApp->m_pszHelpFilePath = s_helpPath.c_str();

    // The exit status is what the application's exit says; the framework's own is 0.
    return pApp->InitInstance() ? pApp->Run() : pApp->ExitInstance();
}

} // namespace

int AfxWinMain(int argc, char** argv, const char* pszDisplay) {
    if (!AfxGetApp())
        return 0;
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    return RunWinMain(argc, argv, pszDisplay, RunApplication);
}
