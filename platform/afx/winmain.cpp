#include "platform/afx/winmain.h"

#include <QApplication>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>

#include "platform/afx/winapp.h"
#include "platform/files/errormode.h"
#include "platform/files/fdlimit.h"
#include "platform/text/cmdline.h"
#include "platform/text/codepage.h"
#include "platform/win/appname.h"

// What the instance handle names: the program itself, of which there is one.
struct InstanceTag {};

namespace {

const InstanceTag g_instance{};

std::string ExecutablePath(const char* argv0) {
    std::string path = AfxGetModulePath();
    return path.empty() && argv0 ? std::string(argv0) : path;
}

// The executable's path with its extension, if any, replaced by ".HLP".
std::string HelpFilePath(const std::string& exe) {
    std::size_t slash = exe.rfind('/');
    std::size_t dot = exe.rfind('.');
    std::size_t stem = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1)
                           ? dot
                           : exe.size();
    return exe.substr(0, stem) + ".HLP";
}

// On a display no one sees, Qt's notes about that display (no runtime folder, no raising of
// windows) say nothing about the program; only its real failures are passed on.
void QuietOffscreenMessages(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

} // namespace

int AfxWinMain(int argc, char** argv, const char* pszDisplay) {
    SelectCodePageFromLocale();
    static std::string s_cmdLine =
        RebuildCommandLine(argc > 0 ? argv[0] : "", std::span(argv + (argc > 0), argv + argc));
    static std::string s_tail(CommandLineTail(s_cmdLine));

    CWinApp* pApp = AfxGetApp();
    if (!pApp)
        return 0;

    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    RaiseDescriptorLimit();
    if (pszDisplay) {
        qputenv("QT_QPA_PLATFORM", pszDisplay);
        if (std::string_view(pszDisplay) == "offscreen")
            qInstallMessageHandler(QuietOffscreenMessages);
    }
    static char s_programName[] = "cobbleby";
    int nQtArgc = 1;
    char* qtArgv[] = {argc > 0 ? argv[0] : s_programName, nullptr};
    QApplication display(nQtArgc, qtArgv);
    QGuiApplication::setDesktopFileName(kDesktopId);

    static std::string s_helpPath = HelpFilePath(ExecutablePath(qtArgv[0]));
    if (!pApp->m_pszAppName)
        pApp->m_pszAppName = AfxGetAppName();
    pApp->m_hInstance = &g_instance;
    pApp->m_lpCmdLine = s_tail.data();
    pApp->m_pszHelpFilePath = s_helpPath.c_str();

    if (pApp->InitInstance())
        pApp->Run();
    else
        pApp->ExitInstance();
    return 0;
}
